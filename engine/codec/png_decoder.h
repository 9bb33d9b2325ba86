// PNG files to and from the engine's premultiplied ARGB32 images (libpng).
// Decoding never trusts the file: a broken, truncated or absurdly large picture gives an empty image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "engine/base/image.h"

namespace engine {

// Largest picture we agree to decode; anything bigger is treated as broken.
inline constexpr int kMaxPngSide = 8192;
inline constexpr int64_t kMaxPngPixels = int64_t{16} * 1024 * 1024;

// Any colour type, bit depth and interlacing. Never null; empty on any failure.
ImagePtr decodePng(const std::filesystem::path& file);
ImagePtr decodePngMemory(std::span<const uint8_t> data);

// Straight-alpha RGBA PNG from a premultiplied image. False (or empty) on an empty image or a
// write error; a file is replaced only when the whole picture was written.
bool encodePng(const Image& image, const std::filesystem::path& file);
std::vector<uint8_t> encodePngMemory(const Image& image);

}  // namespace engine
