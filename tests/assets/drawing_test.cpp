// The generator's pictures where they matter to play: invisible targets are fully transparent,
// shapes leave their corners clear, overlays draw only inside their box (so a face part does not
// hide the face), glyphs drawn from the colour-emoji font change colour but never opacity, and every particle preset carries the keys the engine's loader reads.
#include <gtest/gtest.h>

#include <cstring>

#include "assets/generator/manifest.h"
#include "assets/generator/particles.h"
#include "assets/generator/picture.h"

namespace {

using assetpack::Row;
using assetpack::Shape;

// Small pictures are drawn in memory and their RGBA bytes checked directly. Most cases start from
// the Row built here, change a few fields, pass it to drawPicture and probe opacity with alphaAt.
// The glyph cases draw one Row twice, with the emoji font and without it, so a difference between
// the two comes from the glyphs alone. The particle cases at the end search generated plist text
// instead of pixels. Two cases also read the committed manifest from the source directory, to
// check that what it names can be drawn or generated.
Row picture(int w, int h, Shape shape) {
    Row r;
    r.name = "Test_Picture.png";
    r.width = w;
    r.height = h;
    r.shape = shape;
    r.colour = {200, 100, 50};
    return r;
}

// Pixels are stored row by row, four bytes each with opacity last. On a 120 x 90 canvas, pixel
// (119, 89) has its alpha at (89 * 120 + 119) * 4 + 3 = 43199, the very last byte. Nothing checks
// the range, so x and y must lie inside the canvas.
int alphaAt(const assetpack::Canvas& c, int x, int y) { return c.rgba[(size_t(y) * c.width + x) * 4 + 3]; }

TEST(PlaceholderPicture, ClearPicturesAreFullyTransparentButSized) {
    const auto c = assetpack::drawPicture(picture(80, 60, Shape::Clear), nullptr);
    ASSERT_EQ(c.width, 80);
    ASSERT_EQ(c.height, 60);
    // Starts at the first alpha byte and steps a whole pixel; the colour bytes are left unchecked,
    // since opacity alone decides what is seen.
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
        // Comparing two booleans tests both directions: Round must have exactly 0 here, while Rect
        // passes with any opacity above 0.
        EXPECT_EQ(alphaAt(c, 0, 0) == 0, k.cornerClear) << int(k.shape);
        EXPECT_EQ(alphaAt(c, 119, 89) == 0, k.cornerClear) << int(k.shape);
    }
}

TEST(PlaceholderPicture, RoundEdgesAreAntiAliased) {
    const auto c = assetpack::drawPicture(picture(100, 100, Shape::Round), nullptr);
    int partial = 0;
    // Each comparison adds 0 or 1. A hard-edged shape would have only 0 and 255 and count nothing.
    for (size_t i = 3; i < c.rgba.size(); i += 4) partial += c.rgba[i] > 0 && c.rgba[i] < 255;
    EXPECT_GT(partial, 50);
}

TEST(PlaceholderPicture, OverlaysDrawOnlyInsideTheirBox) {
    Row r = picture(200, 400, Shape::Rect);
    // The fractions are left, top, right and bottom, so on 200 x 400 the box covers x from 50 to
    // 150 and y from 200 to 400.
    r.box = {0.25f, 0.5f, 0.75f, 1.0f};  // the lower middle
    const auto c = assetpack::drawPicture(r, nullptr);
    // Each outside probe misses in one direction only: this one has an x within the box, the next
    // a y within it, so clipping on one axis alone would fail.
    EXPECT_EQ(alphaAt(c, 100, 100), 0) << "above the box";
    EXPECT_EQ(alphaAt(c, 20, 300), 0) << "beside the box";
    EXPECT_EQ(alphaAt(c, 100, 300), 255) << "inside the box";
}

TEST(PlaceholderPicture, TranslucentFillKeepsAVisibleOutline) {
    Row r = picture(100, 100, Shape::Rect);
    r.alpha = 100;
    const auto c = assetpack::drawPicture(r, nullptr);
    // The fill takes the row's alpha, give or take one step of rounding, while the outline on the
    // top row of pixels stays fully opaque.
    EXPECT_NEAR(alphaAt(c, 50, 50), 100, 1);
    EXPECT_EQ(alphaAt(c, 50, 0), 255);
}

