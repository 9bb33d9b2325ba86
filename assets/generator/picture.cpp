// Placeholder pictures: a family-coloured shape with a darker anti-aliased outline and a soft
// highlight, the file name written small across it; backgrounds are a gentle vertical gradient.
// Each name shifts the family colour's lightness a little, so neighbours of one screen differ.
#include "assets/generator/picture.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace assetpack {
namespace {

// One manifest row is drawn into an RGBA canvas, and canvases are written out as PNG files. A base
// shape comes first, from a signed distance whose values near zero give the soft edge; glyphs,
// face parts and text then go over it. Colours are floats in straight alpha while they are worked
// on and bytes in the canvas. Additions that must leave the shape's opacity alone blend through
// one helper. The two font classes each own a FreeType library and face and use the face's size
// and current glyph as scratch space, so an object belongs to one thread at a time.
struct Px {
    float r, g, b, a;  // straight colour 0..1
};

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Px toPx(Rgb c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1}; }

// t = 0 gives a and t = 1 gives b; alpha is mixed along with the colour.
Px mix(Px a, Px b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Clamping keeps a factor above 1 within range: a channel of 0.95 times 1.12 ends at 1.
Px scaleRgb(Px p, float k) { return {clamp01(p.r * k), clamp01(p.g * k), clamp01(p.b * k), p.a}; }

// FNV-1a: the same name always gets the same shade.
uint32_t hashName(const std::string& s) {
    // The product is meant to wrap at 32 bits, which unsigned arithmetic defines; a signed type
    // would not.
    uint32_t h = 2166136261u;
    for (unsigned char ch : s) h = (h ^ ch) * 16777619u;
    return h;
}

// The weights add up to 1, so white gives 1. Callers compare the result with 0.55 to choose dark
// or white text.
float luminance(Px p) { return 0.2126f * p.r + 0.7152f * p.g + 0.0722f * p.b; }

// Signed distance to the shape centred at the origin with half size (hx, hy); negative inside.
float signedDistance(Shape shape, float x, float y, float hx, float hy) {
    if (shape == Shape::Round) {
        // k is 1 on the rim. Scaling by the smaller half size turns it into pixels, exactly for a
        // circle and roughly for an ellipse: with half sizes 100 and 50, a point 10 px beyond the
        // long end gives 0.1 * 50 = 5.
        float k = std::sqrt((x * x) / (hx * hx) + (y * y) / (hy * hy));
        return (k - 1) * std::min(hx, hy);
    }
    // The corner radius is 35% of the smaller half size, so a 100x60 box gets 10.5 px; other
    // shapes that come this far have square corners.
    float r = shape == Shape::Rounded ? std::min(hx, hy) * 0.35f : 0.0f;
    float qx = std::fabs(x) - (hx - r), qy = std::fabs(y) - (hy - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    // The root measures points beyond the inner box, which rounds the corners; the min term is the
    // negative depth inside it. One of the two is zero at any point.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Replaces the pixel without blending and without a bounds check, so callers must have clipped x
// and y to the canvas.
void put(Canvas& c, int x, int y, Px p) {
    uint8_t* d = &c.rgba[(size_t(y) * c.width + x) * 4];
    d[0] = uint8_t(std::lround(clamp01(p.r) * 255));
    d[1] = uint8_t(std::lround(clamp01(p.g) * 255));
    d[2] = uint8_t(std::lround(clamp01(p.b) * 255));
    d[3] = uint8_t(std::lround(clamp01(p.a) * 255));
}

std::string stem(const std::string& name) {
    // With no slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole name.
    // "ui/bath.tub.png" ends as "bath.tub".
    std::string s = name.substr(name.find_last_of('/') + 1);
    size_t dot = s.rfind('.');
    return dot == std::string::npos ? s : s.substr(0, dot);
}

// Fits the name into the given width: one line if it reads at 9 px or more, else two lines split
// at the underscore nearest the middle, else as small as needed (never below 6 px).
void writeName(Canvas& c, TextWriter& tw, const std::string& name, float cx, float cy, float maxW, float maxH,
               Rgb colour) {
    // A fifth of the height, held between 9 and 20 px: 60 gives 12, 120 gives 20, and 30 still
    // gives 9.
    const int preferred = int(std::clamp(maxH * 0.2f, 9.0f, 20.0f));
    // Goes down one pixel at a time and stops at 6 even if the line is still too wide, so the
    // result does not promise a fit.
    auto fitSize = [&](const std::string& line, int start) {
        int size = start;
        while (size > 6 && tw.measure(line, size) > maxW) --size;
        return size;
    };
    int one = fitSize(name, preferred);
    if (one >= 9 || name.find('_') == std::string::npos) {
        // The baseline sits below the centre by about a third of the size, because letters rise
        // from it; this makes the line look centred.
        tw.draw(c, name, one, cx, cy + one * 0.35f, colour);
        return;
    }
    size_t best = std::string::npos;
    // In "baby_bath_tub" the middle is 6 and the underscores are at 4 and 9, so the split falls at
    // 4. On a tie the earlier one stays.
    for (size_t i = name.find('_'); i != std::string::npos; i = name.find('_', i + 1))
        if (best == std::string::npos || std::abs(int(i) - int(name.size() / 2)) < std::abs(int(best) - int(name.size() / 2)))
            best = i;
    // The underscore stays at the end of the first line, so both lines together still spell the
    // name.
    std::string a = name.substr(0, best + 1), b = name.substr(best + 1);
    int size = std::min(fitSize(a, preferred), fitSize(b, preferred));
    // Two lines share the height, hence the limit of 0.4 each; the floor of 6 px wins in a very
    // low box.
    size = std::max(6, std::min(size, int(maxH * 0.4f)));
    tw.draw(c, a, size, cx, cy - size * 0.2f, colour);
    tw.draw(c, b, size, cx, cy + size * 0.95f, colour);
}


// --- glyphs and marks over a shape. They change colour only: every pixel keeps the opacity the
// shape gave it, so hit tests that read a picture's alpha see the same picture with or without them.

void tint(Canvas& c, int x, int y, Px colour, float a) {
    if (a <= 0) return;
    uint8_t* d = &c.rgba[(size_t(y) * c.width + x) * 4];
    // Where the shape left nothing there is nothing to colour, and alpha stays 0.
    if (d[3] == 0) return;
    a = clamp01(a);
    Px under{d[0] / 255.0f, d[1] / 255.0f, d[2] / 255.0f, d[3] / 255.0f};
    // Since alpha does not change, a plain mix of the straight colours is enough and needs no
    // division.
    put(c, x, y, {under.r + (colour.r - under.r) * a, under.g + (colour.g - under.g) * a,
                  under.b + (colour.b - under.b) * a, under.a});
}

// Half open: x1 and y1 are the first column and row not painted.
struct Clip {
    int x0, y0, x1, y1;
};

// Paints `colour` where the signed distance `sd(x, y)` (pixel centres) is below zero, anti-aliased,
// over the rectangle around (cx, cy) with half sizes (rx, ry), inside the clip.
template <class F>
void paint(Canvas& c, const Clip& clip, float cx, float cy, float rx, float ry, Px colour, float opacity, F sd) {
    // The two extra pixels leave room for the soft edge and for outlines a little larger than the
    // given half sizes; the clip still cuts at the box.
    const int x0 = std::max(clip.x0, int(std::floor(cx - rx - 2))), x1 = std::min(clip.x1, int(std::ceil(cx + rx + 2)));
    const int y0 = std::max(clip.y0, int(std::floor(cy - ry - 2))), y1 = std::min(clip.y1, int(std::ceil(cy + ry + 2)));
    // A pixel centre right on the edge gets half the colour, one half a pixel inside gets all of
    // it, and one half a pixel outside none.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) tint(c, x, y, colour, opacity * clamp01(0.5f - sd(x + 0.5f, y + 0.5f)));
}

// Same approximation as for round shapes, with a centre of its own: in pixels, exact for circles,
// rough along the long axis of a flat ellipse.
float sdEllipse(float x, float y, float ex, float ey, float ax, float ay) {
    float dx = (x - ex) / ax, dy = (y - ey) / ay;
    return (std::sqrt(dx * dx + dy * dy) - 1) * std::min(ax, ay);
}

// A stroke of half width `t` along the lower (or upper) half of the circle (ccx, ccy, r), round ends.
float sdHalfRing(float x, float y, float ccx, float ccy, float r, float t, bool lower) {
    // y grows downwards, so the lower half is the one with y at or above ccy in value.
    const bool onSide = lower ? y >= ccy : y <= ccy;
    if (onSide) return std::fabs(std::hypot(x - ccx, y - ccy) - r) - t;
    // On the other half the nearest part of the stroke is one of its two end points; measuring
    // from those is what makes the ends round.
    return std::min(std::hypot(x - (ccx - r), y - ccy), std::hypot(x - (ccx + r), y - ccy)) - t;
}

float sdSegment(float x, float y, float ax, float ay, float bx, float by, float t) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    // k is how far along the segment the nearest point lies, clamped to its ends. For a segment
    // from (0,0) to (10,0) and the point (15,3), 1.5 becomes 1 and the distance is hypot(5,3),
    // about 5.8, less t. The small floor avoids dividing by zero when both ends coincide.
    const float k = clamp01((px * dx + py * dy) / std::max(1e-6f, dx * dx + dy * dy));
    return std::hypot(px - dx * k, py - dy * k) - t;
}

const Px kInk{0.24f, 0.15f, 0.14f, 1};      // dark brown: pupils, lids, brows
const Px kWhite{1, 1, 1, 1};
const Px kLip{0.62f, 0.12f, 0.20f, 1};      // a mouth's line and opening
const Px kTongue{0.96f, 0.56f, 0.69f, 1};
const Px kSkin{1.0f, 0.80f, 0.55f, 1};
const Px kHair{0.40f, 0.26f, 0.18f, 1};

// A drawn face part or pattern filling the rectangle (cx, cy) +- (rx, ry).
void drawMark(Canvas& c, const Clip& clip, const std::string& mark, float cx, float cy, float rx, float ry) {
    // Line width follows the mark's smaller half size, with a floor of 1.2 px so that small
    // pictures do not lose the stroke.
    const float line = std::max(1.2f, std::min(rx, ry) * 0.16f);
    if (mark == "body") {
        // A child's body below the head: arms, legs and a round tummy, outlined so clothes on it read.
        const float limb = rx * 0.13f;
        // The smallest of several distances is the distance to their union, so tummy, arms and
        // legs join without seams or inner outlines.
        auto body = [&](float x, float y) {
            float d = sdEllipse(x, y, cx, cy - ry * 0.3f, rx * 0.48f, ry * 0.42f);
            // side is -1 and then +1, which mirrors the limbs about the centre line.
            for (int side = -1; side <= 1; side += 2) {
                d = std::min(d, sdSegment(x, y, cx + side * rx * 0.38f, cy - ry * 0.58f, cx + side * rx * 0.82f,
                                          cy - ry * 0.1f, limb));
                d = std::min(d, sdSegment(x, y, cx + side * rx * 0.22f, cy, cx + side * rx * 0.27f, cy + ry * 0.88f,
                                          limb * 1.2f));
            }
            return d;
        };
        const float edge = std::max(1.5f, rx * 0.025f);
        // The outline is the same shape grown by edge and painted first; the skin then covers all
        // but its rim. Swapping the two calls would hide the skin.
        paint(c, clip, cx, cy, rx, ry, kInk, 0.8f, [&](float x, float y) { return body(x, y) - edge; });
        paint(c, clip, cx, cy, rx, ry, kSkin, 1, body);
        return;
    }
    if (mark == "head") {
        // A round baby head with ears and a curl of hair, its face left to the eye and lip pictures
        // drawn over it (their expressions are the face).
        const float edge = std::max(1.5f, rx * 0.03f);
        // Using the smaller half size keeps the head a circle in a box that is not square.
        const float R = std::min(rx, ry);
        auto head = [&](float x, float y) {
            float d = std::hypot(x - cx, y - cy) - R * 0.9f;
            for (int side = -1; side <= 1; side += 2)
                d = std::min(d, sdEllipse(x, y, cx + side * R * 0.9f, cy + R * 0.05f, R * 0.14f, R * 0.2f));
            return d;
        };
        paint(c, clip, cx, cy, rx, ry, kInk, 0.8f, [&](float x, float y) { return head(x, y) - edge; });
        paint(c, clip, cx, cy, rx, ry, kSkin, 1, head);
        const float r = R * 0.16f, hx = cx + R * 0.1f, hy = cy - R * 0.82f;
        // The curl is a ring: the band within 0.4 r of the circle of radius r, from 0.6 r to 1.4
        // r.
        paint(c, clip, hx, hy, r * 2, r * 2, kHair, 1,
              [&](float x, float y) { return std::fabs(std::hypot(x - hx, y - hy) - r) - r * 0.4f; });
        return;
    }
    if (mark == "tiles") {
        // A tile is a third of the half width, so six fit across: rx = 90 gives tiles of 30 px.
        // Below 8 px they would blur into grey.
        const float step = std::max(8.0f, rx / 3), t = std::max(1.0f, step * 0.03f);
        paint(c, clip, cx, cy, rx, ry, kWhite, 0.45f, [&](float x, float y) {
            // gx is the offset from the grid line to the left and step - gx the way to the next
            // one, so the smaller is the distance to the nearest line; gy does the same for the
            // rows.
            float gx = std::fmod(x - (cx - rx), step), gy = std::fmod(y - (cy - ry), step);
            return std::min(std::min(gx, step - gx), std::min(gy, step - gy)) - t;
        });
        return;
    }
    // Paired marks are drawn once on each side, a quarter of the mark's width from the centre. For
    // the mouth marks this loop paints nothing.
    for (int side = -1; side <= 1; side += 2) {
        const float ex = cx + side * rx * 0.5f;
        if (mark == "eyes") {
            const float ax = rx * 0.36f, ay = ry * 0.85f, edge = std::max(1.5f, std::min(ax, ay) * 0.12f);
            // An eye is built from back to front: dark rim, white, pupil, then the light spot up
            // and to the left. Each call covers part of the one before, so the order matters.
            paint(c, clip, ex, cy, ax + edge, ay + edge, kInk, 1, [&](float x, float y) { return sdEllipse(x, y, ex, cy, ax + edge, ay + edge); });
            paint(c, clip, ex, cy, ax, ay, kWhite, 1, [&](float x, float y) { return sdEllipse(x, y, ex, cy, ax, ay); });
            const float pr = std::min(ax, ay) * 0.6f;
            paint(c, clip, ex, cy, pr, pr, kInk, 1, [&](float x, float y) { return std::hypot(x - ex, y - cy) - pr; });
            const float gr = pr * 0.35f, gx = ex - pr * 0.3f, gy = cy - pr * 0.3f;
            paint(c, clip, gx, gy, gr, gr, kWhite, 1, [&](float x, float y) { return std::hypot(x - gx, y - gy) - gr; });
        } else if (mark == "pupils") {
            const float pr = std::min(rx * 0.3f, ry * 0.9f);
            paint(c, clip, ex, cy, pr, pr, kInk, 1, [&](float x, float y) { return std::hypot(x - ex, y - cy) - pr; });
            const float gr = pr * 0.35f, gx = ex - pr * 0.3f, gy = cy - pr * 0.3f;
            paint(c, clip, gx, gy, gr, gr, kWhite, 1, [&](float x, float y) { return std::hypot(x - gx, y - gy) - gr; });
        } else if (mark == "lids") {
            // The lower half of the circle reaches from its centre down by r; raising the centre
            // by half of r puts the middle of that arc on cy.
            const float r = std::min(rx * 0.3f, ry * 1.0f), ccy = cy - r * 0.5f;
            paint(c, clip, ex, cy, r + line, r + line, kInk, 1,
                  [&](float x, float y) { return sdHalfRing(x, y, ex, ccy, r, line * 0.6f, true); });
        } else if (mark == "brows") {
            // Brows are the lids turned over: the upper half of the circle, with the centre
            // lowered to bring the arc back to cy.
            const float r = std::min(rx * 0.32f, ry * 1.4f), ccy = cy + r * 0.5f;
            paint(c, clip, ex, cy, r + line, r + line, kInk, 1,
                  [&](float x, float y) { return sdHalfRing(x, y, ex, ccy, r, line * 0.6f, false); });
        }
    }
    // A half circle is only r high, so r may exceed ry: at 1.5 ry the arc reaches 0.75 ry above
    // and below the centre.
    const float r = std::min(rx * 0.75f, ry * 1.5f);
    if (mark == "smile") {
        const float ccy = cy - r * 0.5f;
        // The painted area is made taller by r so that it does not cut the arc; the clip still
        // holds it inside the picture's box.
        paint(c, clip, cx, cy, rx, ry + r, kLip, 1, [&](float x, float y) { return sdHalfRing(x, y, cx, ccy, r, line * 0.5f, true); });
    } else if (mark == "happy") {
        const float ccy = cy - r * 0.45f;
        // The larger of two distances is the overlap of two shapes, here the disc and everything
        // below its centre line, which gives a half disc.
        auto mouth = [&](float x, float y) { return std::max(std::hypot(x - cx, y - ccy) - r, ccy - y); };
        paint(c, clip, cx, cy, rx, ry + r, kLip, 1, mouth);
        // The tongue is an ellipse cut to the mouth shrunk by 0.4 of the line width, so a strip of
        // lip colour stays around it.
        paint(c, clip, cx, cy, rx, ry + r, kTongue, 1, [&](float x, float y) {
            return std::max(mouth(x, y) + line * 0.4f, sdEllipse(x, y, cx, ccy + r * 0.85f, r * 0.5f, r * 0.35f));
        });
    } else if (mark == "hurt") {
        // Using the upper half of the circle turns the smile's arc upside down.
        const float ccy = cy + r * 0.5f;
        paint(c, clip, cx, cy, rx, ry + r, kLip, 1, [&](float x, float y) { return sdHalfRing(x, y, cx, ccy, r, line * 0.5f, false); });
    } else if (mark == "refuse") {
        // Lips pressed shut, a little crooked.
        const float ax = cx - rx * 0.55f, bx = cx + rx * 0.55f;
        paint(c, clip, cx, cy, rx, ry, kLip, 1,
              [&](float x, float y) { return sdSegment(x, y, ax, cy + ry * 0.12f, bx, cy - ry * 0.12f, line * 0.6f); });
    }
}

void drawItems(Canvas& c, const Row& row, EmojiFont& emoji, float bx0, float by0, float bx1, float by1) {
    // The box is widened to whole pixels and cut to the canvas. The pixel writers below have no
    // bounds check of their own, so painting relies on this.
    const Clip clip{std::max(0, int(std::floor(bx0))), std::max(0, int(std::floor(by0))),
                    std::min(c.width, int(std::ceil(bx1))), std::min(c.height, int(std::ceil(by1)))};
    const float bw = bx1 - bx0, bh = by1 - by0, side = std::min(bw, bh);
    for (const GlyphItem& item : row.glyphs) {
        const float cx = bx0 + item.x * bw, cy = by0 + item.y * bh;
        if (!item.mark.empty()) {
            // Marks stretch with the box, glyphs do not: at size 0.8 in a 200x100 box a mark has
            // half sizes 80 and 40, while a glyph is 80 px high.
            drawMark(c, clip, item.mark, cx, cy, item.size * bw / 2, item.size * bh / 2);
            continue;
        }
        float h = item.size * side;
        float total = 0;
        for (char32_t cp : item.text) total += emoji.width(cp, h);
        // A row of glyphs that is too wide shrinks as a whole. In a 100x100 box three glyphs 80 px
        // wide make 240, so an h of 80 falls to 32 and the total becomes 96. Widths grow in step
        // with height, so nothing has to be measured again.
        if (total > bw * 0.96f && total > 0) {
            h *= bw * 0.96f / total;
            total = bw * 0.96f;
        }
        float x = cx - total / 2;
        for (char32_t cp : item.text) {
            const float w = emoji.width(cp, h);
            // The draw call wants a centre while x is the left edge, hence the half width. A glyph
            // the font lacks has width 0 and leaves no gap.
            emoji.draw(c, cp, x + w / 2, cy, h, 1, clip.x0, clip.y0, clip.x1, clip.y1);
            x += w;
        }
    }
}

// The file name, small, at the foot of the box: a screenshot still tells which picture is which.
void writeCaption(Canvas& c, TextWriter& tw, const std::string& name, Shape shape, float cx, float by1, float bw,
                  float bh, Rgb ink) {
    // Near its foot a round picture is narrower, so the caption gets less width there and sits
    // higher.
    const bool round = shape == Shape::Round;
    const float width = bw * (round ? 0.62f : 0.86f);
    int size = int(std::clamp(bh * 0.09f, 7.0f, 14.0f));
    while (size > 6 && tw.measure(name, size) > width) --size;
    // The loop stops at 6 px even without a fit, so the name has to be measured once more.
    if (tw.measure(name, size) > width) return;  // too small a picture to caption legibly
    const float baseline = by1 - bh * (round ? 0.14f : 0.05f) - size * 0.25f;
    // The last argument keeps the shape's opacity, so the caption cannot add visible pixels
    // outside it.
    tw.draw(c, name, size, cx, baseline, ink, true);
}

}  // namespace

// Each failure leaves face_ null, and the other methods then report no glyphs, a width of 0 and
// nothing drawn, so a missing font does not crash its user.
EmojiFont::EmojiFont(const std::filesystem::path& fontFile) {
    if (FT_Init_FreeType(&lib_) != 0) {
        lib_ = nullptr;
        return;
    }
    if (FT_New_Face(lib_, fontFile.c_str(), 0, &face_) != 0) {
        face_ = nullptr;
        return;
    }
    // Bitmap emoji fonts hold their glyphs at fixed sizes and cannot be set to any other. The
    // first one is selected and its height kept, and drawing scales from there; a scalable font is
    // set to 128 px instead.
    if (face_->num_fixed_sizes > 0) {
        FT_Select_Size(face_, 0);
        strikeHeight_ = float(face_->available_sizes[0].height);
    } else {
        FT_Set_Pixel_Sizes(face_, 0, 128);
        strikeHeight_ = 128;
    }
    // A font without colour glyphs counts as no font. The library handle stays open until the
    // destructor.
    if (!FT_HAS_COLOR(face_) || strikeHeight_ <= 0) {
        FT_Done_Face(face_);
        face_ = nullptr;
    }
}

EmojiFont::~EmojiFont() {
    // The face goes before the library, because closing the library also frees the faces opened
    // through it.
    if (face_) FT_Done_Face(face_);
    if (lib_) FT_Done_FreeType(lib_);
}

// Index 0 is FreeType's sign that the font lacks the character.
bool EmojiFont::has(char32_t codePoint) const { return face_ && FT_Get_Char_Index(face_, FT_ULong(codePoint)) != 0; }

float EmojiFont::width(char32_t codePoint, float height) {
    if (!has(codePoint) || FT_Load_Glyph(face_, FT_Get_Char_Index(face_, FT_ULong(codePoint)), FT_LOAD_COLOR) != 0)
        return 0;
    // A bitmap 136 px wide in a strike 128 high comes out 68 wide at height 64. The load replaces
    // the face's current glyph.
    return float(face_->glyph->bitmap.width) * height / strikeHeight_;
}

bool EmojiFont::draw(Canvas& c, char32_t codePoint, float cx, float cy, float height, float opacity, int x0, int y0,
                     int x1, int y1) {
    if (!has(codePoint) || FT_Load_Glyph(face_, FT_Get_Char_Index(face_, FT_ULong(codePoint)), FT_LOAD_COLOR) != 0)
        return false;
    const FT_Bitmap& bm = face_->glyph->bitmap;
    // Only colour bitmaps can be read as four bytes a pixel; blank glyphs and other formats are
    // left out.
    if (bm.pixel_mode != FT_PIXEL_MODE_BGRA || bm.width == 0 || bm.rows == 0) return false;
    const float scale = height / strikeHeight_;
    const float dw = float(bm.width) * scale, dh = float(bm.rows) * scale;
    // The bitmap itself is centred on (cx, cy), without the font's baseline or side bearings.
    const float left = cx - dw / 2, top = cy - dh / 2;
    // Premultiplied BGRA, sampled bilinearly, several samples a pixel when shrinking.
    auto texel = [&](int u, int v, float out[4]) {
        // Counting everything outside the bitmap as transparent lets its border fade out instead
        // of repeating the last pixel.
        if (u < 0 || v < 0 || u >= int(bm.width) || v >= int(bm.rows)) {
            out[0] = out[1] = out[2] = out[3] = 0;
            return;
        }
        // Rows are pitch bytes apart. The bytes run blue, green, red, alpha and are swapped into
        // red-first order below.
        const uint8_t* p = bm.buffer + size_t(v) * size_t(bm.pitch) + size_t(u) * 4;
        out[0] = p[2] / 255.0f, out[1] = p[1] / 255.0f, out[2] = p[0] / 255.0f, out[3] = p[3] / 255.0f;
    };
    // Shrinking to a quarter takes 4x4 samples a pixel, so that no source pixels are skipped;
    // enlarging takes one, and 6 caps the cost.
    const int n = std::clamp(int(std::ceil(1 / scale)), 1, 6);
    const int px0 = std::max(x0, int(std::floor(left))), px1 = std::min(x1, int(std::ceil(left + dw)));
    const int py0 = std::max(y0, int(std::floor(top))), py1 = std::min(y1, int(std::ceil(top + dh)));
    for (int y = py0; y < py1; ++y)
        for (int x = px0; x < px1; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    // Maps the sample back into the bitmap. Subtracting 0.5 is needed because a
                    // bitmap pixel's value belongs to its centre: position 0.5 is exactly pixel 0.
                    const float u = (x + (sx + 0.5f) / n - left) / scale - 0.5f;
                    const float v = (y + (sy + 0.5f) / n - top) / scale - 0.5f;
                    const int iu = int(std::floor(u)), iv = int(std::floor(v));
                    const float fu = u - iu, fv = v - iv;
                    float a[4], b[4], d[4], e[4];
                    texel(iu, iv, a), texel(iu + 1, iv, b), texel(iu, iv + 1, d), texel(iu + 1, iv + 1, e);
                    // The four neighbours are weighted by closeness; with fu = 0.25 the left
                    // column counts 75% and the right one 25%.
                    for (int k = 0; k < 4; ++k)
                        acc[k] += (a[k] * (1 - fu) + b[k] * fu) * (1 - fv) + (d[k] * (1 - fu) + e[k] * fu) * fv;
                }
            for (float& k : acc) k /= float(n * n);
            // Skips pixels the glyph hardly touches, and keeps the division below away from zero.
            if (acc[3] <= 0.002f) continue;
            // The sums are premultiplied, so dividing by alpha restores the colour, and the
            // coverage is then used as the strength of the tint.
            tint(c, x, y, {acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], 1}, acc[3] * opacity);
        }
    return true;
}

