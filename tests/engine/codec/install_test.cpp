// The decoders behind the asset root: after installCodecs, pictures, particle files and fonts load
// by name from the root, and a name that would leave the root gets nothing even if the file exists.
#include "engine/codec/install.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/assets.h"
#include "engine/assets/font.h"
#include "engine/codec/png_decoder.h"

namespace fs = std::filesystem;

namespace {

// Each test runs against a small asset tree built on disk for it, with one picture and, where
// available, one font placed beside the root instead of in it. The pictures are squares of
// different sides, so a test can tell from the width alone which file was loaded. The fixture
// points the shared asset object at the root, drops its caches and installs the codecs before the
// body runs, then resets the font renderer and removes the tree afterwards.
engine::Image square(int side) {
    engine::Image img;
    img.width = img.height = side;
    img.pixels.assign(static_cast<size_t>(side) * side, 0xffffffffu);
    return img;
}

class InstalledCodecs : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = fs::path(NURSERY_BINARY_DIR) / "test-tmp" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The directory is named after the running test; leftovers from an aborted run go first,
        // since copy_file below fails if its target already exists.
        fs::remove_all(base_);
        root_ = base_ / "root";
        fs::create_directories(root_ / "fonts");
        ASSERT_TRUE(engine::encodePng(square(12), root_ / "Hand_Indication.png"));
        ASSERT_TRUE(engine::encodePng(square(3), root_ / "particle_dot.png"));
        ASSERT_TRUE(engine::encodePng(square(7), base_ / "outside.png"));
        std::ofstream(root_ / "Tool_Complete.plist")
            << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
               "<key>maxParticles</key><integer>30</integer>"
               "<key>particleLifespan</key><real>0.5</real>"
               "<key>textureFileName</key><string>particle_dot.png</string></dict></plist>";
        const fs::path dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        // The font copies exist only where this system font does, so the tests check for the
        // copies before they rely on them.
        if (fs::exists(dejavu)) {
            fs::copy_file(dejavu, root_ / "fonts/arial.ttf");
            fs::copy_file(dejavu, base_ / "outside.ttf");
        }
        engine::assets().setRoot(root_);
        engine::assets().clearCaches();
        engine::installCodecs();
    }
    void TearDown() override {
        engine::assets().clearCaches();
        engine::setFontRenderer(nullptr);
        fs::remove_all(base_);
    }
    fs::path base_, root_;
};

}  // namespace

TEST_F(InstalledCodecs, PicturesParticlesAndFontsLoadByName) {
    EXPECT_EQ(engine::assets().image("Hand_Indication.png")->width, 12);
    auto particle = engine::assets().particle("Tool_Complete.plist");
    ASSERT_TRUE(particle->valid);
    EXPECT_EQ(particle->maxParticles, 30);
    ASSERT_TRUE(particle->texture);
    // A width of 3 shows that the texture named inside the plist was loaded.
    EXPECT_EQ(particle->texture->width, 3);
    EXPECT_TRUE(engine::assets().image("missing.png")->empty());
    EXPECT_FALSE(engine::assets().particle("missing.plist")->valid);

    ASSERT_NE(engine::fontRenderer(), nullptr);
    // The skip stands after the picture and particle checks, so those still run without the font.
    if (!fs::exists(root_ / "fonts/arial.ttf")) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    EXPECT_FALSE(engine::fontRenderer()->render("fonts/arial.ttf", 40, "Loading...", {255, 255, 255})->empty());
}

TEST_F(InstalledCodecs, NamesLeavingTheRootAreRefused) {
    // The second name passes through fonts, which exists, so it does lead to base_/outside.png on
    // disk.
    const char* escapes[] = {"../outside.png", "fonts/../../outside.png", "/etc/passwd"};
    for (const char* name : escapes) {
        EXPECT_FALSE(engine::assets().resolve(name)) << name;
        EXPECT_TRUE(engine::assets().image(name)->empty()) << name;
    }
    EXPECT_TRUE(engine::assets().resolve("Hand_Indication.png"));
    if (fs::exists(base_ / "outside.ttf")) {
        EXPECT_TRUE(engine::fontRenderer()->render("../outside.ttf", 40, "x", {255, 255, 255})->empty());
    }
}
