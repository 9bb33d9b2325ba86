// The icon: shapes as signed distances in a unit square (0..1, y down), painted back to front
// and averaged over 4x4 samples a pixel.
#include "assets/generator/icon.h"

#include <algorithm>
#include <cmath>

namespace assetpack {
namespace {

// The icon's pixels each come from asking one function for the colour at 16 points inside them and
// averaging the answers. That function tests a point against one shape after another, a negative
// distance meaning inside, and lays each hit over the colour so far, so the order of the tests is
// the stacking order. Colours are in straight alpha while shapes are stacked, premultiplied while
// samples are summed, and divided back for the canvas.
struct Colour {
    float r, g, b, a;
};

// Straight-alpha blend: each colour counts by the share of it that stays visible. A cheek of alpha
// 0.55 over the opaque face gives 0.55 + 1 * 0.45 = 1, so the face shows through by 45% and the
// result stays opaque.
Colour over(Colour top, Colour under) {
    const float a = top.a + under.a * (1 - top.a);
    // Two fully transparent colours would otherwise divide by zero below.
    if (a <= 0) return {0, 0, 0, 0};
    auto ch = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
    return {ch(top.r, under.r), ch(top.g, under.g), ch(top.b, under.b), a};
}

// The result is measured in radii, not in tile units: -0.06 means 94% of the way from the centre
// to the rim, whatever the radii are.
float ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return std::sqrt(dx * dx + dy * dy) - 1;  // < 0 inside
}

float roundedSquare(float x, float y, float half, float radius) {
    const float qx = std::fabs(x - 0.5f) - (half - radius), qy = std::fabs(y - 0.5f) - (half - radius);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// The colour of the icon at one point of the unit square.
Colour sample(float x, float y) {
    Colour c{0, 0, 0, 0};
    if (roundedSquare(x, y, 0.47f, 0.14f) < 0) {
        const float t = std::clamp(y, 0.0f, 1.0f);
        c = {0.55f + 0.2f * (1 - t), 0.80f + 0.1f * (1 - t), 0.98f, 1};
    }
    const Colour skin{1.0f, 0.84f, 0.70f, 1}, skinEdge{0.85f, 0.60f, 0.45f, 1};
    if (ellipse(x, y, 0.18f, 0.55f, 0.09f, 0.11f) < 0 || ellipse(x, y, 0.82f, 0.55f, 0.09f, 0.11f) < 0)
        c = over(skinEdge, c);  // ears
    const float face = ellipse(x, y, 0.5f, 0.55f, 0.34f, 0.32f);
    // The outer 6% of the face's radius takes the edge colour, which makes an outline without a
    // second shape.
    if (face < 0) c = over(face > -0.06f ? skinEdge : skin, c);
    // a curl of hair on the forehead
    const float curl = ellipse(x, y, 0.5f, 0.25f, 0.07f, 0.06f);
    // Both limits together leave a ring from 0.45 to 1 radius, open in the middle.
    if (curl < 0 && curl > -0.55f) c = over({0.55f, 0.35f, 0.2f, 1}, c);
    // eyes, with a light spot each
    for (float ex : {0.38f, 0.62f}) {
        if (ellipse(x, y, ex, 0.52f, 0.045f, 0.06f) < 0) c = over({0.2f, 0.15f, 0.15f, 1}, c);
        if (ellipse(x, y, ex + 0.015f, 0.50f, 0.014f, 0.016f) < 0) c = over({1, 1, 1, 1}, c);
    }
    // cheeks
    for (float cx : {0.30f, 0.70f})
        if (ellipse(x, y, cx, 0.64f, 0.06f, 0.04f) < 0) c = over({1.0f, 0.55f, 0.6f, 0.55f}, c);
    // the smile: the lower half of a thin ring
    const float ring = ellipse(x, y, 0.5f, 0.64f, 0.10f, 0.08f);
    if (y > 0.66f && ring < 0.22f && ring > -0.12f) c = over({0.75f, 0.25f, 0.3f, 1}, c);
    return c;
}

}  // namespace

Canvas drawIcon(int size) {
    Canvas canvas;
    canvas.width = canvas.height = size;
    canvas.rgba.assign(size_t(size) * size * 4, 0);
    constexpr int kSamples = 4;
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;  // premultiplied sums
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 4x4 grid, at 0.125, 0.375, 0.625 and 0.875
                    // of the pixel.
                    const Colour s = sample((px + (sx + 0.5f) / kSamples) / size, (py + (sy + 0.5f) / kSamples) / size);
                    // Weighting by alpha keeps transparent samples, whose colour is black, from
                    // darkening the tile's edge.
                    r += s.r * s.a;
                    g += s.g * s.a;
                    b += s.b * s.a;
                    a += s.a;
                }
            uint8_t* d = &canvas.rgba[(size_t(py) * size + px) * 4];
            const float n = kSamples * kSamples;
            d[3] = uint8_t(std::lround(a / n * 255));
            if (a > 0) {
                d[0] = uint8_t(std::lround(std::clamp(r / a, 0.0f, 1.0f) * 255));
                d[1] = uint8_t(std::lround(std::clamp(g / a, 0.0f, 1.0f) * 255));
                d[2] = uint8_t(std::lround(std::clamp(b / a, 0.0f, 1.0f) * 255));
            }
        }
    return canvas;
}

}  // namespace assetpack
