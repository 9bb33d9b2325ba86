// Pixel-exact checks of the renderer: tint and opacity arithmetic, drawing order, culling of parked
// and degenerate pictures, exact placement, the erasing blend, stencils, particles, bars, the
// exact-fit frame, scroll view clipping, host overlays and the picture cache.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/director/director.h"
#include "engine/render/compositor.h"
#include "engine/render/renderer.h"
#include "engine/scene/effects.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "engine/scene/widgets.h"
#include "tests/engine/render/render_support.h"

using namespace engine;
using rendertest::premul;
using rendertest::unpremulAt;

namespace {

// All opaque, so premul() keeps their channels unchanged and tests can compare pixels exactly.
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kGray{128, 128, 128, 255};

// Takes straight colours. The tolerance has to absorb both the rounding of the blend and that of
// unpremulAt().
void expectNear(Color4B got, Color4B want, int tol, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, tol) << what;
    EXPECT_NEAR(got.g, want.g, tol) << what;
    EXPECT_NEAR(got.b, want.b, tol) << what;
    EXPECT_NEAR(got.a, want.a, tol) << what;
}

// Shared ground for the tests that need pictures or a director. SetUp gives each test a fresh
// director and the stock pictures; TearDown resets the director while the picture source is still
// in place, so scenes are let go before the decoder and its folder.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetDirector();
        // A picture has to be registered before a sprite names it, because the decoder answers
        // null for an unknown name. Tests with pictures of their own add them first as well.
        pics.add("white8.png", rendertest::solid(8, 8, kWhite));
        pics.add("red8.png", rendertest::solid(8, 8, kRed));
        pics.add("green8.png", rendertest::solid(8, 8, kGreen));
        pics.add("blue8.png", rendertest::solid(8, 8, kBlue));
        pics.add("green16x8.png", rendertest::solid(16, 8, kGreen));
        pics.add("quad8x6.png", rendertest::quadrants(8, 6));
        pics.add("ramp16x8.png", rendertest::alphaRamp(16, 8));
        pics.add("disc8.png", rendertest::disc(8, 8, kWhite));
        pics.add("wide32x8.png", rendertest::solid(32, 8, kRed));
    }
    void TearDown() override { resetDirector(); }

    static Image canvas(int w, int h, Color4B bg) { return rendertest::solid(w, h, bg); }
    // The parent owns the sprite, so the returned pointer is good only while the parent keeps it.
    // The position is that of the picture's centre unless the test changes the anchor: a 16 x 8
    // picture put at (8, 4) fills a 16 x 8 canvas.
    Sprite* put(Node* parent, const std::string& pic, float x, float y, int z = 0) {
        auto s = Sprite::create(pic);
        s->setPosition(x, y);
        return parent->addChild(std::move(s), z);
    }

    // Declared before the renderer and therefore destroyed after it, so the pictures outlast
    // whatever the renderer keeps of them.
    rendertest::SyntheticPictures pics;
    Renderer renderer;
};

// Worked for orange at opacity 128 over white: the background keeps 127/255 of itself, which is
// 127 in each channel. The picture adds 128 red, 64 green (128 x 128 / 255) and no blue, giving
// 255, 191, 127.
TEST_F(RenderTest, TintMultipliesEachChannelAndOpacityScalesTheWhole) {
    struct Case {
        const char* name;
        Color3B tint;
        int opacity;
        Color4B bg, want;
    } cases[] = {
        {"plain", Color3B::white(), 255, kBlack, kWhite},
        {"half opacity over black", Color3B::white(), 128, kBlack, {128, 128, 128, 255}},
        {"orange tint", {255, 128, 0}, 255, kWhite, {255, 128, 0, 255}},
        // A single OVER through a colour mask would leave white here: it attenuates the
        // background per channel by the tinted alpha instead of by the picture's alpha.
        {"orange tint, half opacity, over white", {255, 128, 0}, 128, kWhite, {255, 191, 127, 255}},
        {"orange tint, half opacity, over black", {255, 128, 0}, 128, kBlack, {128, 64, 0, 255}},
    };
    for (const Case& c : cases)
        for (float rotation : {0.0f, 90.0f}) {  // the integer path and the filtered path
            Node root;
            Sprite* s = put(&root, "white8.png", 8, 8);
            s->setColor(c.tint);
            s->setOpacity(c.opacity);
            // The picture is square and turns about its centre, so a quarter turn covers the same
            // pixels and both paths must give the same colour.
            s->setRotation(rotation);
            Image img = canvas(16, 16, c.bg);
            renderer.renderNode(img, &root);
            expectNear(unpremulAt(img, 8, 8), c.want, 1, std::string(c.name) + " rot " + std::to_string(rotation));
            // One renderer serves every pass of the loop, so a count of 1 each time also shows
            // that the statistics start over with each renderNode().
            EXPECT_EQ(renderer.stats().drawn, 1);
        }
}

// Both pictures cover the whole canvas, so one pixel tells which came last. Global order is
// compared first, then local z, then the order of addition: with global order 1 and z 0, the first
// picture beats a later one with z 5 and global order 0.
TEST_F(RenderTest, LaterSiblingsHigherZAndGlobalOrderDrawOnTop) {
    struct Case {
        const char* name;
        int zA;
        float gzA;
        int zB;
        float gzB;
        bool aOnTop;
    } cases[] = {
        {"same z: order of addition", 0, 0, 0, 0, false},
        {"higher local z wins", 1, 0, 0, 0, true},
        {"negative z below a later sibling", -1, 0, 0, 0, false},
        {"global order beats local z", 0, 1, 5, 0, true},
        {"lower global order goes under", 0, 0, 0, -1, true},
    };
    for (const Case& c : cases) {
        Node root;
        Sprite* a = put(&root, "red8.png", 4, 4, c.zA);
        a->setGlobalZOrder(c.gzA);
        Sprite* b = put(&root, "blue8.png", 4, 4, c.zB);
        b->setGlobalZOrder(c.gzB);
        Image img = canvas(8, 8, kBlack);
        renderer.renderNode(img, &root);
        EXPECT_EQ(img.at(4, 4), premul(c.aOnTop ? kRed : kBlue)) << c.name;
    }
}

