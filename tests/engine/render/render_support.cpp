// Synthetic pictures, block text and golden-image comparison for the renderer tests.
#include "tests/engine/render/render_support.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "engine/assets/assets.h"
#include "engine/codec/png_decoder.h"

namespace rendertest {

using engine::Color4B;
using engine::Image;

// Packs as alpha, red, green, blue from the top byte down. The 127 added before the division
// rounds to nearest: 128 at alpha 128 gives 16511 / 255 = 64. No colour channel can come out above
// the alpha.
uint32_t premul(Color4B c) {
    const unsigned a = c.a;
    auto m = [a](unsigned v) { return (v * a + 127) / 255; };
    return (a << 24) | (m(c.r) << 16) | (m(c.g) << 8) | m(c.b);
}

// Undoes premul() only as far as 8 bits allow: at alpha 128 both 127 and 128 are stored as 64 and
// come back as 128, so callers compare with a tolerance. Zero alpha returns early because it would
// be the divisor, and the cap at 255 holds a channel that is larger than its alpha.
Color4B unpremulAt(const Image& img, int x, int y) {
    const uint32_t p = img.at(x, y);
    const unsigned a = p >> 24;
    if (a == 0) return {0, 0, 0, 0};
    auto u = [a](unsigned v) { return static_cast<uint8_t>(std::min(255u, (v * 255 + a / 2) / a)); };
    return {u((p >> 16) & 255), u((p >> 8) & 255), u(p & 255), static_cast<uint8_t>(a)};
}

Image solid(int w, int h, Color4B c) {
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.assign(static_cast<size_t>(w) * h, premul(c));
    return img;
}

// Coverage is the radius less the distance to the pixel's centre, clamped to 0..1. In an 8 x 8
// picture the radius is 4: pixel (0, 3) lies 3.54 from the middle, so it is covered 0.46 and an
// opaque colour gets alpha 118, while the corners stay clear.
Image disc(int w, int h, Color4B c) {
    Image img = solid(w, h, {0, 0, 0, 0});
    const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            const double cover = std::clamp(r - d, 0.0, 1.0);
            Color4B p = c;
            p.a = static_cast<uint8_t>(std::lround(c.a * cover));
            img.pixels[static_cast<size_t>(y) * w + x] = premul(p);
        }
    return img;
}

Image quadrants(int w, int h) {
    Image img = solid(w, h, {0, 0, 0, 0});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Integer halves: with an odd size the extra column goes to the right and the extra
            // row to the bottom.
            const bool right = x >= w / 2, bottom = y >= h / 2;
            Color4B c = !bottom ? (right ? Color4B{0, 200, 0, 255} : Color4B{220, 0, 0, 255})
                                : (right ? Color4B{255, 255, 255, 255} : Color4B{0, 0, 230, 255});
            img.pixels[static_cast<size_t>(y) * w + x] = premul(c);
        }
    return img;
}

Image alphaRamp(int w, int h) {
    Image img = solid(w, h, {0, 0, 0, 0});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A single column would divide by zero, so it is made opaque. At width 16 the step is
            // exactly 17 a column.
            const auto a = static_cast<uint8_t>(w > 1 ? x * 255 / (w - 1) : 255);
            img.pixels[static_cast<size_t>(y) * w + x] = premul({255, 255, 255, a});
        }
    return img;
}

