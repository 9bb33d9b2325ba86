// A decoded picture in memory: premultiplied ARGB32 (pixman's a8r8g8b8), rows top to bottom.
// An empty image (0 x 0) stands for a missing or broken file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // width*height, 0xAARRGGBB premultiplied
    bool empty() const { return width <= 0 || height <= 0; }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

using ImagePtr = std::shared_ptr<const Image>;

}  // namespace engine
