// A decoded picture in memory: premultiplied ARGB32 (pixman's a8r8g8b8), rows top to bottom.
// An empty image (0 x 0) stands for a missing or broken file.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The part of a picture that shows: the box of its pixels that are not fully transparent (x1, y1
// one past the last; all 0 when none is) and whether every pixel is opaque. The compositor cuts
// pictures to the box and copies opaque ones instead of blending them.
struct PixelCoverage {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool opaque = false;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // width*height, 0xAARRGGBB premultiplied
    // Filled in by the picture decoder, on whichever thread decodes (a worker of the picture
    // cache, mostly), so that a picture's first frame need not scan it. It speaks for the pixels
    // as decoded: code that changes the pixels of such an image resets it.
    std::optional<PixelCoverage> coverage;
    bool empty() const { return width <= 0 || height <= 0; }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Scans the pixels (premultiplied, so a pixel shows exactly when it is not 0).
inline PixelCoverage scanCoverage(const Image& img) {
    int x0 = img.width, y0 = img.height, x1 = 0, y1 = 0;
    bool opaque = true;
    for (int y = 0; y < img.height; ++y) {
        const uint32_t* row = img.pixels.data() + static_cast<size_t>(y) * img.width;
        int first = -1, last = -1;
        for (int x = 0; x < img.width; ++x) {
            const uint32_t a = row[x] >> 24;
            if (a != 255) opaque = false;
            if (row[x] != 0) {
                if (first < 0) first = x;
                last = x;
            }
        }
        if (first >= 0) {
            x0 = std::min(x0, first);
            x1 = std::max(x1, last + 1);
            y0 = std::min(y0, y);
            y1 = y + 1;
        }
    }
    PixelCoverage c;
    if (x1 > x0 && y1 > y0) {
        c.x0 = x0;
        c.y0 = y0;
        c.x1 = x1;
        c.y1 = y1;
    }
    c.opaque = opaque && !img.empty();
    return c;
}

using ImagePtr = std::shared_ptr<const Image>;

}  // namespace engine