TEST_F(RenderTest, NegativeChildrenGoUnderTheirParentAndHiddenNodesHideTheirSubtree) {
    Node root;
    Sprite* parent = put(&root, "red8.png", 4, 4);
    Sprite* under = put(parent, "blue8.png", 4, 4, -1);
    Image img = canvas(8, 8, kBlack);
    renderer.renderNode(img, &root);
    EXPECT_EQ(img.at(4, 4), premul(kRed));

    // Changing z on a child that is already attached must reorder it for the next draw, without
    // adding it again.
    under->setLocalZOrder(1);
    renderer.renderNode(img, &root);
    EXPECT_EQ(img.at(4, 4), premul(kBlue));

    under->setLocalZOrder(-1);
    parent->setVisible(false);
    // renderNode() draws onto whatever the image holds, so without a fresh canvas the blue of the
    // previous draw would pass for a visible child.
    img = canvas(8, 8, kBlack);
    renderer.renderNode(img, &root);
    EXPECT_EQ(img.at(4, 4), premul(kBlack)) << "a hidden parent hides its negative children too";
    EXPECT_EQ(renderer.stats().drawn, 0);
}

// Positions such as 100000000 lie far beyond the 16.16 fixed-point range pixman works in, which
// ends below 32768, so these pictures have to be dropped before any such conversion. The NaN row
// matters because every ordered comparison with NaN is false: a test for "outside" alone would let
// it through.
TEST_F(RenderTest, ParkedAndDegeneratePicturesDrawNothingAndNeverOverflow) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Vec2 pos;
        float scale, rotation;
        bool offScreen;
    } cases[] = {
        {"hint parking point", {10000, 10000}, 1, 0, true},
        {"scene parking point", {100000000, 100000000}, 1, 0, true},
        {"scene parking point, turned and grown", {100000000, 100000000}, 40, 33, true},
        {"far left", {-100000000, 8}, 1, 0, true},
        {"not a number", {nan, 8}, 1, 0, true},
        {"shrunk below a pixel", {8, 8}, 1e-7f, 10, false},
        {"scale zero", {8, 8}, 0, 0, false},
    };
    for (const Case& c : cases) {
        Node root;
        Sprite* s = put(&root, "red8.png", c.pos.x, c.pos.y);
        s->setScale(c.scale);
        s->setRotation(c.rotation);
        // The whole canvas is compared with this copy, so a single stray pixel anywhere fails the
        // case.
        const Image before = canvas(16, 16, kBlack);
        Image img = before;
        renderer.renderNode(img, &root);
        EXPECT_EQ(img.pixels, before.pixels) << c.name;
        EXPECT_EQ(renderer.stats().drawn, 0) << c.name;
        // Only the off-screen rows must be counted as culled. For the on-screen ones that shrink
        // to nothing it is enough that nothing is drawn.
        if (c.offScreen) {
            EXPECT_EQ(renderer.stats().culled, 1) << c.name;
        }
    }
}

// At this scale the 8-pixel picture is 8,000,000 pixels wide around (8, 8). Such a size must not
// be mistaken for an off-screen or broken picture: opposite corners of the target both have to be
// covered.
TEST_F(RenderTest, HugeScaleOnScreenCoversTheTarget) {
    Node root;
    put(&root, "red8.png", 8, 8)->setScale(1e6f);
    Image img = canvas(16, 16, kBlack);
    renderer.renderNode(img, &root);
    EXPECT_EQ(img.at(0, 0), premul(kRed));
    EXPECT_EQ(img.at(15, 15), premul(kRed));
}

// The four differently coloured quadrants make each of the four flip combinations look different,
// and every one of the 48 pixels is compared exactly, so a shift by one pixel or any filtering
// shows up.
TEST_F(RenderTest, UnscaledPicturesLandOnExactPixelsWithFlips) {
    const Image& q = *pics.get("quad8x6.png");
    for (bool flipX : {false, true})
        for (bool flipY : {false, true}) {
            Node root;
            Sprite* s = put(&root, "quad8x6.png", 3, 5);
            s->setAnchorPoint({0, 0});
            s->setFlippedX(flipX);
            s->setFlippedY(flipY);
            Image img = canvas(16, 16, kBlack);
            renderer.renderNode(img, &root);
            // Lower-left corner at (3, 5), y up: the picture's top row is target row 16 - 5 - 6.
            for (int v = 0; v < 6; ++v)
                for (int u = 0; u < 8; ++u) {
                    // A flip mirrors the source and leaves the place alone: with flipX, target
                    // column 0 of the picture reads source column 7.
                    const int su = flipX ? 7 - u : u, sv = flipY ? 5 - v : v;
                    ASSERT_EQ(img.at(3 + u, 5 + v), q.at(su, sv)) << "flip " << flipX << flipY << " at " << u << "," << v;
                }
            // Columns 2 and 11 are the direct neighbours of the picture's columns 3 to 10.
            EXPECT_EQ(img.at(2, 5), premul(kBlack));
            EXPECT_EQ(img.at(11, 5), premul(kBlack));
        }
}

