// PNG decoding and encoding on libpng. libpng reports errors by longjmp, so each function that
// arms setjmp keeps only plain data in its own frame; buffers live in the caller, whose destructors
// run normally after a jump.
#include "engine/codec/png_decoder.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine {
namespace {

// Deflate cannot expand by more than about 1032:1, so a header promising more pixels than the
// input could carry is a lie (a truncated or hostile file): refuse it before allocating anything.
constexpr uint64_t kMaxDeflateRatio = 1040;
// Files bigger than this are not pictures we ship.
constexpr uintmax_t kMaxPngFileBytes = uintmax_t{256} * 1024 * 1024;

struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > r->size - r->pos) png_error(png, "truncated");
    std::memcpy(out, r->data + r->pos, length);
    r->pos += length;
}

void failQuietly(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignoreWarning(png_structp, png_const_charp) {}

uint32_t premultiply(const uint8_t* rgba) {
    uint32_t a = rgba[3];
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul(rgba[0]) << 16) | (mul(rgba[1]) << 8) | mul(rgba[2]);
}

// Everything that may longjmp happens here. `rgba` and `rows` belong to the caller.
bool readPng(png_structp png, png_infop info, size_t inputSize, Image* out,
             std::vector<uint8_t>* rgba, std::vector<png_bytep>* rows) {
    if (setjmp(png_jmpbuf(png))) return false;

    png_set_user_limits(png, kMaxPngSide, kMaxPngSide);
    png_set_chunk_cache_max(png, 256);
    png_set_chunk_malloc_max(png, 8 * 1024 * 1024);
    png_read_info(png, info);

    png_uint_32 w = png_get_image_width(png, info);
    png_uint_32 h = png_get_image_height(png, info);
    if (w == 0 || h == 0 || w > kMaxPngSide || h > kMaxPngSide) return false;
    if (int64_t{w} * h > kMaxPngPixels) return false;
    int depth = png_get_bit_depth(png, info);
    int channels = png_get_channels(png, info);
    uint64_t rawBytes = uint64_t{h} * (uint64_t{w} * channels * depth / 8 + 2);
    if (rawBytes > uint64_t{inputSize} * kMaxDeflateRatio + 4096) return false;

    // Normalise every colour type to 8-bit RGBA.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t{w} * 4) return false;

    rgba->resize(size_t{w} * h * 4);
    rows->resize(h);
    for (png_uint_32 y = 0; y < h; ++y) (*rows)[y] = rgba->data() + size_t{y} * w * 4;
    png_read_image(png, rows->data());
    png_read_end(png, nullptr);

    out->width = static_cast<int>(w);
    out->height = static_cast<int>(h);
    return true;
}

bool writePng(png_structp png, png_infop info, const Image& image, std::vector<png_bytep>* rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Screenshots are taken by the hundred in autoplay runs: the fastest deflate level and one
    // cheap row filter cost a few times less than the defaults for files a little larger.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    png_write_image(png, rows->data());
    png_write_end(png, nullptr);
    return true;
}

void appendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
void flushNothing(png_structp) {}

ImagePtr emptyImage() { return std::make_shared<const Image>(); }

}  // namespace

ImagePtr decodePngMemory(std::span<const uint8_t> data) {
    if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0) return emptyImage();

    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failQuietly, ignoreWarning);
    if (!png) return emptyImage();
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return emptyImage();
    }
    MemoryReader reader{data.data(), data.size(), 0};
    png_set_read_fn(png, &reader, readFromMemory);

    auto image = std::make_shared<Image>();
    std::vector<uint8_t> rgba;
    std::vector<png_bytep> rows;
    bool ok = readPng(png, info, data.size(), image.get(), &rgba, &rows);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) return emptyImage();

    image->pixels.resize(size_t(image->width) * image->height);
    for (size_t i = 0; i < image->pixels.size(); ++i) image->pixels[i] = premultiply(&rgba[i * 4]);
    image->coverage = scanCoverage(*image);
    return image;
}

ImagePtr decodePng(const std::filesystem::path& file) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec || size == 0 || size > kMaxPngFileBytes) return emptyImage();
    std::ifstream in(file, std::ios::binary);
    if (!in) return emptyImage();
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return decodePngMemory(bytes);
}

std::vector<uint8_t> encodePngMemory(const Image& image) {
    std::vector<uint8_t> out;
    if (image.empty() || image.pixels.size() != size_t(image.width) * image.height) return out;

    // Back to straight alpha: PNG stores colour independent of coverage.
    std::vector<uint8_t> rgba(image.pixels.size() * 4);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        uint32_t p = image.pixels[i];
        uint32_t a = p >> 24;
        uint8_t* o = &rgba[i * 4];
        for (int c = 0; c < 3; ++c) {
            uint32_t v = (p >> (16 - 8 * c)) & 0xff;
            uint32_t straight = a == 0 ? 0 : (v * 255 + a / 2) / a;
            o[c] = static_cast<uint8_t>(straight > 255 ? 255 : straight);
        }
        o[3] = static_cast<uint8_t>(a);
    }
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    for (int y = 0; y < image.height; ++y) rows[y] = rgba.data() + size_t(y) * image.width * 4;

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failQuietly, ignoreWarning);
    if (!png) return out;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return out;
    }
    png_set_write_fn(png, &out, appendToVector, flushNothing);
    bool ok = writePng(png, info, image, &rows);
    png_destroy_write_struct(&png, &info);
    if (!ok) out.clear();
    return out;
}

bool encodePng(const Image& image, const std::filesystem::path& file) {
    std::vector<uint8_t> bytes = encodePngMemory(image);
    if (bytes.empty()) return false;
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(tmp, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
        return false;
    }
    return true;
}

}  // namespace engine
