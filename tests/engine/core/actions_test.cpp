// Actions: eases against their closed forms, jumps, timing of composites, callbacks, "runs an action".
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/action/action.h"
#include "engine_fixture.h"
#include "engine/scene/sprite.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// Checks ease functions as plain maths against closed formulas, then runs actions on nodes of a
// live scene. The scene tests share one pattern: put a node in the running scene, start an action
// on it, step the fixture's 1/60 s clock and read the node's state between steps. Timing is
// checked to the frame, so an action has to finish in the frame that completes its duration,
// neither one earlier nor one later. Several tests stop actions or remove nodes from inside a
// callback, while the engine is still stepping that same action.
struct EaseCase {
    const char* name;
    double (*fn)(double);
    double (*closed)(double);
};

const double kPiD = 3.14159265358979323846;
// The back-in curve turned around, 1 - backIn(1 - t). At t = 0 it gives 1 - 2.70158 + 1.70158 = 0,
// and at t = 1 both powers vanish and leave 1.
double backOutClosed(double t) { return 1 + 2.70158 * std::pow(t - 1, 3) + 1.70158 * std::pow(t - 1, 2); }
double backInClosed(double t) { return 2.70158 * t * t * t - 1.70158 * t * t; }
double elasticOutClosed(double t) {
    // The ends are returned as they are because the formula misses the upper one: at t = 1 the
    // sine is 0.5 and the result 1 + 0.5 / 1024, about 1.0005.
    return t == 0 || t == 1 ? t : std::pow(2, -10 * t) * std::sin((t - 0.075) * 2 * kPiD / 0.3) + 1;
}

TEST(Eases, MatchClosedFormsAtSeveralT) {
    // Expo out needs its own branch at t = 1, since 1 - 2^-10 is about 0.99902, far outside the
    // 1e-9 tolerance.
    const EaseCase cases[] = {
        {"in rate 2", [](double t) { return ease::in(t, 2); }, [](double t) { return t * t; }},
        {"in rate 1 is linear", [](double t) { return ease::in(t, 1); }, [](double t) { return t; }},
        {"out rate 2", [](double t) { return ease::out(t, 2); }, [](double t) { return std::sqrt(t); }},
        {"in-out rate 1 is linear", [](double t) { return ease::inOut(t, 1); }, [](double t) { return t; }},
        {"back in", ease::backIn, backInClosed},
        {"back out", ease::backOut, backOutClosed},
        {"elastic out 0.3", [](double t) { return ease::elasticOut(t, 0.3); }, elasticOutClosed},
        {"sine out", ease::sineOut, [](double t) { return std::sin(t * kPiD / 2); }},
        {"expo out", ease::expoOut, [](double t) { return t == 1 ? 1.0 : 1 - std::pow(2, -10 * t); }},
    };
    for (const auto& c : cases)
        for (double t : {0.0, 0.1, 0.25, 0.5, 0.75, 0.9, 1.0})
            EXPECT_NEAR(c.fn(t), c.closed(t), 1e-9) << c.name << " at t=" << t;
}

TEST(Eases, EndExactlyAtOneAndOvershootWhereTheyShould) {
    // Exact equality matters here: an ease that ends a little off 1 would leave the eased value
    // beside its target.
    for (auto f : {ease::backIn, ease::backOut, ease::backInOut, ease::sineIn, ease::sineInOut, ease::expoIn,
                   ease::expoInOut})
        EXPECT_EQ(f(1.0), 1.0);
    EXPECT_EQ(ease::elasticInOut(1.0, 0.3), 1.0);
    // By the closed forms above, backOut(0.7) is about 1.080 and backIn(0.2) about -0.046.
    EXPECT_GT(ease::backOut(0.7), 1.0);   // overshoots and settles
    EXPECT_LT(ease::backIn(0.2), 0.0);    // pulls back first
    EXPECT_LT(ease::backInOut(0.1), 0.0);
    EXPECT_GT(ease::backInOut(0.9), 1.0);
}

class Actions : public EngineTest {
protected:
    Sprite* sprite() {
        // Every call starts a new scene. The scene owns the sprite, so the returned pointer is
        // good only as long as that scene lives.
        Scene* s = runScene();
        return s->addChild(Sprite::create());
    }
};

TEST_F(Actions, IntervalActionsLandExactlyOnTheirTargets) {
    Sprite* s = sprite();
    s->setPosition(0.3f, 0.1f);
    // Five actions run side by side on one node, each on a property of its own. The longest takes
    // 0.5 s, so the 1 s run also shows that finished actions leave their results alone. The
    // comparisons are exact, which a value summed up from small float steps could miss.
    s->runAction(act::backOut(act::moveTo(0.5, {382.17f, 857.3f})));
    s->runAction(act::scaleTo(0.3, 0.9f, 1.1f));
    s->runAction(act::fadeTo(0.2, 250));
    s->runAction(act::rotateTo(0.4, -130));
    s->runAction(act::tintTo(0.3, 50, 50, 50));
    run(1.0);
    EXPECT_EQ(s->position(), Vec2(382.17f, 857.3f));
    EXPECT_EQ(s->scaleX(), 0.9f);
    EXPECT_EQ(s->scaleY(), 1.1f);
    EXPECT_EQ(s->opacity(), 250);
    EXPECT_EQ(s->rotation(), -130.0f);
    EXPECT_EQ(s->color(), (Color3B{50, 50, 50}));
}