// The brushes add no colour of their own and scale what is in the texture by one minus their
// alpha. At opacity 128 that leaves 127 of 255, and since premultiplied red falls along with
// alpha, the straight colour is still full red.
TEST_F(RenderTest, EraseBrushClearsARenderTextureWhereItIsOpaque) {
    Renderer::installRenderTexturePainter();
    auto rt = RenderTexture::create(32, 32);
    rt->begin();
    rt->clear(1, 0, 0, 1);
    auto brush = Sprite::create("disc8.png");
    // The blend factors sit on the sprite itself and have to be set before drawNode() puts it into
    // the texture.
    brush->blendSrc = 0;
    brush->blendDst = 0x303;
    brush->setPosition(16, 16);
    rt->drawNode(brush.get());
    auto soft = Sprite::create("disc8.png");
    soft->blendSrc = 0;
    soft->blendDst = 0x303;
    soft->setOpacity(128);
    soft->setPosition(4, 28);  // texture space: y up, so near the top-left corner
    rt->drawNode(soft.get());
    rt->end();

    const Image& t = rt->image();
    EXPECT_EQ(t.at(16, 16) >> 24, 0u) << "opaque brush erases";
    EXPECT_EQ(t.at(0, 31), premul(kRed)) << "outside the brush stays";
    EXPECT_NEAR(static_cast<int>(t.at(4, 4) >> 24), 127, 1) << "half-opaque brush halves the alpha";
    expectNear(unpremulAt(t, 4, 4), {255, 0, 0, 127}, 2, "colour stays red");

    // The texture shows as a sprite: the erased hole lets the background through.
    Node root;
    // Ownership moves to the root here and rt is empty afterwards, so the texture is reached
    // through the returned pointer.
    RenderTexture* shown = root.addChild(std::move(rt));
    shown->setPosition(16, 16);
    Image img = canvas(32, 32, kGreen);
    renderer.renderNode(img, &root);
    EXPECT_EQ(img.at(16, 16), premul(kGreen));
    EXPECT_EQ(img.at(0, 31), premul(kRed));
}

// Column 2 has alpha 34 (0.13) and column 13 has 221 (0.87), one on each side of 0.5; column 1 has
// 17 (0.07), just over 0.05. A threshold of 1 turns the comparison off, and then any alpha above
// zero lets the content through.
TEST_F(RenderTest, StencilAlphaThresholdAndInversion) {
    // Stencil alpha rises from 0 (x = 0) to 255 (x = 15): alpha at column x is x * 17.
    struct Case {
        const char* name;
        bool inverted;
        float threshold;
        int x;
        bool shown;
    } cases[] = {
        {"below threshold", false, 0.5f, 2, false},   {"above threshold", false, 0.5f, 13, true},
        {"inverted, below", true, 0.5f, 2, true},     {"inverted, above", true, 0.5f, 13, false},
        {"no alpha test: faint counts", false, 1, 1, true}, {"no alpha test: clear does not", false, 1, 0, false},
        {"low threshold 0.05", false, 0.05f, 1, true}, {"inverted low threshold", true, 0.05f, 0, true},
    };
    for (const Case& c : cases) {
        Node root;
        auto clip = ClippingNode::create();
        auto st = Sprite::create("ramp16x8.png");
        st->setPosition(8, 4);
        clip->setStencil(std::move(st));
        clip->setInverted(c.inverted);
        clip->setAlphaThreshold(c.threshold);
        put(clip.get(), "green16x8.png", 8, 4);
        root.addChild(std::move(clip));
        Image img = canvas(16, 8, kBlack);
        renderer.renderNode(img, &root);
        // Compared exactly: the stencil decides yes or no, and content behind a faint stencil
        // pixel comes out at full strength instead of being faded by it.
        EXPECT_EQ(img.at(c.x, 4), premul(c.shown ? kGreen : kBlack)) << c.name;
    }
}

// Two nested clips: the inner one cuts the lens out of the character, the outer one cuts
// everything to the character's outline. The body is a disc of radius 12 around (16, 16) and the
// lens one of radius 4, so (16, 8) lies between the two and shows red.
TEST_F(RenderTest, XrayWindowShowsTheCharacterOutsideTheLensAndInsideItsOutline) {
    pics.add("body.png", rendertest::disc(24, 24, kRed));
    Node root;
    auto outer = ClippingNode::create();
    outer->setAlphaThreshold(0.05f);
    auto inner = ClippingNode::create();
    // Inverted, so the character is drawn where the lens is not.
    inner->setInverted(true);
    inner->setAlphaThreshold(0.05f);
    auto character = Layer::create();
    put(character.get(), "body.png", 16, 16);
    auto lens = Node::create();
    put(lens.get(), "disc8.png", 16, 16, 5);
    inner->setStencil(std::move(lens));
    // The pointer stays good after the moves below, since they pass on ownership of the nodes
    // without relocating them. The outer clip borrows the body as its stencil while the inner clip
    // owns it.
    Layer* body = inner->addChild(std::move(character));
    outer->setStencilRef(body);  // the character is stencil and content at once
    outer->addChild(std::move(inner));
    // Film behind the body, also clipped by the outer stencil: shows only inside the outline.
    Sprite* film = put(outer.get(), "blue8.png", 4, 16, -1);
    // Doubled, the film spans columns -4 to 11. That takes in (1, 16), outside the outline, and
    // (6, 16), where the body covers it, but not the lens at (16, 16), which therefore shows the
    // bare canvas.
    film->setScale(2);
    root.addChild(std::move(outer));

    Image img = canvas(32, 32, kBlack);
    renderer.renderNode(img, &root);
    EXPECT_EQ(img.at(16, 16), premul(kBlack)) << "under the lens";
    EXPECT_EQ(img.at(16, 8), premul(kRed)) << "character outside the lens";
    EXPECT_EQ(img.at(1, 16), premul(kBlack)) << "film outside the outline";
    EXPECT_EQ(img.at(6, 16), premul(kRed)) << "body over the film inside the outline";
}