// A font that cannot be opened leaves face_ null; text then measures 0 and draws nothing, without
// an error.
TextWriter::TextWriter(const std::filesystem::path& fontFile) {
    if (FT_Init_FreeType(&lib_) != 0) {
        lib_ = nullptr;
        return;
    }
    if (FT_New_Face(lib_, fontFile.c_str(), 0, &face_) != 0) face_ = nullptr;
}

TextWriter::~TextWriter() {
    // Same order as for the emoji font: face first, then library.
    if (face_) FT_Done_Face(face_);
    if (lib_) FT_Done_FreeType(lib_);
}

// Adds up the advances, which FreeType gives in 64ths of a pixel, hence the shift by 6. Text is
// taken byte by byte, so a name beyond ASCII would be measured as several characters. The face is
// left at this size.
int TextWriter::measure(const std::string& text, int pixelSize) {
    if (!face_) return 0;
    FT_Set_Pixel_Sizes(face_, 0, FT_UInt(pixelSize));
    int w = 0;
    for (unsigned char ch : text)
        if (FT_Load_Char(face_, ch, FT_LOAD_DEFAULT) == 0) w += int(face_->glyph->advance.x >> 6);
    return w;
}

void TextWriter::draw(Canvas& c, const std::string& text, int pixelSize, float cx, float baseline, Rgb colour,
                      bool keepAlpha) {
    if (!face_) return;
    // Half of the measured width is taken off, so cx is the middle of the line. Drawing moves the
    // pen by the same advances as measuring, and the two must stay in step.
    int penX = int(std::lround(cx - measure(text, pixelSize) / 2.0f));
    int penY = int(std::lround(baseline));
    FT_Set_Pixel_Sizes(face_, 0, FT_UInt(pixelSize));
    const Px ink = toPx(colour);
    for (unsigned char ch : text) {
        // A character that fails to load is skipped without moving the pen, just as the measuring
        // leaves it out.
        if (FT_Load_Char(face_, ch, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot g = face_->glyph;
        const FT_Bitmap& bm = g->bitmap;
        for (unsigned row = 0; row < bm.rows; ++row) {
            // bitmap_top counts upwards from the baseline while rows count downwards, so it is
            // subtracted.
            int y = penY - g->bitmap_top + int(row);
            // Text may run past the canvas; the tests on y and x drop those pixels before anything
            // is read or written.
            if (y < 0 || y >= c.height) continue;
            for (unsigned col = 0; col < bm.width; ++col) {
                int x = penX + g->bitmap_left + int(col);
                if (x < 0 || x >= c.width) continue;
                float cov = bm.buffer[row * bm.pitch + col] / 255.0f;
                if (cov <= 0) continue;
                uint8_t* d = &c.rgba[(size_t(y) * c.width + x) * 4];
                Px under{d[0] / 255.0f, d[1] / 255.0f, d[2] / 255.0f, d[3] / 255.0f};
                if (keepAlpha) {
                    // Ink only where the shape is, and the shape's own opacity kept.
                    if (d[3] == 0) continue;
                    put(c, x, y, {under.r + (ink.r - under.r) * cov, under.g + (ink.g - under.g) * cov,
                                  under.b + (ink.b - under.b) * cov, under.a});
                    continue;
                }
                // "over" in straight alpha
                float a = cov + under.a * (1 - cov);
                // Half coverage over an alpha of 0.5 gives 0.75, of which the ink holds two thirds
                // and the old colour one third.
                Px out{0, 0, 0, a};
                if (a > 0) {
                    out.r = (ink.r * cov + under.r * under.a * (1 - cov)) / a;
                    out.g = (ink.g * cov + under.g * under.a * (1 - cov)) / a;
                    out.b = (ink.b * cov + under.b * under.a * (1 - cov)) / a;
                }
                put(c, x, y, out);
            }
        }
        penX += int(g->advance.x >> 6);
    }
}

// The canvas always has the row's full size, and pixels that no shape reaches stay transparent
// black. Dots and full backgrounds return early, the other shapes share the code below them, and
// glyphs and text come last because they blend with what is already there.
Canvas drawPicture(const Row& row, TextWriter* text, EmojiFont* emoji) {
    Canvas c;
    c.width = row.width;
    c.height = row.height;
    c.rgba.assign(size_t(c.width) * c.height * 4, 0);
    if (row.shape == Shape::Clear) return c;

    // The hash takes the whole name with its folder, while the label below shows only the stem.
    const uint32_t h = hashName(row.name);
    const float shade = 0.88f + 0.24f * float(h % 1000) / 999.0f;  // 0.88 .. 1.12
    const Px base = scaleRgb(toPx(row.colour), shade);
    const std::string label = stem(row.name);

    if (row.shape == Shape::Dot) {
        const float r = std::min(c.width, c.height) / 2.0f;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                float dx = x + 0.5f - c.width / 2.0f, dy = y + 0.5f - c.height / 2.0f;
                float d = clamp01(std::sqrt(dx * dx + dy * dy) / r);
                Px p = base;
                // Squaring makes the dot fade quickly: halfway to the rim alpha is already 0.25,
                // and it reaches 0 at the rim. Box, alpha, glyphs and label play no part for a
                // dot.
                p.a = (1 - d) * (1 - d);
                put(c, x, y, p);
            }
        return c;
    }

    if (row.shape == Shape::Full) {
        // Both ends are the base colour mixed with white, 62% at the top and 30% at the bottom.
        const Px top = mix(base, {1, 1, 1, 1}, 0.62f), bottom = mix(base, {1, 1, 1, 1}, 0.30f);
        for (int y = 0; y < c.height; ++y) {
            // A picture one pixel high would otherwise divide zero by zero.
            Px p = mix(top, bottom, float(y) / float(std::max(1, c.height - 1)));
            p.a = row.alpha / 255.0f;
            for (int x = 0; x < c.width; ++x) put(c, x, y, p);
        }
        // Without a usable emoji font the picture falls through to the plain version with its name
        // written large.
        if (emoji && emoji->ok() && !row.glyphs.empty()) {
            drawItems(c, row, *emoji, row.box.left * c.width, row.box.top * c.height, row.box.right * c.width,
                      row.box.bottom * c.height);
            if (row.label && text) {
                const float bw = float(c.width), bh = float(c.height);
                // Passing at most 120 as the height keeps the caption near the bottom edge of a
                // tall background, where a share of the full height would push it up.
                writeCaption(c, *text, label, row.shape, bw / 2, bh, bw, std::min(bh, 120.0f), {60, 60, 60});
            }
            return c;
        }
        if (row.label && text)
            writeName(c, *text, label, c.width / 2.0f, 40, c.width * 0.8f, 120, {60, 60, 60});
        return c;
    }

    const float bx0 = row.box.left * c.width, bx1 = row.box.right * c.width;
    const float by0 = row.box.top * c.height, by1 = row.box.bottom * c.height;
    const float hx = (bx1 - bx0) / 2, hy = (by1 - by0) / 2;
    const float cx = (bx0 + bx1) / 2, cy = (by0 + by1) / 2;
    // About a fourteenth of the smaller half size, from 1 to 5 px: a 100x100 box gets 50 / 14,
    // about 3.6.
    const float outline = std::clamp(std::min(hx, hy) / 14.0f, 1.0f, 5.0f);
    const Px edge = scaleRgb(base, 0.6f);
    const float fillAlpha = row.alpha / 255.0f;
    // Highlight: a soft light patch towards the top left, as if lit from above.
    const float hlx = cx - hx * 0.3f, hly = cy - hy * 0.4f, hlrx = hx * 0.45f, hlry = hy * 0.3f;

    // The box may end between pixels; rounding outwards keeps its partly covered edge pixels in
    // the loop.
    const int x0 = std::max(0, int(std::floor(bx0))), x1 = std::min(c.width, int(std::ceil(bx1)));
    const int y0 = std::max(0, int(std::floor(by0))), y1 = std::min(c.height, int(std::ceil(by1)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float px = x + 0.5f - cx, py = y + 0.5f - cy;
            float sd = signedDistance(row.shape, px, py, hx, hy);
            // Half a pixel either side of the edge fades from full to none, which smooths the
            // outer rim.
            float coverage = clamp01(0.5f - sd);
            if (coverage <= 0) continue;
            float inner = clamp01(-sd - outline + 0.5f);  // 0 on the outline, 1 inside it
            float ex = (x + 0.5f - hlx) / hlrx, ey = (y + 0.5f - hly) / hlry;
            // The patch is strongest at its centre, where 45% white is mixed in, and falls to
            // nothing at its own rim.
            float glow = 0.45f * clamp01(1 - (ex * ex + ey * ey));
            Px fill = mix(base, {1, 1, 1, 1}, glow);
            // With a row alpha of 128, a pixel well inside ends at about half opacity, while one
            // on the outline stays at 1.
            Px p = mix(edge, fill, inner);
            // The outline stays solid on translucent pictures, so their extent can be seen.
            p.a = coverage * (fillAlpha + (1 - fillAlpha) * (1 - inner));
            put(c, x, y, p);
        }

    // Drawn after the shape is finished, because tinting needs its colour and opacity in the
    // canvas. The caption then goes over the glyphs.
    if (emoji && emoji->ok() && !row.glyphs.empty()) {
        drawItems(c, row, *emoji, bx0, by0, bx1, by1);
        if (row.label && text)
            writeCaption(c, *text, label, row.shape, cx, by1, 2 * hx, 2 * hy,
                         luminance(base) > 0.55f ? Rgb{40, 40, 40} : Rgb{255, 255, 255});
        return c;
    }
    if (row.label && text) {
        Rgb ink = luminance(base) > 0.55f ? Rgb{40, 40, 40} : Rgb{255, 255, 255};
        // A square that fits inside a circle is about 0.71 of its width, so a round shape gives
        // the name less room.
        float inset = row.shape == Shape::Round ? 0.72f : 0.9f;
        writeName(c, *text, label, cx, cy, 2 * hx * inset - 2 * outline, 2 * hy * inset, ink);
    }
    return c;
}

namespace {

// Kept free of C++ objects: libpng reports errors by longjmp, which must not skip destructors.
const char* pngEncode(FILE* f, const Canvas& c, png_bytepp rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        // This call accepts null handles, so one clean-up serves whichever of the two could not be
        // made.
        png_destroy_write_struct(&png, &info);
        return "libpng could not start";
    }
    // A libpng error in the calls below jumps back to this line with a value other than zero. The
    // handles are set before it and not changed afterwards, so they still hold after the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "libpng failed";
    }
    png_init_io(png, f);
    // Speed over size: the pack is rebuilt often and never shipped.
    png_set_compression_level(png, 3);
    png_set_IHDR(png, info, png_uint_32(c.width), png_uint_32(c.height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return nullptr;
}

}  // namespace

// An empty result means success, otherwise the text holds the reason and the path. A failed write
// can leave a partial file behind.
std::string writePng(const std::filesystem::path& file, const Canvas& c) {
    // The size test also protects the row pointers below, which trust width and height to match
    // the buffer.
    if (c.width <= 0 || c.height <= 0 || c.rgba.size() != size_t(c.width) * c.height * 4) return "empty picture";
    std::vector<png_bytep> rows(size_t(c.height));
    // libpng wants pointers that are not const, though it only reads these rows here. They point
    // into the canvas, so it must outlive the encoding.
    for (int y = 0; y < c.height; ++y) rows[size_t(y)] = const_cast<png_bytep>(&c.rgba[size_t(y) * c.width * 4]);
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return "cannot write " + file.string();
    const char* err = pngEncode(f, c, rows.data());
    // Buffered bytes reach the disk on closing, so a full disk may show up only here. An earlier
    // error is kept, since it is nearer the cause.
    if (std::fclose(f) != 0 && !err) err = "cannot finish the file";
    return err ? std::string(err) + ": " + file.string() : std::string();
}

}  // namespace assetpack
