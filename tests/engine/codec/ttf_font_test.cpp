// TrueType labels: text comes out tinted and premultiplied; a missing, empty or broken font file
// gives an empty picture.
#include "engine/codec/ttf_font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Renders text with a real system font and reads the returned pixels back. The fixture fills a
// scratch directory with a copy of that font, an empty file and a file of junk, then gives the
// renderer a lookup function that turns a font name into a path or into nothing. One test checks
// colour, alpha and size of good pictures; the other walks through the inputs that must give a
// picture with no pixels.
const fs::path kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class Fonts : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the running test, so tests run side by side do not wipe each other's files.
        dir_ = fs::path(NURSERY_BINARY_DIR) / "test-tmp" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "fonts");
        // The skip leaves SetUp before renderer_ exists. TearDown still runs, and resetting an
        // empty unique_ptr does nothing.
        if (!fs::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
        fs::copy_file(kDejaVu, dir_ / "fonts/arial.ttf");
        // Opening the stream is enough to create the file; nothing is written, so its length is 0.
        std::ofstream(dir_ / "fonts/empty.ttf");
        std::ofstream(dir_ / "fonts/garbage.ttf") << std::string(4096, 'x');
        renderer_ = std::make_unique<engine::TtfFontRenderer>([this](const std::string& name) {
            std::optional<fs::path> p;
            // A name holding ".." is turned down before the disk is asked, so it looks just like a
            // missing font to the renderer.
            if (name.find("..") == std::string::npos && fs::exists(dir_ / name)) p = dir_ / name;
            return p;
        });
    }
    void TearDown() override {
        // The lookup lambda holds this and reads dir_, so the renderer goes first.
        renderer_.reset();
        fs::remove_all(dir_);
    }
    fs::path dir_;
    std::unique_ptr<engine::TtfFontRenderer> renderer_;
};

}  // namespace

TEST_F(Fonts, TextIsTintedAndPremultiplied) {
    struct Case {
        engine::Color3B tint;
    } cases[] = {{engine::Color3B::white()}, {engine::Color3B::black()}, {{255, 0, 0}}, {{10, 200, 90}}};
    for (auto [tint] : cases) {
        auto img = renderer_->render("fonts/arial.ttf", 40, "Loading...", tint);
        ASSERT_FALSE(img->empty());
        EXPECT_GT(img->width, img->height);
        EXPECT_GE(img->height, 30);
        EXPECT_LE(img->height, 60);
        uint32_t maxAlpha = 0, maxRed = 0, maxGreen = 0;
        for (uint32_t p : img->pixels) {
            // Each pixel is one 32-bit word with alpha in the top byte, then red, green and blue.
            uint32_t a = p >> 24, r = p >> 16 & 0xff, g = p >> 8 & 0xff, b = p & 0xff;
            // Premultiplied channels are scaled by alpha, so none of them may exceed it.
            ASSERT_LE(r, a);
            ASSERT_LE(g, a);
            ASSERT_LE(b, a);
            maxAlpha = std::max(maxAlpha, a);
            maxRed = std::max(maxRed, r);
            maxGreen = std::max(maxGreen, g);
        }
        // The tint checks below need at least one pixel with alpha 255. For the tint {10, 200, 90}
        // such a pixel holds red 10 and green 200, and those are also the maxima.
        EXPECT_EQ(maxAlpha, 255u);
        EXPECT_EQ(maxRed, tint.r);  // a fully covered pixel shows the tint itself
        EXPECT_EQ(maxGreen, tint.g);
    }
    // A bigger size gives a bigger picture; the same font file serves both sizes.
    auto small = renderer_->render("fonts/arial.ttf", 16, "88.5", engine::Color3B::black());
    auto big = renderer_->render("fonts/arial.ttf", 48, "88.5", engine::Color3B::black());
    EXPECT_LT(small->height, big->height);
    EXPECT_LT(small->width, big->width);
}

TEST_F(Fonts, BadFontsOrTextGiveAnEmptyPicture) {
    struct Case {
        const char* font;
        float size;
        const char* text;
    } cases[] = {
        {"fonts/empty.ttf", 40, "Loading..."},   {"fonts/garbage.ttf", 40, "Loading..."},
        {"fonts/missing.ttf", 40, "Loading..."}, {"../fonts/arial.ttf", 40, "Loading..."},
        {"fonts/arial.ttf", 40, ""},             {"fonts/arial.ttf", 0, "Loading..."},
        {"fonts/arial.ttf", -3, "Loading..."},
    };
    for (const auto& c : cases) {
        auto img = renderer_->render(c.font, c.size, c.text, engine::Color3B::white());
        // Failure is an empty picture, not a null pointer; the assertion stops the test before the
        // next line would dereference null.
        ASSERT_NE(img, nullptr) << c.font;
        EXPECT_TRUE(img->empty()) << c.font << " " << c.size << " '" << c.text << "'";
    }
    // A broken font does not spoil the good one.
    EXPECT_FALSE(renderer_->render("fonts/arial.ttf", 40, "ok", engine::Color3B::white())->empty());
}