// Over gray 128 the additive red saturates its own channel at 255 and leaves green and blue at
// 128; the normal blend of an opaque particle replaces the gray altogether.
TEST_F(RenderTest, ParticlesBlendAdditivelyOrNormallyAsConfigured) {
    struct Case {
        const char* name;
        BlendFunc blend;
        Color4B want;
    } cases[] = {
        {"additive", BlendFunc::additive(), {255, 128, 128, 255}},
        {"normal", BlendFunc::alphaPremultiplied(), {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        // Drops the scene of the previous case together with its particle system.
        resetDirector();
        auto cfg = std::make_shared<ParticleConfig>();
        cfg->valid = true;
        cfg->maxParticles = 1;
        cfg->life = 0.5f;  // one particle born after half a second, alive for half a second
        cfg->startSize = cfg->endSize = 10;
        cfg->startColor = cfg->endColor = Color4F{1, 0, 0, 1};
        cfg->blend = c.blend;
        cfg->texture = pics.get("white8.png");
        auto scene = Scene::create();
        Scene* sc = scene.get();
        // The scene has to be running, because the particles age through director().advance().
        director().runWithScene(std::move(scene));
        auto ps = std::make_unique<ParticleSystem>(cfg, "test.plist");
        ps->setPosition(16, 16);
        sc->addChild(std::move(ps));
        // Forty steps make two thirds of a second: past the birth at 0.5 s and before the end of
        // that particle at 1.0 s.
        for (int i = 0; i < 40; ++i) director().advance(1.0 / 60);
        Image img = canvas(32, 32, kGray);
        renderer.renderNode(img, sc);
        expectNear(unpremulAt(img, 16, 16), c.want, 1, c.name);
        // The particle is 10 pixels wide around (16, 16), so this corner must keep the background.
        EXPECT_EQ(img.at(2, 2), premul(kGray)) << c.name;
    }
}

// The rate picks the axis along which the bar grows and the midpoint the side it grows from. A
// quarter from the right shows 4 of 16 columns, 12 to 15; half upward from the bottom shows target
// rows 4 to 7, as rows count downward.
TEST_F(RenderTest, ProgressBarShowsOnlyItsVisiblePart) {
    struct Case {
        const char* name;
        Vec2 midpoint, rate;
        float percent;
        Vec2 inside, outside;  // target pixels
    } cases[] = {
        {"from the left, half", {0, 1}, {1, 0}, 50, {3, 4}, {12, 4}},
        {"from the right, quarter", {1, 0}, {1, 0}, 25, {14, 4}, {10, 4}},
        {"upward from the bottom, half", {1, 0}, {0, 1}, 50, {8, 6}, {8, 1}},
    };
    for (const Case& c : cases) {
        Node root;
        auto bar = ProgressTimer::create("green16x8.png");
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percent);
        bar->setPosition(8, 4);
        root.addChild(std::move(bar));
        Image img = canvas(16, 8, kBlack);
        renderer.renderNode(img, &root);
        EXPECT_EQ(img.at(int(c.inside.x), int(c.inside.y)), premul(kGreen)) << c.name;
        EXPECT_EQ(img.at(int(c.outside.x), int(c.outside.y)), premul(kBlack)) << c.name;
    }
}

// The design space is 768 x 1024 with y up, and each axis is scaled on its own. In the 1080 x 1920
// frame the factors are 1.406 and 1.875, so the dot at (382, 857) must be centred near (537, 313)
// counted from the top left.
TEST_F(RenderTest, ExactFitStretchesTheDesignSpaceOverAnyFrame) {
    pics.add("dot.png", rendertest::solid(4, 4, kRed));
    for (Size frame : {Size(768, 1024), Size(1536, 2048), Size(1080, 1920)}) {
        resetDirector();
        director().setFrameSize(frame);
        auto scene = Scene::create();
        put(scene.get(), "dot.png", 382, 857);
        director().runWithScene(std::move(scene));
        // Left empty on purpose of the check below: renderFrame() has to give the image the size
        // of the frame.
        Image img;
        renderer.renderFrame(img);
        ASSERT_EQ(img.width, int(frame.width));
        ASSERT_EQ(img.height, int(frame.height));
        // The dot's place is measured as the mean of the centres of all reddish pixels. Its edges
        // soften alike on both sides, so the mean stays put whichever way the scaling rounds.
        double sx = 0, sy = 0, n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (((img.at(x, y) >> 16) & 255) > 128) sx += x + 0.5, sy += y + 0.5, ++n;
        // Guards the divisions below when no red pixel was found.
        ASSERT_GT(n, 0);
        EXPECT_NEAR(sx / n / frame.width, 382.0 / 768, 1e-3) << frame.width;
        EXPECT_NEAR(sy / n / frame.height, 1 - 857.0 / 1024, 1e-3) << frame.width;
        EXPECT_EQ(img.at(0, 0), premul(kBlack));
    }
}

// The view covers columns 4 to 11 and rows 4 to 11 of the canvas. The strip starts at its left
// edge and is 32 wide, so without clipping it would also fill column 13.
TEST_F(RenderTest, ScrollViewShowsItsStripOnlyInsideItsView) {
    Node root;
    auto view = ScrollView::create();
    view->setContentSize(Size(8, 8));
    view->setPosition(4, 4);
    view->setInnerContainerSize(Size(32, 8));
    // Goes into the inner container, not into the view itself, since the container holds what
    // scrolls.
    Sprite* strip = put(view->container(), "wide32x8.png", 0, 0);
    strip->setAnchorPoint({0, 0});
    root.addChild(std::move(view));
    Image img = canvas(16, 16, kBlack);
    renderer.renderNode(img, &root);
    EXPECT_EQ(img.at(6, 6), premul(kRed));
    EXPECT_EQ(img.at(13, 8), premul(kBlack)) << "strip beyond the view is cut";
    EXPECT_EQ(img.at(2, 8), premul(kBlack));
}

// The font renderer returns pixels already in the label's colour. Tinting them again would turn
// the 128 channels into 64.
TEST_F(RenderTest, LabelsCompositeTheirRenderedTextWithOpacityOnly) {
    setFontRenderer(std::make_unique<rendertest::BlockFont>());
    Node root;
    auto label = Label::create("A", "fonts/arial.ttf", 10);
    label->setColor({128, 128, 255});
    label->setOpacity(255);
    label->setPosition(3, 5);
    root.addChild(std::move(label));
    Image img = canvas(6, 10, kBlack);
    renderer.renderNode(img, &root);
    // The font renderer is global, so it is taken out again before the checks and does not carry
    // over into later tests.
    setFontRenderer(nullptr);
    EXPECT_EQ(img.at(2, 5), premul({128, 128, 255, 255})) << "the colour is applied once";
}

// Coordinates here are pixels of the frame with y down, free of the design space. The filled
// square takes pixels 2 to 5, the stroked one has its border on 8 and 13, and the dot, doubled,
// takes columns 0 to 3 and rows 12 to 15.
TEST_F(RenderTest, HostOverlaysDrawInFramePixels) {
    Image frame = canvas(16, 16, kBlack);
    Renderer::fillRect(frame, 2, 2, 4, 4, {255, 255, 255, 128});
    expectNear(unpremulAt(frame, 3, 3), {128, 128, 128, 255}, 1, "half white over black");
    EXPECT_EQ(frame.at(6, 6), premul(kBlack));
    Renderer::strokeRect(frame, 8, 8, 6, 6, kRed);
    EXPECT_EQ(frame.at(8, 8), premul(kRed));
    EXPECT_EQ(frame.at(13, 10), premul(kRed));
    EXPECT_EQ(frame.at(10, 10), premul(kBlack)) << "stroke leaves the inside";
    Renderer::fillRect(frame, -100000, -100000, 50, 50, kRed);  // off the frame: nothing, no crash
    Image dot = rendertest::solid(2, 2, kGreen);
    Renderer::drawImage(frame, dot, 0, 12, 2.0f);
    EXPECT_EQ(frame.at(1, 13), premul(kGreen));
    EXPECT_EQ(frame.at(5, 13), premul(kBlack));
}

// A frame's pixels are kept from call to call and the black clear is skipped under an opaque
// picture over the whole frame: whatever the image held before must never show.
TEST_F(RenderTest, AFrameDrawnOverAnOldPictureIsTheSameAsAFreshOne) {
    // At scale 16 this 48 x 64 picture is exactly 768 x 1024, the whole design space. Put at x =
    // 350 it ends at 734, which is 91.75 in frame pixels, so the last columns are bare and need
    // the clear.
    pics.add("opaque.png", rendertest::quadrants(48, 64));
    pics.add("soft.png", rendertest::alphaRamp(48, 64));
    struct Case {
        const char* name;
        const char* pic;
        float x, y, scale;
        int opacity;
    } cases[] = {
        {"an opaque picture over the whole frame", "opaque.png", 384, 512, 16, 255},
        {"an opaque picture short of the right edge", "opaque.png", 350, 512, 16, 255},
        {"an opaque picture at part opacity", "opaque.png", 384, 512, 16, 200},
        {"a translucent picture over the whole frame", "soft.png", 384, 512, 16, 255},
        {"a small opaque picture", "opaque.png", 384, 512, 2, 255},
    };
    for (const Case& c : cases) {
        resetDirector();
        // An eighth of the design space each way, which keeps whole-frame comparisons cheap and
        // the ratio even.
        director().setFrameSize(Size(96, 128));
        auto scene = Scene::create();
        Sprite* bg = put(scene.get(), c.pic, c.x, c.y);
        bg->setScale(c.scale);
        bg->setOpacity(c.opacity);
        put(scene.get(), "disc8.png", 300, 300)->setScale(4);
        director().runWithScene(std::move(scene));
        // The reference comes from a renderer and an image with no past at all, made anew for each
        // case.
        Renderer fresh;
        Image want;
        fresh.renderFrame(want);
        for (int frame = 0; frame < 3; ++frame) {  // the later frames draw from kept copies
            // Already of the right size and filled with a colour that is neither opaque nor in the
            // scene, so a wrongly skipped clear changes the result.
            Image old = canvas(96, 128, {200, 30, 90, 77});
            renderer.renderFrame(old);
            EXPECT_EQ(old.pixels, want.pixels) << c.name << ", frame " << frame;
        }
    }
}

// The pictures at the bottom of the frame that stay as they were are kept drawn together; any
// change to one of them (tinted, moved, hidden, another put among them) must show in the very
// frame it happens, under what moves above them.
TEST_F(RenderTest, TheStillBottomOfTheFrameShowsEveryChangeToIt) {
    // The layer above the back picture is translucent, so a stale copy of either one would show
    // through in the result.
    pics.add("back.png", rendertest::quadrants(48, 64));
    pics.add("layer.png", rendertest::alphaRamp(48, 64));
    resetDirector();
    director().setFrameSize(Size(96, 128));
    auto scene = Scene::create();
    Sprite* back = put(scene.get(), "back.png", 384, 512);
    back->setScale(16);
    Sprite* layer = put(scene.get(), "layer.png", 300, 400);
    layer->setScale(8);
    Sprite* top = put(scene.get(), "disc8.png", 100, 100);
    top->setScale(6);
    Scene* sc = scene.get();
    director().runWithScene(std::move(scene));
    struct Step {
        const char* name;
        std::function<void()> change;
    } steps[] = {
        {"still", [] {}},
        {"still again", [] {}},
        {"still, the top moving", [] {}},
        {"layer tinted", [&] { layer->setColor({255, 100, 50}); }},
        {"layer tinted, still", [] {}},
        {"layer moved", [&] { layer->setPosition(320, 420); }},
        {"layer moved, still", [] {}},
        {"a picture put among them", [&] { put(sc, "green8.png", 200, 200, -1)->setScale(5); }},
        {"a picture put among them, still", [] {}},
        {"layer hidden", [&] { layer->setVisible(false); }},
        {"layer hidden, still", [] {}},
    };
    // The reference: with caching off it draws every picture anew each time.
    Renderer afresh;
    afresh.setCaching(false);
    float x = 100;
    for (const Step& st : steps) {
        st.change();
        // The top picture moves in every step, even the still ones, so the frame as a whole keeps
        // changing while the two pictures below may be reused. The change is made first, so both
        // renderers see the same scene.
        top->setPosition(x += 17, 300);
        Image a, b;
        renderer.renderFrame(a);
        afresh.renderFrame(b);
        EXPECT_EQ(a.pixels, b.pixels) << st.name;
        // After invalidate() the whole canvas counts as changed and must come back as a single
        // part. This checks drawing to the renderer's own canvas against the same reference as
        // renderFrame().
        renderer.invalidate();
        EXPECT_EQ(renderer.updateCanvas().size(), 1u);
        EXPECT_EQ(renderer.canvas().pixels, b.pixels) << st.name << " (canvas)";
    }
}

// Through a transition each scene keeps its still bottom, and the one coming in through a fade has
// its bottom made a part a frame before it shows. Every frame must still be the one drawn afresh:
// when the incoming scene's bottom changes while it is being made, after it is made, and when the
// old scene of a split is drawn from its bottom.
TEST_F(RenderTest, TransitionsDrawnFromKeptBottomsAreAsDrawnAfresh) {
    // With steps of 1/60 s a one-second fade lasts 60 frames and turns to the new scene at its
    // middle, frame 30. Changes at 4, 20, 30 and 50 thus fall before, at and after that point. The
    // short fade is over after 6 frames and the splits after 30.
    struct Case {
        const char* name;
        Transition t;
        int changeAt;     // the frame of the transition at which the new scene's layer is tinted
        bool markGrows;   // the new scene's top picture scales up frame after frame
    } cases[] = {
        {"fade, changed while its bottom is made", Transition::fade(1), 4, false},
        {"fade, changed once its bottom is made", Transition::fade(1), 20, false},
        {"fade, changed in its first frame showing", Transition::fade(1), 30, false},
        {"fade, its top picture growing", Transition::fade(1), 50, true},
        {"short fade, its bottom finished when it shows", Transition::fade(0.1), 50, false},
        {"split rows", Transition::splitRows(0.5), 10, false},
        {"split columns", Transition::splitColumns(0.5), 40, false},
    };
    // Builds a scene of a full background (8 x 96 = 768 by 8 x 128 = 1024), a layer and a mark on
    // top. The two out-pointers may be null and otherwise point into the scene, so they are good
    // only while the director keeps it.
    auto makeScene = [this](const std::string& bg, const std::string& mark, Sprite** layer, Sprite** top) {
        auto sc = Scene::create();
        put(sc.get(), bg, 384, 512)->setScale(96, 128);
        Sprite* l = put(sc.get(), "quad8x6.png", 300, 400);
        l->setScale(9, 7);
        Sprite* m = put(sc.get(), mark, 500, 700);
        m->setScale(6);
        if (layer) *layer = l;
        if (top) *top = m;
        return sc;
    };
    for (const Case& c : cases) {
        resetDirector();
        director().setFrameSize(Size(96, 128));
        director().runWithScene(makeScene("red8.png", "disc8.png", nullptr, nullptr));
        Renderer kept, afresh;
        afresh.setCaching(false);
        // Several frames, because a picture is kept only after it has been drawn alike in an
        // earlier one.
        for (int i = 0; i < 3; ++i) {  // the old scene's bottom kept
            Image frame;
            kept.renderFrame(frame);
            kept.updateCanvas();
        }
        Sprite* layer = nullptr;
        Sprite* top = nullptr;
        director().replaceScene(makeScene("blue8.png", "ramp16x8.png", &layer, &top), c.t);
        for (int frame = 0; frame < 70; ++frame) {
            // Tinted before either renderer draws, so the new colour is due in this very frame.
            if (frame == c.changeAt) layer->setColor({255, 120, 60});
            if (c.markGrows) top->setScale(6 + frame * 0.05f);
            Image a, b;
            kept.renderFrame(a);
            afresh.renderFrame(b);
            // ASSERT instead of EXPECT: the first wrong frame ends the test, where dozens of later
            // ones could fail for the same reason.
            ASSERT_EQ(a.pixels, b.pixels) << c.name << ", frame " << frame;
            // Called every frame without invalidate(), so the canvas is carried along by its
            // changed parts and any part that was missed stays visible as a difference.
            kept.updateCanvas();
            ASSERT_EQ(kept.canvas().pixels, b.pixels) << c.name << ", frame " << frame << " (canvas)";
            // Advanced last, so frame 0 compares the transition at its very start.
            director().advance(1.0 / 60);
        }
    }
}

// What a later large picture covers with opaque pixels is drawn only by it (a tub's front over
// the water): what lies under it may change or move, and the moment the cover stops being opaque
// there, moves or narrows, what lies under must show again. Drawn unscaled (the picture's own
// pixels) and scaled (a kept copy's), whole, in bands and in changed parts.
TEST_F(RenderTest, WhatAnOpaqueStripHidesIsRedrawnOnceItShows) {
    // The top three rows are made translucent, so the cover hides things only from its fourth row
    // down, and what lies under the upper rows still has to be drawn.
    Image strip = rendertest::quadrants(96, 40);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 96; ++x) strip.pixels[static_cast<size_t>(y) * 96 + x] = premul({255, 255, 255, 90});
    pics.add("strip.png", strip);
    pics.add("water.png", rendertest::alphaRamp(40, 24));
    // The frame is an eighth of the design space, so scale 8 puts one picture pixel on one frame
    // pixel, while 8.7 enlarges it by 1.0875 and needs filtering.
    for (float scale : {8.0f, 8.7f}) {
        resetDirector();
        director().setFrameSize(Size(96, 128));
        auto scene = Scene::create();
        put(scene.get(), "blue8.png", 384, 512)->setScale(200);
        auto grid = GridNode::create();
        GridNode* g = grid.get();
        g->waves().active = true;
        g->waves().amplitude = 20;
        put(g, "water.png", 384, 500)->setScale(12);
        scene->addChild(std::move(grid));
        Sprite* under = put(scene.get(), "disc8.png", 200, 420);
        under->setScale(5);
        Sprite* cover = put(scene.get(), "strip.png", 384, 420);
        cover->setScale(scale);
        put(scene.get(), "red8.png", 600, 450)->setScale(3);
        director().runWithScene(std::move(scene));
        struct Step {
            const char* name;
            // Moving the cover from 420 down to 380 uncovers 40 design units, or five frame rows,
            // at its top. At 0.7 of its width it spans 538 of 768 units at scale 8 and bares both
            // sides.
            std::function<void()> change;
        } steps[] = {
            {"still", [] {}},
            {"still again", [] {}},
            {"still, the waves moving", [] {}},
            {"the picture under it moved", [&] { under->setPosition(260, 400); }},
            {"the cover at part opacity", [&] { cover->setOpacity(200); }},
            {"the cover opaque again", [&] { cover->setOpacity(255); }},
            {"the cover opaque again, still", [] {}},
            {"the cover moved down", [&] { cover->setPosition(384, 380); }},
            {"the cover moved down, still", [] {}},
            {"the cover tinted", [&] { cover->setColor({255, 120, 60}); }},
            {"the cover tinted, still", [] {}},
            {"the cover narrower than the frame", [&] { cover->setScaleX(scale * 0.7f); }},
            {"the cover narrower, still", [] {}},
        };
        // Three ways of drawing meet one reference: whole frames and changed parts from the
        // fixture's renderer, and a full redraw split into bands from this second one.
        Renderer afresh, bands;
        afresh.setCaching(false);
        bands.setBandThreads(3);
        int frame = 0;
        for (const Step& st : steps) {
            st.change();
            // Steps through 0, 0.2, 0.4, 0.6 and 0.8, so the water partly hidden by the cover
            // differs from one frame to the next even in the steps called still.
            g->waves().time = (frame++ % 5) / 5.0;
            const std::string what = std::string(st.name) + (scale == 8.0f ? " (unscaled)" : " (scaled)");
            Image a, b;
            renderer.renderFrame(a);
            afresh.renderFrame(b);
            EXPECT_EQ(a.pixels, b.pixels) << what;
            // Without this only the changed parts would be redrawn, and the bands would not be
            // tried on the full frame.
            bands.invalidate();
            bands.updateCanvas();
            EXPECT_EQ(bands.canvas().pixels, b.pixels) << what << " (bands)";
            // No invalidate() here: the canvas still holds the previous step, so a change under or
            // around the cover that goes unreported leaves old pixels behind.
            renderer.updateCanvas();  // the parts that changed
            EXPECT_EQ(renderer.canvas().pixels, b.pixels) << what << " (changed parts)";
        }
    }
}

