// PNG decoding and encoding: every colour type arrives as premultiplied ARGB32, and broken or
// hostile files give an empty picture instead of a crash or a huge allocation.
#include "engine/codec/png_decoder.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::Image;

namespace {

// Checks the PNG codec from both sides: encoder output is decoded again and compared pixel by
// pixel, and PNGs in formats the encoder does not produce are written with libpng itself. For the
// latter, raw describes the image, writeRaw turns it into bytes and the test compares two known
// pixels. Most damaged inputs start from a good encoded picture that is cut short or given a false
// size. The fixture adds a temporary directory for the tests that go through files; the others
// stay in memory.
class PngFiles : public ::testing::Test {
protected:

    fs::path write(const std::string& name, const std::vector<uint8_t>& bytes) {
        fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
        return p;
    }
    headless::TempDir tmp_;
    fs::path dir_ = tmp_.path();
};

Image checker(int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    // Pixels go in row by row, so pixel (x, y) has index y * w + x. Both colours are
    // premultiplied: no channel is above its alpha, as with 0x40 and 0x20 under 0x80.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.pixels.push_back((x + y) % 2 ? 0xff102030u : 0x80402000u);  // opaque / half-covered
    return img;
}

// A PNG in any format, written straight with libpng (encodePng only writes RGBA).
struct RawPng {
    int colorType, bitDepth, interlace;
    // Packed bytes, not pixels: at 2 bits a byte holds four palette pixels, while 16-bit RGB takes
    // six bytes for one.
    std::vector<std::vector<uint8_t>> rows;
    std::vector<png_color> palette;
    std::vector<uint8_t> trnsAlpha;  // palette alpha
    bool grayTrns = false;           // gray value 0 is transparent
};

// libpng calls this with each piece of output; the io pointer is the vector given to
// png_set_write_fn.
void append(png_structp png, png_bytep d, png_size_t n) {
    auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    v->insert(v->end(), d, d + n);
}

RawPng raw(int colorType, int bitDepth, int interlace, std::vector<std::vector<uint8_t>> rows,
           std::vector<png_color> palette = {}, std::vector<uint8_t> trnsAlpha = {}, bool grayTrns = false) {
    return RawPng{colorType, bitDepth, interlace, std::move(rows), std::move(palette), std::move(trnsAlpha), grayTrns};
}

std::vector<uint8_t> writeRaw(RawPng& raw) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    for (auto& r : raw.rows) rows.push_back(r.data());
    // A libpng error jumps back here with a nonzero result; the empty vector then fails the
    // caller's check.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, append, nullptr);
    // With one channel the width follows from the row: 1 byte at 2 bits per pixel gives 1 * 8 / 2
    // = 4. The other formats are fixed at 2, so their rows must hold two full pixels.
    int width = raw.colorType == PNG_COLOR_TYPE_PALETTE || raw.colorType == PNG_COLOR_TYPE_GRAY
                    ? static_cast<int>(raw.rows[0].size() * 8 / raw.bitDepth)
                    : 2;
    png_set_IHDR(png, info, width, static_cast<png_uint_32>(raw.rows.size()), raw.bitDepth,
                 raw.colorType, raw.interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!raw.palette.empty()) png_set_PLTE(png, info, raw.palette.data(), static_cast<int>(raw.palette.size()));
    if (!raw.trnsAlpha.empty())
        png_set_tRNS(png, info, raw.trnsAlpha.data(), static_cast<int>(raw.trnsAlpha.size()), nullptr);
    png_color_16 grayKey{};
    if (raw.grayTrns) png_set_tRNS(png, info, nullptr, 0, &grayKey);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

uint32_t crcOf(const uint8_t* p, size_t n) { return static_cast<uint32_t>(crc32(0, p, static_cast<uInt>(n))); }

void putBE(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    // PNG stores numbers with the high byte first: 8192 is 0x2000 and becomes 00 00 20 00.
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(x >> (24 - 8 * i));
}

// A valid PNG whose header claims w x h, with its header CRC fixed so that only the size is wrong.
std::vector<uint8_t> withDeclaredSize(std::vector<uint8_t> png, uint32_t w, uint32_t h) {
    // After the 8-byte signature and 4-byte length, the chunk type sits at 12, the width at 16,
    // the height at 20 and the CRC at 29. The CRC covers the type and 13 data bytes, 17 in all, so
    // it is computed after both sizes are in place.
    putBE(png, 16, w);
    putBE(png, 20, h);
    putBE(png, 29, crcOf(&png[12], 17));
    return png;
}

}  // namespace

TEST_F(PngFiles, RoundTripKeepsSizeAndPremultipliedPixels) {
    Image img = checker(5, 3);
    fs::path p = dir_ / "checker.png";
    ASSERT_TRUE(engine::encodePng(img, p));
    auto back = engine::decodePng(p);
    ASSERT_EQ(back->width, 5);
    ASSERT_EQ(back->height, 3);
    EXPECT_EQ(back->pixels, img.pixels);
    EXPECT_EQ(back->at(1, 0), 0xff102030u);
    EXPECT_EQ(back->at(0, 0), 0x80402000u);
}