TEST(PlaceholderPicture, TheSameNameAlwaysGetsTheSamePixels) {
    const auto a = assetpack::drawPicture(picture(64, 64, Shape::Rounded), nullptr);
    // Built and drawn afresh, so a random seed, a clock or state left over from the first drawing
    // would show as a difference.
    const auto b = assetpack::drawPicture(picture(64, 64, Shape::Rounded), nullptr);
    EXPECT_EQ(a.rgba, b.rgba);
}

// --- pictures drawn from the colour-emoji font

class GlyphPicture : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so a machine without the font
        // reports these cases as skipped, not failed.
        if (!emoji_.ok()) GTEST_SKIP() << NURSERY_EMOJI_FONT << " missing (fonts-noto-color-emoji)";
    }
    static Row duck(Shape shape) {
        Row r = picture(160, 120, shape);
        r.label = true;
        // An empty string means the recipe was read. EXPECT is needed here because gtest's ASSERT
        // macros cannot be used in a function that returns a value.
        EXPECT_EQ(assetpack::parseGlyphRecipe("🦆", r.glyphs), "");
        return r;
    }
    // Opened when the fixture is constructed, before SetUp asks whether it is usable, and again
    // for each test.
    assetpack::EmojiFont emoji_{NURSERY_EMOJI_FONT};
};

// A picture with a glyph is not the plain shape, yet every pixel keeps the plain shape's opacity:
// whatever reads a picture's alpha (hit tests, the x-ray lens) sees the same picture.
TEST_F(GlyphPicture, DrawsTheGlyphOverTheShapeKeepingItsOpacity) {
    for (Shape shape : {Shape::Round, Shape::Rounded, Shape::Rect, Shape::Full}) {
        const Row r = duck(shape);
        // The row still holds its glyph; the null font is what leaves it undrawn and makes this
        // the baseline.
        const auto plain = assetpack::drawPicture(r, nullptr, nullptr);
        const auto drawn = assetpack::drawPicture(r, nullptr, &emoji_);
        ASSERT_EQ(drawn.width, plain.width);
        ASSERT_EQ(drawn.height, plain.height);
        size_t changed = 0;
        for (size_t i = 0; i < plain.rgba.size(); i += 4) {
            ASSERT_EQ(drawn.rgba[i + 3], plain.rgba[i + 3]) << "opacity of pixel " << i / 4 << ", shape " << int(shape);
            changed += drawn.rgba[i] != plain.rgba[i] || drawn.rgba[i + 1] != plain.rgba[i + 1] ||
                       drawn.rgba[i + 2] != plain.rgba[i + 2];
        }
        // The duck covers a good part of the middle, not a stray pixel or two.
        EXPECT_GT(changed, plain.rgba.size() / 4 / 10) << int(shape);
    }
}

TEST_F(GlyphPicture, StaysInsideTheBoxAndKeepsTranslucency) {
    Row r = duck(Shape::Rect);
    r.width = 200;
    r.height = 400;
    r.box = {0.25f, 0.5f, 0.75f, 1.0f};
    r.alpha = 120;
    ASSERT_EQ(assetpack::parseGlyphRecipe("🦆@0.5,0.5,2", r.glyphs), "") << "drawn far larger than the box";
    const auto plain = assetpack::drawPicture(r, nullptr, nullptr);
    const auto drawn = assetpack::drawPicture(r, nullptr, &emoji_);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const size_t i = (size_t(y) * r.width + x) * 4;
            // The same box in pixels: 0.25 * 200 = 50, 0.75 * 200 = 150 and 0.5 * 400 = 200. The
            // bottom needs no test because the box ends at the picture's edge.
            const bool inBox = x >= 50 && x < 150 && y >= 200;
            if (!inBox) {
                ASSERT_EQ(std::memcmp(&drawn.rgba[i], &plain.rgba[i], 4), 0) << x << "," << y;
            }
            ASSERT_EQ(drawn.rgba[i + 3], plain.rgba[i + 3]);
        }
    EXPECT_NEAR(alphaAt(drawn, 100, 300), 120, 1);
}

