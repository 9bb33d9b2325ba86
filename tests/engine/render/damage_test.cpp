// Frames that cost what changed: the renderer composites only the parts of the frame where
// something changed, and what it leaves on its canvas is, pixel for pixel, the whole frame drawn
// afresh. Each case changes one thing on a still scene and checks both.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/action/action.h"
#include "engine/director/director.h"
#include "engine/render/renderer.h"
#include "engine/scene/effects.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "tests/engine/render/render_support.h"

using namespace engine;

namespace {

class DamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetDirector();
        director().setFrameSize({768, 1024});
        setFontRenderer(std::make_unique<rendertest::BlockFont>());
        pics.add("red40.png", rendertest::solid(40, 40, {255, 0, 0, 255}));
        pics.add("blue40.png", rendertest::solid(40, 40, {0, 0, 255, 255}));
        pics.add("bar100x10.png", rendertest::solid(100, 10, {0, 255, 0, 255}));
        pics.add("dot8.png", rendertest::disc(8, 8, {255, 255, 255, 255}));
        auto scene = Scene::create();
        scene->setTitle("Still");
        // The pointer is taken before the scene moves into the director, which owns it from then
        // on; root must not be used once that scene is replaced or the director is reset.
        root = scene.get();
        director().runWithScene(std::move(scene));
        director().advance(1.0 / 60);
    }
    void TearDown() override {
        setFontRenderer(nullptr);
        resetDirector();
    }
    Sprite* put(const std::string& pic, float x, float y) {
        auto s = Sprite::create(pic);
        s->setPosition(x, y);
        return root->addChild(std::move(s));
    }
    // One frame of the game, then the canvas brought up to date; returns the changed area.
    long long frame(std::vector<DamageRect>* rects = nullptr) {
        director().advance(1.0 / 60);
        const auto& d = renderer.updateCanvas();
        if (rects) *rects = d;
        long long a = 0;
        // Overlapping rectangles would count twice, so the sum may exceed the area really touched
        // but cannot fall below it.
        for (const DamageRect& r : d) a += static_cast<long long>(r.w) * r.h;
        return a;
    }
    // Draws the current state with a renderer that has no history, so a change missed on the kept
    // canvas shows up as a difference. A single differing pixel fails the test.
    void expectSameAsWholeFrame(const std::string& what) {
        Image whole;
        Renderer fresh;
        fresh.renderFrame(whole);
        ASSERT_EQ(whole.width, renderer.canvas().width);
        size_t differ = 0, first = 0;
        // The count on the right goes up only on a mismatch, so differ ends as the total while
        // first keeps the earliest index.
        for (size_t i = 0; i < whole.pixels.size(); ++i)
            if (whole.pixels[i] != renderer.canvas().pixels[i] && differ++ == 0) first = i;
        // The index is turned back into x and y: with a width of 768, index 1540 is (4, 2).
        EXPECT_EQ(differ, 0u) << what << ": first at (" << first % whole.width << ", " << first / whole.width << ")";
    }

    rendertest::SyntheticPictures pics;
    Renderer renderer;
    Scene* root = nullptr;
};

constexpr long long kFrame = 768LL * 1024;

