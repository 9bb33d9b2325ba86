// The generator's pictures where they matter to play: invisible targets are fully transparent,
// shapes leave their corners clear, overlays draw only inside their box (so a face part does not
// hide the face), and every particle preset carries the keys the engine's loader reads.
#include <gtest/gtest.h>

#include "assets/generator/manifest.h"
#include "assets/generator/particles.h"
#include "assets/generator/picture.h"

namespace {

using assetpack::Row;
using assetpack::Shape;

Row picture(int w, int h, Shape shape) {
    Row r;
    r.name = "Test_Picture.png";
    r.width = w;
    r.height = h;
    r.shape = shape;
    r.colour = {200, 100, 50};
    return r;
}

int alphaAt(const assetpack::Canvas& c, int x, int y) { return c.rgba[(size_t(y) * c.width + x) * 4 + 3]; }

TEST(PlaceholderPicture, ClearPicturesAreFullyTransparentButSized) {
    const auto c = assetpack::drawPicture(picture(80, 60, Shape::Clear), nullptr);
    ASSERT_EQ(c.width, 80);
    ASSERT_EQ(c.height, 60);
    for (size_t i = 3; i < c.rgba.size(); i += 4) ASSERT_EQ(c.rgba[i], 0) << "pixel " << i / 4;
}

TEST(PlaceholderPicture, ShapesAreOpaqueInsideAndClearAtTheCorners) {
    struct Case {
        Shape shape;
        bool cornerClear;
    } cases[] = {{Shape::Round, true}, {Shape::Rounded, true}, {Shape::Rect, false}, {Shape::Full, false}};
    for (const Case& k : cases) {
        const auto c = assetpack::drawPicture(picture(120, 90, k.shape), nullptr);
        EXPECT_EQ(alphaAt(c, 60, 45), 255) << int(k.shape);
        EXPECT_EQ(alphaAt(c, 0, 0) == 0, k.cornerClear) << int(k.shape);
        EXPECT_EQ(alphaAt(c, 119, 89) == 0, k.cornerClear) << int(k.shape);
    }
}

TEST(PlaceholderPicture, RoundEdgesAreAntiAliased) {
    const auto c = assetpack::drawPicture(picture(100, 100, Shape::Round), nullptr);
    int partial = 0;
    for (size_t i = 3; i < c.rgba.size(); i += 4) partial += c.rgba[i] > 0 && c.rgba[i] < 255;
    EXPECT_GT(partial, 50);
}

TEST(PlaceholderPicture, OverlaysDrawOnlyInsideTheirBox) {
    Row r = picture(200, 400, Shape::Rect);
    r.box = {0.25f, 0.5f, 0.75f, 1.0f};  // the lower middle
    const auto c = assetpack::drawPicture(r, nullptr);
    EXPECT_EQ(alphaAt(c, 100, 100), 0) << "above the box";
    EXPECT_EQ(alphaAt(c, 20, 300), 0) << "beside the box";
    EXPECT_EQ(alphaAt(c, 100, 300), 255) << "inside the box";
}

TEST(PlaceholderPicture, TranslucentFillKeepsAVisibleOutline) {
    Row r = picture(100, 100, Shape::Rect);
    r.alpha = 100;
    const auto c = assetpack::drawPicture(r, nullptr);
    EXPECT_NEAR(alphaAt(c, 50, 50), 100, 1);
    EXPECT_EQ(alphaAt(c, 50, 0), 255);
}

TEST(PlaceholderPicture, TheSameNameAlwaysGetsTheSamePixels) {
    const auto a = assetpack::drawPicture(picture(64, 64, Shape::Rounded), nullptr);
    const auto b = assetpack::drawPicture(picture(64, 64, Shape::Rounded), nullptr);
    EXPECT_EQ(a.rgba, b.rgba);
}

TEST(ParticlePresets, EveryPresetHasTheKeysTheLoaderReads) {
    const char* keys[] = {"maxParticles", "duration", "particleLifespan", "angle", "speed", "gravityx", "gravityy",
                          "startParticleSize", "finishParticleSize", "startColorRed", "startColorAlpha",
                          "finishColorAlpha", "blendFuncSource", "blendFuncDestination", "emitterType",
                          "positionType", "sourcePositionVariancex", "sourcePositionVariancey", "textureFileName"};
    const auto names = assetpack::particlePresetNames();
    ASSERT_FALSE(names.empty());
    for (const auto& name : names) {
        const auto plist = assetpack::particlePlist(name);
        ASSERT_TRUE(plist.has_value()) << name;
        for (const char* k : keys)
            EXPECT_NE(plist->find(std::string("<key>") + k + "</key>"), std::string::npos) << name << " lacks " << k;
        EXPECT_NE(plist->find(std::string("<string>") + assetpack::kParticleTexture + "</string>"), std::string::npos);
    }
    EXPECT_FALSE(assetpack::particlePlist("no such preset").has_value());
}

TEST(ParticlePresets, EveryManifestParticleUsesAKnownPreset) {
    const auto m = assetpack::readManifest(NURSERY_SOURCE_DIR "/assets/manifest.tsv");
    ASSERT_TRUE(m.ok());
    for (const auto& row : m.rows) {
        if (row.kind != assetpack::Kind::Particle) continue;
        EXPECT_TRUE(assetpack::particlePlist(row.detail).has_value()) << row.name << ": " << row.detail;
    }
}

}  // namespace
