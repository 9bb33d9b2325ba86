// Drawing of one placeholder picture (shape, outline, highlight, name) and writing it as a PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/generator/manifest.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace assetpack {

// Straight (not premultiplied) RGBA, 4 bytes a pixel, rows top to bottom.
struct Canvas {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Writes names on pictures with one TrueType face. Not shared between threads: each worker owns one.
class TextWriter {
public:
    explicit TextWriter(const std::filesystem::path& fontFile);
    ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;
    bool ok() const { return face_ != nullptr; }

    int measure(const std::string& text, int pixelSize);
    // Draws `text` centred on (cx, baseline y) in `colour`, composited over the canvas.
    // With `keepAlpha` the ink tints only pixels the shape covers and leaves their opacity alone.
    void draw(Canvas& c, const std::string& text, int pixelSize, float cx, float baseline, Rgb colour,
              bool keepAlpha = false);

private:
    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
};

// Draws a row's glyphs from a colour-emoji font (Noto Color Emoji: fixed-size colour bitmaps,
// scaled here to the size asked for). Not shared between threads: each worker owns one.
class EmojiFont {
public:
    explicit EmojiFont(const std::filesystem::path& fontFile);
    ~EmojiFont();
    EmojiFont(const EmojiFont&) = delete;
    EmojiFont& operator=(const EmojiFont&) = delete;
    bool ok() const { return face_ != nullptr; }
    bool has(char32_t codePoint) const;
    // Draws one glyph centred on (cx, cy), `height` pixels tall, at `opacity`, only inside the clip
    // rectangle [x0, x1) x [y0, y1). False when the font lacks it.
    bool draw(Canvas& c, char32_t codePoint, float cx, float cy, float height, float opacity, int x0, int y0, int x1,
              int y1);
    // The width of one glyph drawn `height` pixels tall.
    float width(char32_t codePoint, float height);

private:
    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
    float strikeHeight_ = 0;
};

// The picture a row describes. With an emoji font that is ok(), the row's glyphs are drawn over its
// shape, inside its box, and the name becomes a small caption at the box's foot; without one (or
// for a row without glyphs) the name is written across the shape as before.
Canvas drawPicture(const Row& row, TextWriter* text, EmojiFont* emoji = nullptr);
// Empty string on success, else what went wrong.
std::string writePng(const std::filesystem::path& file, const Canvas& c);

}  // namespace assetpack
