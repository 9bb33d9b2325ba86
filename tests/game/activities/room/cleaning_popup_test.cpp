// The window popup played in the headless host: the spray pass and the sponge pass counted on the
// check points, one point per move, short strokes, letting go, the end and its one pop; the eraser
// (one brush for every stamp, the same pixels as a fresh brush each, a golden picture of a stroke);
// the erasing under the tool on a squeezed layer; the spray pass finished without leaving the screen.
#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/scene/node.h"
#include "game/activities/room/cleaning_popup.h"
#include "tests/engine/render/render_support.h"
#include "tests/game/activities/room/room_popup_fixture.h"

namespace roompoptest {
namespace {

using namespace window;

// Alpha of the dirt texture at a point of the popup layer's space (its pixels are layer units).
int dirtAlpha(const Cleaning_Popup* cp, Vec2 at) {
    const engine::Image& img = cp->dirt()->image();
    const int x = static_cast<int>(std::floor(at.x));
    const int row = img.height - 1 - static_cast<int>(std::floor(at.y));
    if (x < 0 || row < 0 || x >= img.width || row >= img.height) return -1;
    return static_cast<int>(img.pixels[static_cast<size_t>(row) * img.width + x] >> 24);
}

class CleaningPopup : public PopupTest<Cleaning_Popup> {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        wait(1.6);   // the spray slides in (0.5 s wait, 1 s slide); input opens after 1 s
    }
    Cleaning_Popup* cp() { return popup(); }
    Vec2 point(int i) { return cp()->checkPoint(i)->position(); }
    Vec2 sprayHome() { return screenOf(kToolHomeRaw); }
    // The finger under which the spray's mist lands on `p` (layer space), never left of the screen.
    static Vec2 mistOn(Vec2 p) { return {std::max(2.0f, p.x - kMistOffsetRaw.x), p.y - kMistOffsetRaw.y}; }