// Un-premultiplying on write and premultiplying on read must give back every premultiplied value.
TEST(PngRoundTrip, EveryPremultipliedValueSurvives) {
    for (uint32_t a : {1u, 3u, 77u, 128u, 254u, 255u}) {
        Image img;
        img.width = static_cast<int>(a + 1);
        img.height = 1;
        // Red runs from 0 to a, green runs back from a to 0 and blue is half of red, so no channel
        // exceeds alpha. For a = 3 and c = 1 the pixel is 0x03010200; its red un-premultiplies to
        // 1 * 255 / 3 = 85 and returns as 85 * 3 / 255 = 1.
        for (uint32_t c = 0; c <= a; ++c) img.pixels.push_back(a << 24 | c << 16 | (a - c) << 8 | c / 2);
        auto back = engine::decodePngMemory(engine::encodePngMemory(img));
        ASSERT_EQ(back->pixels, img.pixels) << "alpha " << a;
    }
}

// Alpha 0 is tested apart because un-premultiplying would divide by it.
TEST(PngRoundTrip, FullyTransparentPixelsAreZero) {
    Image img;
    img.width = 1;
    img.height = 1;
    img.pixels = {0x00000000u};
    auto back = engine::decodePngMemory(engine::encodePngMemory(img));
    ASSERT_EQ(back->width, 1);
    EXPECT_EQ(back->at(0, 0), 0u);
}