TEST_F(Actions, RotateToTurnsTheShortWayAndEndsOnTheAngleAskedFor) {
    Sprite* s = sprite();
    s->runAction(act::seq(act::rotateBy(0.3, 360), act::rotateTo(0.2, 0)));
    run(0.5);
    EXPECT_EQ(s->rotation(), 0.0f);  // a whole turn earlier does not leave it reading 360
    s->setRotation(350);
    // From 350 to 10 the short way is +20, so half of the 0.4 s reads 360. At the end the angle
    // must read 10, not 370.
    s->runAction(act::rotateTo(0.4, 10));
    run(0.2);
    EXPECT_NEAR(s->rotation(), 360, 1e-3);  // through 360, not back through 180
    run(0.2);
    EXPECT_EQ(s->rotation(), 10.0f);
}

TEST_F(Actions, JumpReachesItsHeightAtMidJumpAndEndsOnTheLine) {
    Sprite* s = sprite();
    s->setPosition(100, 200);
    s->runAction(act::jumpBy(1.0, {0, 0}, 20, 2));  // two jumps of 0.5 s each
    run(0.25);
    EXPECT_NEAR(s->positionY(), 220, 1e-3);
    run(0.25);
    EXPECT_NEAR(s->positionY(), 200, 1e-3);
    run(0.25);
    EXPECT_NEAR(s->positionY(), 220, 1e-3);
    run(0.25);
    EXPECT_EQ(s->position(), Vec2(100, 200));
    // Starts from (100, 200), where the first jump ended. The arc adds nothing at the end of a
    // jump, so only the line counts: 200 - 400 = -200.
    s->runAction(act::jumpBy(0.5, {0, -400}, 200, 1));
    run(0.5);
    EXPECT_EQ(s->position(), Vec2(100, -200));
}

struct TimingCase {
    const char* name;
    ActionRef action;
    double runsFor;  // seconds until "runs an action" turns false
};

TEST_F(Actions, CompositesTakeTheTimeTheirPartsAddUpTo) {
    // The repeat case, for example, takes (0.3 + 0.3) * 2 = 1.2 s, which is 72 frames: still
    // running after 71, finished after 72.
    const TimingCase cases[] = {
        {"sequence adds", act::seq(act::delay(0.5), act::moveBy(1.0, {1, 0}), act::fadeTo(0.5, 0)), 2.0},
        {"spawn lasts as its longest", act::spawn(act::delay(0.3), act::scaleTo(1.0, 2), act::delay(0.5)), 1.0},
        {"repeat multiplies", act::repeat(act::seq(act::scaleTo(0.3, 0.9f), act::scaleTo(0.3, 1)), 2), 1.2},
        {"zero-duration steps take no time", act::seq(act::fadeTo(0, 255), act::delay(0.5), act::moveTo(0, {9, 9})), 0.5},
        {"repeat of a jump", act::repeat(act::easeIn(act::jumpBy(0.5, {0, 0}, 30, 1), 1), 3), 1.5},
    };
    for (const auto& c : cases) {
        // Called by hand to give each case a fresh director; the framework itself calls it only
        // once per test.
        SetUp();
        Sprite* s = sprite();
        s->runAction(c.action);
        // Rounded before the cast, so a product just below a whole number does not lose a frame.
        int frames = static_cast<int>(std::lround(c.runsFor * 60));
        for (int i = 0; i < frames - 1; ++i) frame();
        EXPECT_TRUE(s->isRunningAnyAction()) << c.name << ": still running one frame before the end";
        // The sum of many 1/60 s steps need not equal the duration exactly, yet this frame has to
        // finish the action.
        frame();
        EXPECT_FALSE(s->isRunningAnyAction()) << c.name << ": finished in its last frame";
    }
}