    // Wipes over every check point in turn, three little moves at each (the probe follows the
    // stroke, so it reaches a point with the move after the finger got there). Stops when the
    // pass ends; returns the moves made.
    int sweep(bool spray) {
        const int start = cp()->pointCount();
        const int end = spray ? kSprayPassEnd : kSoapPassEnd;
        int moves = 0;
        for (int round = 0; round < 3 && cp()->pointCount() < end && cp()->isDragging(); ++round)
            for (int i = 1; i <= kCheckPointCount && cp()->pointCount() < end && cp()->isDragging(); ++i)
                for (float dx : {0.0f, 2.0f, 4.0f}) {
                    const Vec2 at = spray ? mistOn(point(i)) : point(i);
                    game().move(screenOf(at + Vec2{dx, 0}));
                    ++moves;
                }
        (void)start;
        return moves;
    }
    void sprayPass() {
        game().down(sprayHome());
        sweep(true);
        game().up(screenOf({100, 100}));
        wait(1.3);   // the spray leaves, the soap arrives
    }
};

TEST_F(CleaningPopup, OpensWithTheDirtyWindowAndTheSpraySlidingIn) {
    EXPECT_EQ(cp()->spray()->position(), kToolHomeRaw);
    EXPECT_EQ(cp()->soap()->position(), kToolHomeRaw - kToolInRaw);
    EXPECT_EQ(cp()->progressBack()->position(), Vec2(700, 500));
    EXPECT_FLOAT_EQ(cp()->percentage(), 0);
    EXPECT_TRUE(CP_Hand->hand()->isRunningAnyAction());
    EXPECT_TRUE(game().has("sound", "file", "Tool_Exit.mp3"));
    for (int i = 1; i <= kCheckPointCount; ++i) EXPECT_EQ(cp()->checkPoint(i)->opacity(), kUntouched);
    EXPECT_EQ(cp()->checkPoint(29)->position(), cp()->checkPoint(30)->position());
    EXPECT_EQ(cp()->dirt()->image().width, 768);
    EXPECT_EQ(cp()->dirt()->image().height, 1024);
    if (!headless::Session::canRender()) GTEST_SKIP() << "no compositor: the texture is not drawn";
    EXPECT_EQ(dirtAlpha(cp(), {384, 512}), 255) << "the window is drawn into the texture";
    EXPECT_EQ(dirtAlpha(cp(), {20, 20}), 0) << "nothing around the window";
}

TEST_F(CleaningPopup, TheSprayPassCountsThirtyPointsThenTheSoapComes) {
    const size_t m = game().mark();
    game().down(sprayHome());
    EXPECT_TRUE(cp()->isDragging());
    EXPECT_EQ(cp()->currentTool(), Spray);
    frame();   // the puffing starts with the next frame
    EXPECT_EQ(cp()->spray()->pictureName(), "CP_Spray_2.png");   // the first puff
    EXPECT_EQ(timesPlayed("spray.mp3", m), 1);
    EXPECT_TRUE(cp()->sprayParticle()->isActive());
    EXPECT_EQ(CP_Hand->hand()->position(), Hand_Indication::kPark);

    // every point is counted once, 3.1 % each, and the thirtieth ends the pass
    for (int i = 1; i <= kCheckPointCount && cp()->pointCount() < 29; ++i)
        for (float dx : {0.0f, 2.0f, 4.0f})
            if (cp()->pointCount() < 29) game().move(screenOf(mistOn(point(i)) + Vec2{dx, 0}));
    ASSERT_EQ(cp()->pointCount(), 29);
    EXPECT_NEAR(cp()->percentage(), 29 * 3.1f, 0.01);
    sweep(true);
    EXPECT_EQ(cp()->pointCount(), kSprayPassEnd);
    EXPECT_FLOAT_EQ(cp()->percentage(), 100);
    EXPECT_FALSE(cp()->isDragging());
    for (int i = 1; i <= kCheckPointCount; ++i) EXPECT_EQ(cp()->checkPoint(i)->opacity(), kSprayed);
    EXPECT_FALSE(cp()->windowLayer()->isVisible());
    EXPECT_FALSE(cp()->dustLayer()->isVisible());
    EXPECT_FALSE(cp()->waterLayer()->isVisible());
    game().up(screenOf({100, 100}));
    wait(1.0);
    EXPECT_LT(cp()->spray()->positionX(), -500) << "the spray left for good";
    EXPECT_EQ(cp()->progressBack()->position(), Vec2(1500, 500));
    wait(0.6);   // the soap comes 1 s after the spray's end, the bar with it
    EXPECT_EQ(cp()->soap()->position(), kToolHomeRaw);
    EXPECT_EQ(cp()->progressBack()->position(), Vec2(700, 500));
    EXPECT_FLOAT_EQ(cp()->percentage(), 0);
    EXPECT_FALSE(cp()->isDone());
}

// A fast stroke marks one point per move event: over the spot of points 29 and 30, which points
// 8, 9, 14 and 15 also reach, six moves mark the six one by one, in their order, the two
// coinciding points last.
TEST_F(CleaningPopup, OneCheckPointPerMoveEvenWhereSixMeet) {
    game().down(sprayHome());
    const Vec2 finger = mistOn(point(29));
    game().move(screenOf(finger));   // the probe stays back along the stroke
    ASSERT_EQ(cp()->pointCount(), 0);
    const int order[] = {8, 9, 14, 15, 29, 30};
    for (int k = 0; k < 6; ++k) {
        game().move(screenOf(finger + Vec2{2.0f * (k + 1), 0}));
        EXPECT_EQ(cp()->pointCount(), k + 1);
        EXPECT_EQ(cp()->checkPoint(order[k])->opacity(), kSprayed) << order[k];
    }
    EXPECT_EQ(cp()->checkPoint(29)->opacity(), kSprayed);
}

TEST_F(CleaningPopup, AStrokeUnderOneUnitErasesNothingButStillCounts) {
    game().down(sprayHome());
    const Vec2 finger = mistOn(point(29));
    game().move(screenOf(finger));
    game().move(screenOf(finger + Vec2{3, 0}));
    const long stamps = cp()->stampCount();
    const uint64_t revision = cp()->dirt()->revision();
    const int count = cp()->pointCount();
    game().move(screenOf(finger + Vec2{3.5f, 0}));
    EXPECT_EQ(cp()->stampCount(), stamps);
    EXPECT_EQ(cp()->dirt()->revision(), revision);
    EXPECT_EQ(cp()->pointCount(), count + 1) << "the probe at its last place still counts";
}

TEST_F(CleaningPopup, LettingGoFliesTheSprayHomeAndTheChildGoesOnWhereItStopped) {
    game().down(sprayHome());
    for (int i = 1; i <= 3; ++i)
        for (float dx : {0.0f, 2.0f, 4.0f}) game().move(screenOf(mistOn(point(i)) + Vec2{dx, 0}));
    const int marked = cp()->pointCount();
    ASSERT_GT(marked, 0);
    const size_t m = game().mark();
    game().up(screenOf(mistOn(point(3))));
    frame();
    EXPECT_FALSE(cp()->isDragging());
    EXPECT_EQ(cp()->spray()->pictureName(), "CP_Spray_1.png");
    EXPECT_EQ(timesPlayed("Tool_Exit.mp3", m), 1);
    EXPECT_EQ(logLines(m).size(), 1u);
    EXPECT_EQ(logLines(m)[0].rfind("Dummy_Intersect[1]->setPosition(Vec2(POSX*", 0), 0u) << logLines(m)[0];
    // touches are ignored while it flies home
    wait(0.1);
    game().down(onScreen(cp()->spray()));
    EXPECT_FALSE(cp()->isDragging());
    game().up(onScreen(cp()->spray()));
    wait(0.15);
    EXPECT_EQ(cp()->spray()->position(), kToolHomeRaw);
    wait(0.2);
    EXPECT_TRUE(CP_Hand->hand()->isRunningAnyAction()) << "the hint starts again";
    EXPECT_EQ(cp()->pointCount(), marked);
    sprayPass();
    EXPECT_EQ(cp()->soap()->position(), kToolHomeRaw);
}

TEST_F(CleaningPopup, TheSoapPassCleansTheWindowAndThePopupPopsOnce) {
    sprayPass();
    size_t m = game().mark();
    game().down(screenOf(kToolHomeRaw));
    ASSERT_EQ(cp()->currentTool(), Soap);
    EXPECT_FLOAT_EQ(cp()->wipeProbe()->scaleX(), kSoapProbeScaleX);
    EXPECT_TRUE(cp()->soapParticle()->isActive());
    const auto rubs = events("sound", "file", "Sponge_rub.mp3", m);
    ASSERT_EQ(rubs.size(), 1u);
    EXPECT_TRUE(rubs[0]->flag("loop"));
    // letting go stops the rub sound
    game().up(screenOf(kToolHomeRaw + Vec2{0, 100}));
    ASSERT_FALSE(events("sound", "op", "stop", m).empty());
    EXPECT_EQ(events("sound", "op", "stop", m).back()->num("id"), rubs[0]->num("id"));
    wait(0.6);

    m = game().mark();
    game().down(screenOf(kToolHomeRaw));
    sweep(false);
    EXPECT_EQ(cp()->pointCount(), kSoapPassEnd);
    EXPECT_TRUE(cp()->isDone());
    for (int i = 1; i <= kCheckPointCount; ++i) EXPECT_EQ(cp()->checkPoint(i)->opacity(), kWiped);
    EXPECT_TRUE(View_Done_Check);
    EXPECT_FALSE(engine::director().eventDispatcher().isEnabled());
    EXPECT_FALSE(cp()->soapParticle()->isActive());
    const auto id = events("sound", "file", "Sponge_rub.mp3", m)[0]->num("id");
    EXPECT_EQ(events("sound", "op", "stop", m).back()->num("id"), id);
    if (headless::Session::canRender()) {
        EXPECT_EQ(dirtAlpha(cp(), {384, 512}), 0) << "the clean window shows everywhere";
    }
    game().up(screenOf(point(1)));
    m = game().mark();
    wait(1.05);
    EXPECT_EQ(timesPlayed("cheer.mp3", m), 1);
    wait(1.9);
    EXPECT_EQ(pops(m), 0);
    wait(0.1);
    EXPECT_EQ(pops(m), 1);
    EXPECT_TRUE(backBelow());
}

// The exit popup in the middle of the sponge pass: "no" lets the sponge go home with its rub
// sound stopped, and the child goes on with the points it had.
TEST_F(CleaningPopup, TheExitPopupMidWipeLetsTheSpongeGoHomeAfterNo) {
    sprayPass();
    game().down(screenOf(kToolHomeRaw));
    for (float dx : {0.0f, 2.0f, 4.0f}) game().move(screenOf(point(2) + Vec2{dx, 0}));
    const int count = cp()->pointCount();
    Exit_PopUp_Ad_View* exit = openExitPopup();
    ASSERT_NE(exit, nullptr);
    game().up(screenOf(point(2)));
    EXPECT_TRUE(cp()->isDragging());
    const size_t m = game().mark();
    pressNo(exit);
    wait(0.3);
    EXPECT_FALSE(cp()->isDragging());
    EXPECT_EQ(cp()->soap()->position(), kToolHomeRaw);
    EXPECT_FALSE(events("sound", "op", "stop", m).empty());
    EXPECT_EQ(cp()->pointCount(), count);
    game().down(screenOf(kToolHomeRaw));
    sweep(false);
    EXPECT_TRUE(cp()->isDone());
}

// ---- the eraser -----------------------------------------------------------------------------------

// One brush moved for every stamp: a long wipe leaves the number of nodes where it was.
TEST_F(CleaningPopup, ALongWipeMakesNoNewNodes) {
    game().down(sprayHome());
    game().move(screenOf({200, 300}));
    const size_t nodes = engine::Node::liveCount();
    const long stamps = cp()->stampCount();
    for (int i = 0; i < 60; ++i) {
        game().move(screenOf({i % 2 ? 100.0f : 600.0f, 300.0f + (i % 7) * 20}));
    }
    EXPECT_GT(cp()->stampCount() - stamps, 60 * 400);
    EXPECT_EQ(engine::Node::liveCount(), nodes);
}

// Stamping with the one brush erases exactly what a fresh brush for every stamp would.
TEST_F(CleaningPopup, TheOneBrushErasesTheSamePixelsAsAFreshBrushPerStamp) {
    if (!headless::Session::canRender()) GTEST_SKIP() << "no compositor";
    const Vec2 from{150, 300}, to{520.5f, 690.25f};
    cp()->Wipe_Stroke(from, to);

    auto ref = engine::RenderTexture::create(768, 1024);
    ref->begin();
    ref->drawNode(cp()->windowLayer());
    ref->drawNode(cp()->dustLayer());
    const Vec2 along = from - to;
    const float d = along.length();
    for (int i = 1; i <= static_cast<int>(std::floor(d)); ++i) {
        auto brush = engine::Sprite::create(kBrushPicture);
        brush->blendSrc = 0;
        brush->blendDst = 0x303;
        brush->setPosition(to + along * (static_cast<float>(i - 1) / d));
        ref->drawNode(brush.get());
    }
    ref->end();
    EXPECT_EQ(cp()->stampCount(), static_cast<long>(std::floor(d)));
    EXPECT_TRUE(cp()->dirt()->image().pixels == ref->image().pixels);
    EXPECT_EQ(dirtAlpha(cp(), (from + to) * 0.5f), 0);
}

// The texture's pixels after one sponge stroke: the dust gone along the stroke, kept around it.
TEST_F(CleaningPopup, AStrokeErasesItsPathFromTheDirtTexture) {
    if (!headless::Session::canRender()) GTEST_SKIP() << "no compositor";
    cp()->Wipe_Stroke({200, 420}, {430, 560});
    const engine::Image& img = cp()->dirt()->image();
    // The part of the texture around the stroke (layer x 160..480, y 380..600).
    engine::Image crop;
    crop.width = 320;
    crop.height = 220;
    crop.pixels.resize(static_cast<size_t>(crop.width) * crop.height);
    for (int r = 0; r < crop.height; ++r)
        for (int c = 0; c < crop.width; ++c)
            crop.pixels[static_cast<size_t>(r) * crop.width + c] =
                img.pixels[static_cast<size_t>(img.height - 600 + r) * img.width + 160 + c];
    rendertest::expectGoldenIn("tests/game/activities/room/golden", crop, "window_stroke");
}

// ---- on a squeezed layer ------------------------------------------------------------------------------

class SqueezedCleaningPopup : public CleaningPopup {
protected:
    Screen screen() const override { return kSqueezed; }
};

// The tablet's banner squeezes the popup's layer: the erasing and the counting land under the
// tool, not (1 - squeeze) · y below it.
TEST_F(SqueezedCleaningPopup, TheStrokeLandsUnderTheTool) {
    ASSERT_LT(cp()->scaleY(), 0.96f) << "the layer is not squeezed";
    sprayPass();
    game().down(screenOf(kToolHomeRaw));
    ASSERT_EQ(cp()->currentTool(), Soap);
    const Vec2 a{250, 850}, b{500, 850};
    game().move(screenOf(a));
    game().move(screenOf(b));
    EXPECT_LT(cp()->strokeEnd().distance(b), 0.5f);
    EXPECT_LT(cp()->strokeStart().distance(a), 0.5f);
    EXPECT_LT(cp()->wipeProbe()->position().distance(a + Vec2{1, 0}), 1.5f) << "the probe stays on the stroke";
    EXPECT_EQ(cp()->soap()->position().y, cp()->strokeEnd().y);
    if (!headless::Session::canRender()) return;
    // 30 units above the stroke the brush (70 units) has erased, 50 below it has not; with world
    // values the whole stroke would sit about 40 units lower, the other way round.
    EXPECT_EQ(dirtAlpha(cp(), {375, 880}), 0);
    EXPECT_GT(dirtAlpha(cp(), {375, 800}), 0);
}

TEST_F(SqueezedCleaningPopup, BothPassesEndUnderTheBanner) {
    sprayPass();
    game().down(screenOf(kToolHomeRaw));
    sweep(false);
    EXPECT_TRUE(cp()->isDone());
}

// ---- the spray pass within the screen -------------------------------------------------------------------

// The mist lands 150 units right of the finger, and the leftmost points lie left of x = 150: the
// probe's and the point's half-widths (from the pack's picture) must bridge the gap with the
// finger still on the screen, or the pass can never end.
TEST_F(CleaningPopup, TheSprayPassEndsWithTheFingerNeverLeftOfTheScreen) {
    const float reach = cp()->wipeProbe()->contentSize().width * kSprayProbeScaleX / 2 +
                        cp()->checkPoint(1)->contentSize().width / 2;
    float leftmost = 1e9f;
    for (int i = 1; i <= kCheckPointCount; ++i) leftmost = std::min(leftmost, point(i).x);
    EXPECT_GE(leftmost - kMistOffsetRaw.x + reach, 0) << "a point is out of reach from x >= 0";
    game().down(sprayHome());
    sweep(true);
    EXPECT_EQ(cp()->pointCount(), kSprayPassEnd);
    for (const auto* e : events("touch", "op", "move")) {
        EXPECT_GE(e->num("x"), 0);
    }
}

// ---- its script ---------------------------------------------------------------------------------------

// The steps the room's autoplay takes over, steering by pictures and named nodes: they play the
// popup to its pop on the phone's screen and on the squeezed tablet alike.
class CleaningPopupScript : public PopupTest<Cleaning_Popup>, public ::testing::WithParamInterface<Screen> {
protected:
    Screen screen() const override { return GetParam(); }
};

TEST_P(CleaningPopupScript, PlaysThePopupToItsPop) {
    const size_t shots = playScript("cleaning_popup.script");
    if (headless::Session::canRender()) {
        EXPECT_EQ(shots, 4u);
    }
    EXPECT_TRUE(View_Done_Check);
    EXPECT_EQ(pops(), 1);
    EXPECT_TRUE(backBelow());
}

INSTANTIATE_TEST_SUITE_P(Screens, CleaningPopupScript, ::testing::Values(Screen{}, kSqueezed));

}  // namespace
}  // namespace roompoptest