// The coverage a decode brings along (for the compositor's first frame) is what a scan of the
// pixels finds: the box of what shows, and opaque only when every pixel is.
TEST(PngCoverage, ComesWithTheDecodeAndMatchesAScan) {
    struct Case {
        const char* name;
        int w, h;
        std::vector<uint32_t> pixels;
        engine::PixelCoverage expected;
    };
    const uint32_t o = 0xff336699u, h = 0x80102030u, t = 0;
    // x1 and y1 are exclusive: in the 4 x 3 picture the visible pixels have indexes 5 and 6, that
    // is (1, 1) and (2, 1), which makes the box 1, 1 to 3, 2.
    const std::vector<Case> cases = {
        {"opaque", 2, 2, {o, o, o, o}, {0, 0, 2, 2, true}},
        {"transparent border", 4, 3, {t, t, t, t, t, h, o, t, t, t, t, t}, {1, 1, 3, 2, false}},
        {"half covered", 2, 1, {h, o}, {0, 0, 2, 1, false}},
        {"nothing shows", 3, 2, {t, t, t, t, t, t}, {0, 0, 0, 0, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image img;
        img.width = c.w;
        img.height = c.h;
        img.pixels = c.pixels;
        const auto back = engine::decodePngMemory(engine::encodePngMemory(img));
        ASSERT_TRUE(back->coverage.has_value());
        const engine::PixelCoverage& got = *back->coverage;
        const engine::PixelCoverage scanned = engine::scanCoverage(img);
        // Both results are held against the expected box, not just against each other, so a
        // mistake shared by the two still shows.
        for (const engine::PixelCoverage* p : {&got, &scanned}) {
            EXPECT_EQ(p->x0, c.expected.x0);
            EXPECT_EQ(p->y0, c.expected.y0);
            EXPECT_EQ(p->x1, c.expected.x1);
            EXPECT_EQ(p->y1, c.expected.y1);
            EXPECT_EQ(p->opaque, c.expected.opaque);
        }
    }
}

struct ColourCase {
    const char* name;
    RawPng png;
    uint32_t first, second;  // the two expected pixels of the first row
};

TEST(PngColourTypes, AllArriveAsPremultipliedArgb) {
    const auto none = PNG_INTERLACE_NONE;
    // Packed rows read from the high bits: 0x40 at 1 bit starts with 0, 1 and 0x60 at 2 bits with
    // palette entries 1 and 2. Colours are scaled by alpha: 200, 100, 50 at 51 gives 40, 20, 10,
    // or 0x3328140a. The palette's single alpha belongs to entry 0, which leaves entry 1 opaque.
    std::vector<ColourCase> cases = {
        {"gray8", raw(PNG_COLOR_TYPE_GRAY, 8, none, {{0x00, 0xff, 0, 0, 0, 0, 0, 0}}), 0xff000000u, 0xffffffffu},
        {"gray1", raw(PNG_COLOR_TYPE_GRAY, 1, none, {{0x40}}), 0xff000000u, 0xffffffffu},
        {"gray8 with transparent key",
         raw(PNG_COLOR_TYPE_GRAY, 8, none, {{0x00, 0x80, 0, 0, 0, 0, 0, 0}}, {}, {}, true), 0x00000000u, 0xff808080u},
        {"gray+alpha", raw(PNG_COLOR_TYPE_GRAY_ALPHA, 8, none, {{0xff, 0x80, 0x40, 0xff}}), 0x80808080u, 0xff404040u},
        {"rgb8", raw(PNG_COLOR_TYPE_RGB, 8, none, {{10, 20, 30, 40, 50, 60}}), 0xff0a141eu, 0xff28323cu},
        {"rgb16", raw(PNG_COLOR_TYPE_RGB, 16, none, {{0xff, 0xff, 0, 0, 0x80, 0x00, 0, 0, 0, 0, 0xff, 0xff}}),
         0xffff0080u, 0xff0000ffu},
        {"rgba8", raw(PNG_COLOR_TYPE_RGB_ALPHA, 8, none, {{255, 0, 0, 0, 200, 100, 50, 51}}), 0x00000000u, 0x3328140au},
        {"rgba16 interlaced",
         raw(PNG_COLOR_TYPE_RGB_ALPHA, 16, PNG_INTERLACE_ADAM7,
             {{0xff, 0, 0, 0, 0, 0, 0xff, 0, 0, 0, 0, 0, 0, 0, 0, 0}, std::vector<uint8_t>(16, 0)}),
         0xffff0000u, 0x00000000u},
        {"palette with alpha",
         raw(PNG_COLOR_TYPE_PALETTE, 8, none, {{0, 1, 0, 0, 0, 0, 0, 0}}, {{200, 100, 0}, {0, 0, 255}}, {128}),
         0x80643200u, 0xff0000ffu},
        {"palette 2-bit", raw(PNG_COLOR_TYPE_PALETTE, 2, none, {{0x60}}, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}),
         0xff040506u, 0xff070809u},
    };
    for (auto& c : cases) {
        auto bytes = writeRaw(c.png);
        ASSERT_FALSE(bytes.empty()) << c.name;
        auto img = engine::decodePngMemory(bytes);
        ASSERT_FALSE(img->empty()) << c.name;
        EXPECT_EQ(img->height, static_cast<int>(c.png.rows.size())) << c.name;
        EXPECT_EQ(img->at(0, 0), c.first) << c.name;
        EXPECT_EQ(img->at(1, 0), c.second) << c.name;
    }
}

TEST_F(PngFiles, BrokenFilesGiveAnEmptyImage) {
    auto good = engine::encodePngMemory(checker(64, 64));
    ASSERT_GT(good.size(), 60u);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The last 12 bytes are the end chunk, so that cut keeps all the pixels and must still be
    // refused. The false sizes carry a correct CRC, so the decoder has to judge the size itself;
    // 8192 x 8192 would take 256 MiB at four bytes a pixel.
    std::vector<Case> cases = {
        {"zero bytes", {}},
        {"signature only", {good.begin(), good.begin() + 8}},
        {"cut inside the header", {good.begin(), good.begin() + 20}},
        {"cut inside the image data", {good.begin(), good.begin() + static_cast<long>(good.size()) / 2}},
        {"cut before the end chunk", {good.begin(), good.end() - 12}},
        {"garbage", std::vector<uint8_t>(500, 0x5a)},
        {"declares 100000 x 100000", withDeclaredSize(good, 100000, 100000)},
        {"declares 8192 x 8192", withDeclaredSize(good, 8192, 8192)},
        {"declares 0 x 10", withDeclaredSize(good, 0, 10)},
        {"declares 2^31 wide", withDeclaredSize(good, 0x80000000u, 1)},
    };
    for (auto& c : cases) {
        fs::path p = write("case.png", c.bytes);
        auto img = engine::decodePng(p);
        // A failure gives an empty picture, not a null pointer, so callers may read it without a
        // check.
        ASSERT_NE(img, nullptr) << c.name;
        EXPECT_TRUE(img->empty()) << c.name;
        EXPECT_TRUE(engine::decodePngMemory(c.bytes)->empty()) << c.name;
    }
    EXPECT_TRUE(engine::decodePng(dir_ / "missing.png")->empty());
    EXPECT_TRUE(engine::decodePng(dir_)->empty());  // a directory
}

TEST_F(PngFiles, EncodeRefusesEmptyImagesAndUnwritablePlaces) {
    EXPECT_FALSE(engine::encodePng(Image{}, dir_ / "empty.png"));
    EXPECT_FALSE(fs::exists(dir_ / "empty.png"));
    // A missing parent directory is reported as a failure, not created.
    EXPECT_FALSE(engine::encodePng(checker(2, 2), dir_ / "no-such-dir" / "x.png"));
    Image inconsistent = checker(2, 2);
    // Three pixels are left for a 2 x 2 picture; encoding by width and height alone would read
    // past the end.
    inconsistent.pixels.pop_back();
    EXPECT_TRUE(engine::encodePngMemory(inconsistent).empty());
}
