// Geometry value types of the engine: points, sizes, rectangles and 2-D affine transforms.
// Design space: origin bottom-left, y up. Rectangle tests include their edges.
#pragma once

#include <cmath>

namespace engine {

// Plain float value types that build on one another: a Rect is a Vec2 corner plus a Size, and an
// Affine maps points and, through applyRect(), whole rectangles. Equality is exact, member by
// member and without a tolerance, so results of arithmetic may differ in the last bit and compare
// unequal. Nothing is checked or normalised on construction.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

// The tests below expect sizes of zero or more: with a negative width maxX() lies left of minX(),
// and containsPoint() is false for every point.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr float minX() const { return origin.x; }
    constexpr float midX() const { return origin.x + size.width / 2; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float minY() const { return origin.y; }
    constexpr float midY() const { return origin.y + size.height / 2; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr Vec2 center() const { return {midX(), midY()}; }
    // Edges included: a point on the border is inside.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // Edges included: rectangles that only touch intersect.
    constexpr bool intersectsRect(const Rect& r) const {
        // Looks for a gap on either axis and negates the answer. Boxes spanning x 0..10 and 10..20
        // at the same height intersect, because 10 < 10 is false.
        return !(maxX() < r.minX() || r.maxX() < minX() || maxY() < r.minY() || r.maxY() < minY());
    }
    constexpr bool operator==(const Rect&) const = default;
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct Affine {
    // The defaults are the identity, which is what identity() returns through its empty braces.
    // The order of the members matters, as the factories fill them by position.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static constexpr Affine identity() { return {}; }
    static Affine translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this applied after `first`: result(p) = this(first(p)).
    constexpr Affine after(const Affine& first) const {
        // Order matters: scaling(2, 2).after(translation(3, 0)) has tx = 2*3 = 6 and takes x = 1
        // to 8, while translation(3, 0).after(scaling(2, 2)) takes it to 5.
        return {a * first.a + c * first.b,   b * first.a + d * first.b,  a * first.c + c * first.d,
                b * first.c + d * first.d,   a * first.tx + c * first.ty + tx,
                b * first.tx + d * first.ty + ty};
    }
    Affine inverse() const {
        float det = a * d - b * c;
        // A transform that flattens the plane has no inverse; the all-zero result sends every
        // point to the origin instead of dividing by zero.
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        float inv = 1.0f / det;
        // For a = d = 2 and tx = 6, det is 4 and inv 0.25, giving a scale of 0.5 and tx = (0 - 12)
        // * 0.25 = -3, so 8 goes back to 1.
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    // Axis-aligned box around the transformed rectangle.
    Rect applyRect(const Rect& r) const;
};

}  // namespace engine
