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
    void draw(Canvas& c, const std::string& text, int pixelSize, float cx, float baseline, Rgb colour);

private:
    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
};

Canvas drawPicture(const Row& row, TextWriter* text);
// Empty string on success, else what went wrong.
std::string writePng(const std::filesystem::path& file, const Canvas& c);

}  // namespace assetpack