TEST_F(Actions, CallbacksRunInOrderAtTheirTime) {
    Sprite* s = sprite();
    std::vector<std::string> log;
    // Copies the pointer what, since the callback runs long after this helper has returned, but
    // refers to log, which has to outlive the action.
    auto at = [&](const char* what) { return act::call([&, what] { log.push_back(what); }); };
    s->runAction(act::seq(at("a"), act::delay(0.5), at("b"), at("c"), act::delay(0.5), at("d")));
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));  // zero-duration steps happen at the first step
    // One frame is already spent, so 29 more bring the clock to 0.5 s. Both b and c fall due in
    // that same frame.
    run(0.5 - 1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    run(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(Actions, ASequenceStillCountsWhileItsLastCallbackRuns) {
    Sprite* s = sprite();
    // Stays -1 if the callback never runs, which tells that apart from a count of 0.
    int seenInside = -1;
    s->runAction(act::seq(act::delay(0.1), act::call([&] { seenInside = s->numberOfRunningActions(); })));
    run(0.2);
    EXPECT_EQ(seenInside, 1);
    EXPECT_EQ(s->numberOfRunningActions(), 0);
}

TEST_F(Actions, EndlessRepeatCountsAndRunsUntilStopped) {
    Sprite* s = sprite();
    // The count is the largest 32-bit unsigned value. One round takes 1 s, so 120 s uses up 120 of
    // them and the action must still be counted as running.
    s->runAction(act::repeat(act::seq(act::fadeTo(0.5, 255), act::fadeTo(0.5, 0)), 4294967295u));
    s->runAction(act::forever(act::seq(act::delay(1), act::call([] {}))));
    run(120);
    EXPECT_EQ(s->numberOfRunningActions(), 2);
    s->stopAllActions();
    EXPECT_EQ(s->numberOfRunningActions(), 0);
}

TEST_F(Actions, AnEndlessRepeatOfNothingDoesNotHangTheFrame) {
    Sprite* s = sprite();
    int calls = 0;
    // The repeated action has no duration, so a loop that went on until the frame's time was used
    // up would never return. One round per frame gives 60 calls in 60 frames.
    s->runAction(act::forever(act::call([&] { ++calls; })));
    run(1.0);
    EXPECT_EQ(calls, 60);  // once per frame
}

TEST_F(Actions, StoppingFromInsideACallbackStopsTheRestOfTheSequence) {
    Sprite* s = sprite();
    bool after = false;
    // Both callbacks are due in the same frame, so the sequence has to notice in the middle of its
    // step that it was stopped.
    s->runAction(act::seq(act::call([&] { s->stopAllActions(); }), act::call([&] { after = true; })));
    run(0.1);
    EXPECT_FALSE(after);
    EXPECT_FALSE(s->isRunningAnyAction());
}

TEST_F(Actions, APrototypeCanBeRunAgain) {
    Sprite* s = sprite();
    // The same object is started twice, so the first run must not leave its progress behind in it.
    // After 0.2 s of the second run the first half is complete and the scale is 0.5 again.
    ActionRef pulse = act::seq(act::scaleTo(0.2, 0.5f), act::scaleTo(0.2, 1.0f));
    s->runAction(pulse);
    run(0.4);
    s->runAction(pulse);
    run(0.2);
    EXPECT_FLOAT_EQ(s->scaleX(), 0.5f);
}

TEST_F(Actions, ActionsOfANodeOutsideTheRunningSceneWait) {
    runScene();
    auto loose = Sprite::create();
    // The sprite is not in a scene yet. The 2 s that pass must not count, or the 1 s move would
    // already be over when the sprite is added.
    loose->runAction(act::moveTo(1, {50, 0}));
    run(2);
    EXPECT_EQ(loose->position(), Vec2(0, 0));
    Sprite* s = director().runningScene()->addChild(std::move(loose));
    run(1);
    EXPECT_EQ(s->position(), Vec2(50, 0));
}

TEST_F(Actions, RemoveSelfInsideACallbackIsSafe) {
    Scene* sc = runScene();
    for (int i = 0; i < 20; ++i) {
        Sprite* s = sc->addChild(Sprite::create());
        s->addChild(Sprite::create());
        // Both actions reach 0.1 s in the same frame and both remove the sprite. The callback
        // after the first removal still holds the raw pointer s, so the node must not be destroyed
        // while its own actions are being stepped.
        s->runAction(act::seq(act::delay(0.1), act::call([s] { s->removeFromParent(); }),
                              act::call([s] { s->setPosition(1, 1); })));
        s->runAction(act::seq(act::delay(0.1), act::removeSelf()));
    }
    run(0.5);
    EXPECT_TRUE(sc->children().empty());
}

TEST_F(Actions, AnimateShowsEachFrameAndKeepsTheLast) {
    Sprite* s = sprite();
    s->runAction(act::animate({"a.png", "b.png", "c.png", "d.png"}, 0.25));
    frame();
    EXPECT_EQ(s->pictureName(), "a.png");
    // The clock stands at about 0.32 s, inside the second picture's span from 0.25 to 0.5 s. The
    // next run passes the end at 1.0 s, and the last picture stays.
    run(0.3);
    EXPECT_EQ(s->pictureName(), "b.png");
    run(1.0);
    EXPECT_EQ(s->pictureName(), "d.png");
}

TEST_F(Actions, ProgressActionsDriveABar) {
    Scene* sc = runScene();
    ProgressTimer* p = sc->addChild(ProgressTimer::create("bar.png"));
    p->runAction(act::progressFromTo(2, 0, 100));
    run(1);
    EXPECT_NEAR(p->percentage(), 50, 1);
    run(1);
    EXPECT_EQ(p->percentage(), 100);
    // Values above 100 are cut to 100.
    p->setPercentage(130);
    EXPECT_EQ(p->percentage(), 100);
}

}  // namespace