SyntheticPictures::SyntheticPictures() {
    // Process id and object address keep the folders apart when test programs run side by side or
    // two objects are alive at once.
    root_ = std::filesystem::temp_directory_path() /
            ("nursery-render-test-" + std::to_string(::getpid()) + "-" +
             std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::create_directories(root_);
    engine::assets().setRoot(root_);
    // The decoder holds this object's address and looks only at the file name, so the folder part
    // of a path plays no role. An unregistered name gives null.
    engine::assets().setImageDecoder([this](const std::filesystem::path& f) -> engine::ImagePtr {
        auto it = images_.find(f.filename().string());
        return it == images_.end() ? nullptr : it->second;
    });
}

// The decoder goes first, since it points into this object. The error_code form of remove_all
// keeps a failed clean-up from throwing out of a destructor.
SyntheticPictures::~SyntheticPictures() {
    engine::assets().setImageDecoder({});
    engine::assets().setRoot({});
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

// Adding a name again replaces the picture for later lookups, while pointers already handed out
// keep the old one alive.
void SyntheticPictures::add(const std::string& name, Image img) {
    images_[name] = std::make_shared<const Image>(std::move(img));
    std::ofstream(root_ / name).put('\0');
}

engine::ImagePtr SyntheticPictures::get(const std::string& name) const {
    auto it = images_.find(name);
    return it == images_.end() ? nullptr : it->second;
}

// Each byte of the text gets a cell, with the block in columns 1 to 4 and rows 1 to 8, so
// neighbours stay one clear margin apart. Spaces leave their cell clear. The colour is baked into
// the pixels, so whoever draws the image must not tint it again.
engine::ImagePtr BlockFont::render(const std::string&, float, const std::string& text, engine::Color3B color) {
    if (text.empty()) return nullptr;
    const int w = static_cast<int>(text.size()) * 6, h = 10;
    auto img = std::make_shared<Image>(solid(w, h, {0, 0, 0, 0}));
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != ' ')
            for (int y = 1; y < h - 1; ++y)
                for (int x = 1; x < 5; ++x)
                    img->pixels[static_cast<size_t>(y) * w + i * 6 + x] = premul({color.r, color.g, color.b, 255});
    return img;
}

// Sizes are summed first because the copy needs the whole row in place. A tile lower than the
// tallest keeps opaque black beneath it.
Image tileRow(const std::vector<Image>& tiles) {
    Image out;
    for (const Image& t : tiles) {
        out.width += t.width;
        out.height = std::max(out.height, t.height);
    }
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0xFF000000u);
    int x0 = 0;
    for (const Image& t : tiles) {
        for (int y = 0; y < t.height; ++y)
            std::copy_n(t.pixels.begin() + static_cast<std::ptrdiff_t>(y) * t.width, t.width,
                        out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * out.width + x0);
        x0 += t.width;
    }
    return out;
}

void expectGolden(const Image& got, const std::string& name) { expectGoldenIn("tests/engine/render/golden", got, name); }

// The ASSERT macros return from this function only; the calling test goes on after a failure.
void expectGoldenIn(const std::string& folder, const Image& got, const std::string& name) {
    const std::filesystem::path file = std::filesystem::path(NURSERY_SOURCE_DIR) / folder / (name + ".png");
    if (const char* regen = std::getenv("NURSERY_REGENERATE_GOLDEN"); regen && *regen && *regen != '0') {
        ASSERT_TRUE(engine::encodePng(got, file)) << "cannot write " << file;
        std::printf("regenerated %s\n", file.c_str());
        return;
    }
    engine::ImagePtr want = engine::decodePng(file);
    ASSERT_FALSE(want->empty()) << "missing golden " << file << " (NURSERY_REGENERATE_GOLDEN=1 writes it)";
    // Equal sizes are a precondition of the loop below, which indexes both pictures with one
    // counter.
    ASSERT_EQ(want->width, got.width);
    ASSERT_EQ(want->height, got.height);
    size_t misses = 0;
    int worst = 0;
    for (size_t i = 0; i < got.pixels.size(); ++i) {
        int d = 0;
        for (int sh = 0; sh < 32; sh += 8)
            d = std::max(d, std::abs(static_cast<int>((got.pixels[i] >> sh) & 255) -
                                     static_cast<int>((want->pixels[i] >> sh) & 255)));
        if (d > 4) ++misses;
        worst = std::max(worst, d);
    }
    // The half per cent in whole numbers: 256 pixels allow one miss (200 <= 256) but not two
    // (400).
    const bool ok = misses * 200 <= got.pixels.size() && worst <= 48;
    if (!ok) {
        const auto out = std::filesystem::path(NURSERY_BINARY_DIR) / "render-golden-out";
        std::filesystem::create_directories(out);
        engine::encodePng(got, out / (name + ".png"));
    }
    EXPECT_TRUE(ok) << name << ": " << misses << " of " << got.pixels.size()
                    << " pixels off by more than 4, worst " << worst;
}

}  // namespace rendertest