TEST_F(GlyphPicture, FaceMarksAndBodiesDrawSomethingEach) {
    for (const char* mark : {"body", "head", "eyes", "pupils", "lids", "brows", "smile", "happy", "hurt", "refuse", "tiles"}) {
        Row r = picture(160, 80, Shape::Round);
        ASSERT_EQ(assetpack::parseGlyphRecipe(std::string("~") + mark, r.glyphs), "") << mark;
        // Any differing byte is enough: this shows that the mark draws something, not that it
        // looks right.
        EXPECT_NE(assetpack::drawPicture(r, nullptr, &emoji_).rgba, assetpack::drawPicture(r, nullptr, nullptr).rgba)
            << mark;
    }
    // The expressions the lips swap between are four different drawings.
    std::vector<std::vector<uint8_t>> mouths;
    for (const char* mark : {"~smile", "~happy", "~hurt", "~refuse"}) {
        Row r = picture(90, 45, Shape::Round);
        ASSERT_EQ(assetpack::parseGlyphRecipe(mark, r.glyphs), "");
        mouths.push_back(assetpack::drawPicture(r, nullptr, &emoji_).rgba);
    }
    // Starting b after a compares each pair once, six comparisons for the four mouths.
    for (size_t a = 0; a < mouths.size(); ++a)
        for (size_t b = a + 1; b < mouths.size(); ++b) EXPECT_NE(mouths[a], mouths[b]) << a << " vs " << b;
}

// Every glyph the manifest names is in the font: none is left out of a picture silently.
TEST_F(GlyphPicture, EveryManifestGlyphIsInTheFont) {
    const auto m = assetpack::readManifest(NURSERY_SOURCE_DIR "/assets/manifest.tsv");
    ASSERT_TRUE(m.ok());
    size_t glyphs = 0;
    for (const auto& row : m.rows)
        for (const auto& item : row.glyphs)
            for (char32_t cp : item.text) {
                ++glyphs;
                EXPECT_TRUE(emoji_.has(cp)) << row.name << ": U+" << std::hex << std::uppercase << uint32_t(cp);
            }
    // Without this the test would pass having checked nothing.
    EXPECT_GT(glyphs, 0u) << "the manifest draws no glyph at all";
}

TEST(GlyphPictureFallback, WithoutTheFontThePictureIsTheNamedShape) {
    assetpack::EmojiFont none("/nonexistent/emoji.ttf");
    EXPECT_FALSE(none.ok());
    Row r = picture(120, 90, Shape::Rounded);
    ASSERT_EQ(assetpack::parseGlyphRecipe("🦆", r.glyphs), "");
    // A font object that failed to open must act like a null pointer, so a caller may hand it over
    // without asking ok() first.
    EXPECT_EQ(assetpack::drawPicture(r, nullptr, &none).rgba, assetpack::drawPicture(r, nullptr, nullptr).rgba);
}

TEST(ParticlePresets, EveryPresetHasTheKeysTheLoaderReads) {
    const char* keys[] = {"maxParticles", "duration", "particleLifespan", "angle", "speed", "gravityx", "gravityy",
                          "startParticleSize", "finishParticleSize", "startColorRed", "startColorAlpha",
                          "finishColorAlpha", "blendFuncSource", "blendFuncDestination", "emitterType",
                          "positionType", "sourcePositionVariancex", "sourcePositionVariancey", "textureFileName"};
    const auto names = assetpack::particlePresetNames();
    // An empty list would let the loop below pass without looking at a preset.
    ASSERT_FALSE(names.empty());
    for (const auto& name : names) {
        const auto plist = assetpack::particlePlist(name);
        ASSERT_TRUE(plist.has_value()) << name;
        for (const char* k : keys)
            EXPECT_NE(plist->find(std::string("<key>") + k + "</key>"), std::string::npos) << name << " lacks " << k;
        EXPECT_NE(plist->find(std::string("<string>") + assetpack::kParticleTexture + "</string>"), std::string::npos);
    }
    // An unknown name gives no plist at all, not a default one; the manifest check below depends
    // on that.
    EXPECT_FALSE(assetpack::particlePlist("no such preset").has_value());
}

TEST(ParticlePresets, EveryManifestParticleUsesAKnownPreset) {
    const auto m = assetpack::readManifest(NURSERY_SOURCE_DIR "/assets/manifest.tsv");
    ASSERT_TRUE(m.ok());
    for (const auto& row : m.rows) {
        if (row.kind != assetpack::Kind::Particle) continue;
        // For a particle row the detail column holds the preset's name.
        EXPECT_TRUE(assetpack::particlePlist(row.detail).has_value()) << row.name << ": " << row.detail;
    }
}

}  // namespace