// A waving grid keeps its picture while only the waves move; any change to what it holds (a
// child moved, tinted, given another picture, a child added) must show in the very frame it happens.
TEST_F(RenderTest, AWavingGridShowsEveryChangeToWhatItHolds) {
    pics.add("water.png", rendertest::quadrants(40, 24));
    struct Step {
        const char* name;
        // Plain function pointers, so the lambdas capture nothing and get the child and the grid
        // as arguments.
        void (*change)(Sprite* child, GridNode* grid);
    } steps[] = {
        {"still", [](Sprite*, GridNode*) {}},
        {"still again", [](Sprite*, GridNode*) {}},
        {"moved", [](Sprite* c, GridNode*) { c->setPosition(c->position() + Vec2(3, 1)); }},
        {"moved, still", [](Sprite*, GridNode*) {}},
        {"tinted", [](Sprite* c, GridNode*) { c->setColor({255, 120, 60}); }},
        {"tinted, still", [](Sprite*, GridNode*) {}},
        {"other picture", [](Sprite* c, GridNode*) { c->setPicture("disc8.png"); }},
        {"other picture, still", [](Sprite*, GridNode*) {}},
        {"a child added", [](Sprite*, GridNode* g) { g->addChild(Sprite::create("red8.png"))->setPosition(30, 30); }},
        {"a child added, still", [](Sprite*, GridNode*) {}},
    };
    resetDirector();
    director().setFrameSize(Size(96, 128));
    auto scene = Scene::create();
    put(scene.get(), "blue8.png", 384, 512)->setScale(200);
    auto grid = GridNode::create();
    GridNode* g = grid.get();
    // The waves must be active for the grid to distort its content, which is the case where its
    // picture is kept and bent anew each frame.
    g->waves().active = true;
    g->waves().amplitude = 20;
    Sprite* child = put(g, "water.png", 384, 300);
    child->setScale(6);
    scene->addChild(std::move(grid));
    director().runWithScene(std::move(scene));
    Renderer afresh;
    afresh.setCaching(false);
    int frame = 0;
    for (const Step& st : steps) {
        st.change(child, g);
        // The phase differs between neighbouring steps, so the still steps too need a new
        // distortion of the same content; reusing the previous frame as a whole would fail.
        g->waves().time = (frame++ % 7) / 7.0;
        Image a, b;
        renderer.renderFrame(a);
        afresh.renderFrame(b);
        EXPECT_EQ(a.pixels, b.pixels) << st.name;
    }
}