TEST_F(DamageTest, AStillFrameCostsNothingAndEachChangeOnlyItsPlace) {
    struct Case {
        const char* what;
        std::function<void(Sprite* s, Label* l, ProgressTimer* bar)> change;
        long long most;  // changed area at most
    };
    // A 40 by 40 sprite covers 1600 pixels, so 1700 allows a thin margin. A move or a turn dirties
    // the old and the new place, hence the factor 2; at 30 degrees the square's bounding box grows
    // to about 55 by 55, which 3600 covers.
    const std::vector<Case> cases = {
        {"nothing", [](Sprite*, Label*, ProgressTimer*) {}, 0},
        {"a move", [](Sprite* s, Label*, ProgressTimer*) { s->setPosition(130, 500); }, 2 * 1700},
        {"a turn", [](Sprite* s, Label*, ProgressTimer*) { s->setRotation(30); }, 2 * 3600},
        {"a new picture", [](Sprite* s, Label*, ProgressTimer*) { s->setPicture("blue40.png"); }, 1700},
        {"opacity", [](Sprite* s, Label*, ProgressTimer*) { s->setOpacity(100); }, 1700},
        {"colour", [](Sprite* s, Label*, ProgressTimer*) { s->setColor({255, 128, 0}); }, 1700},
        {"hidden", [](Sprite* s, Label*, ProgressTimer*) { s->setVisible(false); }, 1700},
        {"removed", [](Sprite* s, Label*, ProgressTimer*) { s->removeFromParent(); }, 1700},
        {"text", [](Sprite*, Label* l, ProgressTimer*) { l->setString("hello, a longer line"); }, 2 * 200 * 12},
        {"a bar", [](Sprite*, Label*, ProgressTimer* b) { b->setPercentage(80); }, 2 * 110 * 12},
    };
    for (const Case& c : cases) {
        // Each case gets a new director state and scene. gtest also calls SetUp before the loop
        // and TearDown after it, so both must bear being called twice in a row.
        SetUp();
        Sprite* s = put("red40.png", 100, 500);
        // No case touches this sprite; redrawing it as well would exceed the tighter limits.
        put("blue40.png", 600, 200);
        auto label = Label::create("hi", "fonts/arial.ttf", 10);
        label->setPosition(400, 900);
        Label* l = root->addChild(std::move(label));
        auto bar = ProgressTimer::create("bar100x10.png");
        bar->setPosition(400, 100);
        bar->setPercentage(30);
        ProgressTimer* b = root->addChild(std::move(bar));
        // The renderer is shared by all cases, so from the second one on its canvas still holds
        // the last case's picture, and the new scene must be drawn whole over it.
        EXPECT_EQ(frame(), kFrame) << "the first frame is drawn whole";
        EXPECT_EQ(frame(), 0) << "then nothing changes";
        // The "removed" case may destroy s, so nothing below uses it.
        c.change(s, l, b);
        const long long changed = frame();
        EXPECT_LE(changed, c.most) << c.what;
        if (c.most > 0) {
            EXPECT_GT(changed, 0) << c.what;
        }
        expectSameAsWholeFrame(c.what);
        EXPECT_EQ(frame(), 0) << c.what << ": still again";
        TearDown();
    }
}

TEST_F(DamageTest, WhatMovesByItselfIsRedrawnEveryFrameUntilItStops) {
    auto rt = RenderTexture::create(64, 64);
    rt->setPosition(300, 300);
    RenderTexture* tex = root->addChild(std::move(rt));
    frame();
    EXPECT_EQ(frame(), 0);
    // Drawing into a render texture changes what it shows, though no node moved.
    auto brush = Sprite::create("red40.png");
    brush->setPosition(32, 32);
    tex->begin();
    tex->drawNode(brush.get());
    tex->end();
    EXPECT_GT(frame(), 0);
    EXPECT_LE(frame(), 0);
    expectSameAsWholeFrame("render texture");

    // A sprite gliding: every frame redraws its trail, never the whole frame.
    Sprite* s = put("red40.png", 100, 100);
    s->runAction(act::moveTo(0.5, {500, 700}));
    frame();
    // With the frame above, 21 frames take 0.35 s of the 0.5 s move, so the sprite is moving in
    // each. It shifts by about 13 and 20 pixels a frame, and a box around both places is some 3200
    // pixels, far below a tenth of the frame (78643).
    for (int i = 0; i < 20; ++i) {
        const long long a = frame();
        EXPECT_GT(a, 0);
        EXPECT_LT(a, kFrame / 10);
    }
    expectSameAsWholeFrame("gliding sprite");
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_EQ(frame(), 0) << "still once the move has ended";
}

TEST_F(DamageTest, ANewSceneAndAResizedFrameRedrawEverything) {
    put("red40.png", 100, 100);
    frame();
    EXPECT_EQ(frame(), 0);
    director().setFrameSize({384, 512});
    // Half the width and half the height make a quarter of the pixels, 196608, and all of them
    // count as changed.
    EXPECT_EQ(frame(), 384LL * 512);
    expectSameAsWholeFrame("half-size frame");
    auto next = Scene::create();
    next->setTitle("Next");
    director().replaceScene(std::move(next));
    EXPECT_EQ(frame(), 384LL * 512);
    // Nothing in the scene changes here; invalidate alone must force a whole redraw, and only one.
    renderer.invalidate();
    EXPECT_EQ(frame(), 384LL * 512);
    EXPECT_EQ(frame(), 0);
}

}  // namespace
