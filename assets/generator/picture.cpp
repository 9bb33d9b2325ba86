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

struct Px {
    float r, g, b, a;  // straight colour 0..1
};

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Px toPx(Rgb c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1}; }

Px mix(Px a, Px b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Px scaleRgb(Px p, float k) { return {clamp01(p.r * k), clamp01(p.g * k), clamp01(p.b * k), p.a}; }

// FNV-1a: the same name always gets the same shade.
uint32_t hashName(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char ch : s) h = (h ^ ch) * 16777619u;
    return h;
}

float luminance(Px p) { return 0.2126f * p.r + 0.7152f * p.g + 0.0722f * p.b; }

// Signed distance to the shape centred at the origin with half size (hx, hy); negative inside.
float signedDistance(Shape shape, float x, float y, float hx, float hy) {
    if (shape == Shape::Round) {
        float k = std::sqrt((x * x) / (hx * hx) + (y * y) / (hy * hy));
        return (k - 1) * std::min(hx, hy);
    }
    float r = shape == Shape::Rounded ? std::min(hx, hy) * 0.35f : 0.0f;
    float qx = std::fabs(x) - (hx - r), qy = std::fabs(y) - (hy - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

void put(Canvas& c, int x, int y, Px p) {
    uint8_t* d = &c.rgba[(size_t(y) * c.width + x) * 4];
    d[0] = uint8_t(std::lround(clamp01(p.r) * 255));
    d[1] = uint8_t(std::lround(clamp01(p.g) * 255));
    d[2] = uint8_t(std::lround(clamp01(p.b) * 255));
    d[3] = uint8_t(std::lround(clamp01(p.a) * 255));
}

std::string stem(const std::string& name) {
    std::string s = name.substr(name.find_last_of('/') + 1);
    size_t dot = s.rfind('.');
    return dot == std::string::npos ? s : s.substr(0, dot);
}

// Fits the name into the given width: one line if it reads at 9 px or more, else two lines split
// at the underscore nearest the middle, else as small as needed (never below 6 px).
void writeName(Canvas& c, TextWriter& tw, const std::string& name, float cx, float cy, float maxW, float maxH,
               Rgb colour) {
    const int preferred = int(std::clamp(maxH * 0.2f, 9.0f, 20.0f));
    auto fitSize = [&](const std::string& line, int start) {
        int size = start;
        while (size > 6 && tw.measure(line, size) > maxW) --size;
        return size;
    };
    int one = fitSize(name, preferred);
    if (one >= 9 || name.find('_') == std::string::npos) {
        tw.draw(c, name, one, cx, cy + one * 0.35f, colour);
        return;
    }
    size_t best = std::string::npos;
    for (size_t i = name.find('_'); i != std::string::npos; i = name.find('_', i + 1))
        if (best == std::string::npos || std::abs(int(i) - int(name.size() / 2)) < std::abs(int(best) - int(name.size() / 2)))
            best = i;
    std::string a = name.substr(0, best + 1), b = name.substr(best + 1);
    int size = std::min(fitSize(a, preferred), fitSize(b, preferred));
    size = std::max(6, std::min(size, int(maxH * 0.4f)));
    tw.draw(c, a, size, cx, cy - size * 0.2f, colour);
    tw.draw(c, b, size, cx, cy + size * 0.95f, colour);
}

}  // namespace

TextWriter::TextWriter(const std::filesystem::path& fontFile) {
    if (FT_Init_FreeType(&lib_) != 0) {
        lib_ = nullptr;
        return;
    }
    if (FT_New_Face(lib_, fontFile.c_str(), 0, &face_) != 0) face_ = nullptr;
}

TextWriter::~TextWriter() {
    if (face_) FT_Done_Face(face_);
    if (lib_) FT_Done_FreeType(lib_);
}

int TextWriter::measure(const std::string& text, int pixelSize) {
    if (!face_) return 0;
    FT_Set_Pixel_Sizes(face_, 0, FT_UInt(pixelSize));
    int w = 0;
    for (unsigned char ch : text)
        if (FT_Load_Char(face_, ch, FT_LOAD_DEFAULT) == 0) w += int(face_->glyph->advance.x >> 6);
    return w;
}

void TextWriter::draw(Canvas& c, const std::string& text, int pixelSize, float cx, float baseline, Rgb colour) {
    if (!face_) return;
    int penX = int(std::lround(cx - measure(text, pixelSize) / 2.0f));
    int penY = int(std::lround(baseline));
    FT_Set_Pixel_Sizes(face_, 0, FT_UInt(pixelSize));
    const Px ink = toPx(colour);
    for (unsigned char ch : text) {
        if (FT_Load_Char(face_, ch, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot g = face_->glyph;
        const FT_Bitmap& bm = g->bitmap;
        for (unsigned row = 0; row < bm.rows; ++row) {
            int y = penY - g->bitmap_top + int(row);
            if (y < 0 || y >= c.height) continue;
            for (unsigned col = 0; col < bm.width; ++col) {
                int x = penX + g->bitmap_left + int(col);
                if (x < 0 || x >= c.width) continue;
                float cov = bm.buffer[row * bm.pitch + col] / 255.0f;
                if (cov <= 0) continue;
                uint8_t* d = &c.rgba[(size_t(y) * c.width + x) * 4];
                Px under{d[0] / 255.0f, d[1] / 255.0f, d[2] / 255.0f, d[3] / 255.0f};
                // "over" in straight alpha
                float a = cov + under.a * (1 - cov);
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

Canvas drawPicture(const Row& row, TextWriter* text) {
    Canvas c;
    c.width = row.width;
    c.height = row.height;
    c.rgba.assign(size_t(c.width) * c.height * 4, 0);
    if (row.shape == Shape::Clear) return c;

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
                p.a = (1 - d) * (1 - d);
                put(c, x, y, p);
            }
        return c;
    }

    if (row.shape == Shape::Full) {
        const Px top = mix(base, {1, 1, 1, 1}, 0.62f), bottom = mix(base, {1, 1, 1, 1}, 0.30f);
        for (int y = 0; y < c.height; ++y) {
            Px p = mix(top, bottom, float(y) / float(std::max(1, c.height - 1)));
            p.a = row.alpha / 255.0f;
            for (int x = 0; x < c.width; ++x) put(c, x, y, p);
        }
        if (row.label && text)
            writeName(c, *text, label, c.width / 2.0f, 40, c.width * 0.8f, 120, {60, 60, 60});
        return c;
    }

    const float bx0 = row.box.left * c.width, bx1 = row.box.right * c.width;
    const float by0 = row.box.top * c.height, by1 = row.box.bottom * c.height;
    const float hx = (bx1 - bx0) / 2, hy = (by1 - by0) / 2;
    const float cx = (bx0 + bx1) / 2, cy = (by0 + by1) / 2;
    const float outline = std::clamp(std::min(hx, hy) / 14.0f, 1.0f, 5.0f);
    const Px edge = scaleRgb(base, 0.6f);
    const float fillAlpha = row.alpha / 255.0f;
    // Highlight: a soft light patch towards the top left, as if lit from above.
    const float hlx = cx - hx * 0.3f, hly = cy - hy * 0.4f, hlrx = hx * 0.45f, hlry = hy * 0.3f;

    const int x0 = std::max(0, int(std::floor(bx0))), x1 = std::min(c.width, int(std::ceil(bx1)));
    const int y0 = std::max(0, int(std::floor(by0))), y1 = std::min(c.height, int(std::ceil(by1)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float px = x + 0.5f - cx, py = y + 0.5f - cy;
            float sd = signedDistance(row.shape, px, py, hx, hy);
            float coverage = clamp01(0.5f - sd);
            if (coverage <= 0) continue;
            float inner = clamp01(-sd - outline + 0.5f);  // 0 on the outline, 1 inside it
            float ex = (x + 0.5f - hlx) / hlrx, ey = (y + 0.5f - hly) / hlry;
            float glow = 0.45f * clamp01(1 - (ex * ex + ey * ey));
            Px fill = mix(base, {1, 1, 1, 1}, glow);
            Px p = mix(edge, fill, inner);
            // The outline stays solid on translucent pictures, so their extent can be seen.
            p.a = coverage * (fillAlpha + (1 - fillAlpha) * (1 - inner));
            put(c, x, y, p);
        }

    if (row.label && text) {
        Rgb ink = luminance(base) > 0.55f ? Rgb{40, 40, 40} : Rgb{255, 255, 255};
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
        png_destroy_write_struct(&png, &info);
        return "libpng could not start";
    }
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

std::string writePng(const std::filesystem::path& file, const Canvas& c) {
    if (c.width <= 0 || c.height <= 0 || c.rgba.size() != size_t(c.width) * c.height * 4) return "empty picture";
    std::vector<png_bytep> rows(size_t(c.height));
    for (int y = 0; y < c.height; ++y) rows[size_t(y)] = const_cast<png_bytep>(&c.rgba[size_t(y) * c.width * 4]);
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return "cannot write " + file.string();
    const char* err = pngEncode(f, c, rows.data());
    if (std::fclose(f) != 0 && !err) err = "cannot finish the file";
    return err ? std::string(err) + ": " + file.string() : std::string();
}

}  // namespace assetpack