// Steady pictures are kept as drawn once they have been drawn alike in an earlier frame; every
// frame must still equal the same picture drawn afresh. A picture that changes from frame to
// frame is never kept, nor one drawn unscaled at full colour (it is put down as it stands).
TEST(RenderCompositor, KeptPicturesComeOutAsDrawnAfresh) {
    // The same shared images serve all frames of a case, so a kept copy can be recognised by the
    // picture it was made from.
    auto pic = std::make_shared<const Image>(rendertest::quadrants(12, 10));
    auto soft = std::make_shared<const Image>(rendertest::disc(12, 12, kWhite));
    // Each place is a matrix followed by a shift. The mirrored row scales x by -1.5 and shifts by
    // 30.2, so the 12-pixel picture covers 12.2 to 30.2. The kept column says whether a cache
    // entry must exist after four frames.
    struct Case {
        const char* name;
        const ImagePtr* img;
        render::Xf place;
        render::Tint tint;
        render::Blend blend;
        bool moves;  // shifted by a fraction of a pixel each frame
        bool kept;
    } cases[] = {
        {"unscaled at a whole place", &pic, {1, 0, 0, 1, 5, 7}, {}, render::Blend::Over, false, false},
        {"unscaled at part opacity", &pic, {1, 0, 0, 1, 5.2, 7.4}, {255, 255, 255, 99}, render::Blend::Over, false,
         true},
        {"scaled at a fractional place", &pic, {2.3, 0, 0, 1.7, 3.4, 6.8}, {}, render::Blend::Over, false, true},
        {"mirrored and scaled", &pic, {-1.5, 0, 0, 2, 30.2, 2.6}, {}, render::Blend::Over, false, true},
        {"turned, scaled and tinted", &pic, {1.2, 0.9, -0.9, 1.2, 20.3, 4.1}, {255, 128, 40, 255},
         render::Blend::Over, false, true},
        {"at part opacity", &soft, {2, 0, 0, 2, 4.5, 4.5}, {255, 255, 255, 150}, render::Blend::Over, false, true},
        {"tinted at part opacity", &soft, {2.5, 0, 0, 2.5, 1, 2}, {90, 200, 255, 180}, render::Blend::Over, false, true},
        {"added, tinted", &soft, {2, 0, 0, 2, 6, 6}, {255, 100, 100, 200}, render::Blend::Add, false, true},
        {"erasing", &soft, {2.2, 0, 0, 2.2, 6, 6}, {255, 255, 255, 220}, render::Blend::OutReverse, false, true},
        {"moving", &pic, {2, 0, 0, 2, 3.1, 3.3}, {255, 200, 200, 240}, render::Blend::Over, true, false},
    };
    for (const Case& c : cases) {
        // New for each case, so the byte count at the end speaks for that case alone.
        render::Compositor kept, afresh;
        afresh.setCaching(false);
        render::Xf place = c.place;
        for (int frame = 0; frame < 4; ++frame) {
            // Both targets start each frame from the same plain colour. Otherwise the adding and
            // erasing blends would pile up from frame to frame.
            Image a = rendertest::solid(40, 40, {20, 90, 200, 255}), b = a;
            render::ImageSurface sa(a), sb(b);
            // Marks the start of a frame for the cache, which depends on telling a repeat in a
            // later frame from one in the same frame.
            kept.beginFrame();
            afresh.beginFrame();
            const ImagePtr& img = *c.img;
            kept.drawPicture(sa.surface(), kept.view(img), img->width, img->height, place, c.blend, c.tint, true);
            afresh.drawPicture(sb.surface(), afresh.view(img), img->width, img->height, place, c.blend, c.tint, true);
            EXPECT_EQ(a.pixels, b.pixels) << c.name << ", frame " << frame;
            // The shift is a fraction of a pixel, so the filtered result differs each time and a
            // copy from the frame before would be wrong.
            if (c.moves) place.tx += 0.37;
        }
        // Equal pixels alone would also pass if nothing were ever kept, so the cache size is
        // checked as well.
        if (c.kept) EXPECT_GT(kept.cachedBytes(), 0u) << c.name << ": never kept";
        else EXPECT_EQ(kept.cachedBytes(), 0u) << c.name;
        EXPECT_EQ(afresh.cachedBytes(), 0u);
    }
}

// Each picture is released at the end of its pass, and the allocator may give the next one the
// same address. A cache that knew pictures by address alone would then go on showing red where
// green is due.
TEST(RenderCompositor, APictureReplacedAtTheSameAddressShowsItsNewPixels) {
    render::Compositor comp;
    Image target = rendertest::solid(4, 4, kBlack);
    render::ImageSurface surf(target);
    for (Color4B c : {kRed, kGreen, kBlue}) {
        auto img = std::make_shared<const Image>(rendertest::solid(4, 4, c));
        comp.drawPicture(surf.surface(), comp.view(img), 4, 4, {}, render::Blend::Over, {});
        EXPECT_EQ(target.at(1, 1), premul(c));
    }
}

}  // namespace
