// Fuzzes the PNG decoder: any bytes give a picture or an empty one, never a crash, and a picture
// has exactly width x height pixels within the size limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/codec/png_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::ImagePtr img = engine::decodePngMemory({data, size});
    if (!img) std::abort();
    if (img->empty()) return 0;
    if (img->width > engine::kMaxPngSide || img->height > engine::kMaxPngSide) std::abort();
    if (img->pixels.size() != static_cast<size_t>(img->width) * img->height) std::abort();
    for (uint32_t p : img->pixels) {
        uint32_t a = p >> 24;
        if ((p >> 16 & 0xff) > a || (p >> 8 & 0xff) > a || (p & 0xff) > a) std::abort();  // premultiplied
    }
    return 0;
}
