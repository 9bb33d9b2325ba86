// The hint hand's timelines: each operation sampled at the moments its sequence changes, endless
// counts running until the hide, Blink replacing and TapEffect layering, the anchor restored by
// HideHand, and Particle called twice within its delay (the first effect never bursts and goes).
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "common_fixture.h"
#include "game/common/hand_indication.h"
#include "game/common/hit_test.h"

using namespace engine;
using commontest::GameTest;

namespace {

// Runs hint operations on a lone Hand_Indication in an otherwise empty scene and compares its
// pictures with expected values at chosen times. The long checks are tables: a row holds a
// function that starts the hint and one that picks the sprite to watch, and a loop steps frames of
// 1/60 s up to the sample times. Every finished or hidden picture is expected back at kPark, so
// that position serves as the sign that a hint is over. The particle tests follow delayed
// callbacks and the sounds they play.
constexpr Vec2 kPark = Hand_Indication::kPark;

// One moment on a timeline. An empty optional is not checked, so a row can leave out a value that
// says nothing at that time.
struct Sample {
    double t;                       // seconds since the operation was called
    std::optional<Vec2> pos;        // where the picture is
    std::optional<int> opacity;     // or, for the arrow, 255 = shown, 0 = hidden
    std::optional<Vec2> scale;
};

// One row of the table. Samples must be in rising order of time, because runTo can go forward but
// not back.
struct Timeline {
    const char* name;
    std::function<void(Hand_Indication&)> start;
    std::function<Sprite*(Hand_Indication&)> picture;
    std::vector<Sample> samples;
};

Sprite* handOf(Hand_Indication& h) { return h.hand(); }
Sprite* ring1Of(Hand_Indication& h) { return h.ring1(); }
Sprite* ring2Of(Hand_Indication& h) { return h.ring2(); }
Sprite* arrowOf(Hand_Indication& h) { return h.arrow(); }

class Hint : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Reset here because the table tests call SetUp again for each row, and a row's times
        // count from its own start.
        elapsed = 0;
        auto scene = Scene::create();
        scene->setTitle("HintTest");
        // The scene owns the hint and the director then takes the scene, so this is a borrowed
        // pointer that the next SetUp replaces.
        hint = scene->addChild(Hand_Indication::create());
        director().runWithScene(std::move(scene));
    }
    // Frames until `t` seconds after the start (the start being frame 0).
    void runTo(double t) {
        // The small margin absorbs rounding in the summed 1/60 steps, which could otherwise cost
        // an extra frame. A time between frames rounds up: 2.02 s is 121.2 frames, so 122 are run.
        while (elapsed + 1e-9 < t) {
            frame();
            elapsed += 1.0 / 60;
        }
    }
    Hand_Indication* hint = nullptr;
    double elapsed = 0;
};

// At 200 units a second one frame is about 3.3 units, so a slide that is a single frame early or
// late already fails the 0.6 tolerance.
void expectNear(Vec2 got, Vec2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.6) << what;
    EXPECT_NEAR(got.y, want.y, 0.6) << what;
}

// Rows sit just before and just after a change, which pins down both the length and the order of
// the steps. Most end with a sample a little past the last step, where the picture must be parked
// and hidden; TapEffect is the exception and stays up at full scale.
TEST_F(Hint, EachOperationFollowsItsTimeline) {
    // A to B is 200 across and B to C is 300 up. A leg takes one second, so 0.05 s into the first
    // one the hand is at x 110.
    const Vec2 A{100, 100}, B{300, 100}, C{300, 400};
    // The first row traced: 0.5 s of waiting unseen at A, a slide until 1.5 s, then a fade of 0.5
    // s. At 1.75 s the fade is half done, 127 of 255; at 1.95 s a tenth is left, about 25; at 2.02
    // s the hand is parked. With count 2 and no delay the cycle is 1.5 s, so 1.55 s finds it at x
    // 110 again.
    const std::vector<Timeline> table = {
        {"OneWayMove count 1 delay 0.5", [&](Hand_Indication& h) { h.OneWayMove(A, B, 20, 0.5f, 0.8f, 1); }, handOf,
         {{0.45, A, 0, Vec2{0.8f, 0.8f}}, {0.55, Vec2{110, 100}, 255, {}}, {1.0, Vec2{200, 100}, 255, {}},
          {1.5, B, 255, {}}, {1.75, B, 127, {}}, {1.95, B, 25, {}}, {2.02, kPark, 0, {}}}},
        {"OneWayMove count 2 starts over from `from`", [&](Hand_Indication& h) { h.OneWayMove(A, B, 0, 0, 1, 2); },
         handOf, {{1.45, B, 25, {}}, {1.55, Vec2{110, 100}, 255, {}}, {2.95, B, 25, {}}, {3.02, kPark, 0, {}}}},
        {"TowWayMove shuttles there and back", [&](Hand_Indication& h) { h.TowWayMove(A, B, 0, 0.5f, 1, 1); },
         handOf,
         {{0.45, A, 0, {}}, {0.55, Vec2{110, 100}, 255, {}}, {1.5, B, 255, {}}, {2.0, Vec2{200, 100}, 255, {}},
          {2.45, Vec2{110, 100}, 255, {}}, {2.52, kPark, 0, {}}}},
        {"TowMove goes a, b, c and fades", [&](Hand_Indication& h) { h.TowMove(A, B, C, 0, 0, 1, 1); }, handOf,
         {{0.05, Vec2{110, 100}, 255, {}}, {1.0, B, 255, {}}, {1.5, Vec2{300, 250}, 255, {}}, {2.0, C, 255, {}},
          {2.25, C, 127, {}}, {2.52, kPark, 0, {}}}},
        {"Blink fades in and out in place", [&](Hand_Indication& h) { h.Blink(C, 45, 0.2f, 1.2f, 2); }, handOf,
         {{0.15, C, 0, Vec2{1.2f, 1.2f}}, {0.45, C, 127, {}}, {0.7, C, 255, {}}, {1.2, C, 0, {}}, {1.7, C, 255, {}},
          {2.15, C, 25, {}}, {2.22, kPark, 0, {}}}},
        {"TapEffect presses from the current scale and stays up",
         [&](Hand_Indication& h) { h.TapEffect(C, 0.2f, 1.0f, 2, 10); }, handOf,
         {{0.15, C, 0, Vec2{0, 0}}, {0.35, C, 255, Vec2{0.45f, 0.45f}}, {0.5, C, 255, Vec2{0.9f, 0.9f}},
          {0.8, C, 255, Vec2{1, 1}}, {1.1, C, 255, Vec2{0.9f, 0.9f}}, {1.4, C, 255, Vec2{1, 1}},
          {5.0, C, 255, Vec2{1, 1}}}},
        {"Round1Indi1 pulses ring 1", [&](Hand_Indication& h) { h.Round1Indi1(B, 0, 1); }, ring1Of,
         {{0.05, B, 127, Vec2{1, 1}}, {0.1, B, 255, {}}, {0.5, B, 255, Vec2{1, 1.1f}}, {0.88, B, 255, Vec2{1, 0.91f}},
          {0.92, kPark, 0, {}}}},
        {"Round1Indi2 grows ring 2 from nothing", [&](Hand_Indication& h) { h.Round1Indi2(B, 0.5f, 2); }, ring2Of,
         {{0.45, B, 0, Vec2{0, 0}}, {0.8, B, 255, Vec2{0.5f, 0.55f}}, {1.0, B, 255, Vec2{1, 1.1f}},
          {1.4, B, 255, Vec2{1, 0.9f}}, {2.18, B, 255, Vec2{1, 0.91f}}, {2.22, kPark, 0, {}}}},
        {"Arrow1Indi hops in place", [&](Hand_Indication& h) { h.Arrow1Indi(A, 0.3f, 2); }, arrowOf,
         {{0.25, A, 0, {}}, {0.35, {}, 255, {}}, {0.5, Vec2{100, 110}, 255, {}}, {0.7, A, 255, {}},
          {0.9, Vec2{100, 110}, 255, {}}, {1.12, kPark, 0, {}}}},
    };
    for (const Timeline& tl : table) {
        SCOPED_TRACE(tl.name);
        // Makes a new hint for the row, so no action or scale carries over from the one before.
        // The picture has to be fetched after this, as the old sprite belongs to the old hint.
        SetUp();
        tl.start(*hint);
        Sprite* pic = tl.picture(*hint);
        for (const Sample& s : tl.samples) {
            runTo(s.t);
            const std::string at = std::string(tl.name) + " at " + std::to_string(s.t);
            if (s.pos) expectNear(pic->position(), *s.pos, at);
            if (s.opacity) {
                // The arrow is switched by visibility, not faded, so its expected opacity is read
                // as a yes or no. For the others a half-second fade changes about 8.5 a frame,
                // which makes a tolerance of 3 tighter than one frame.
                if (pic == hint->arrow()) EXPECT_EQ(pic->isVisible(), *s.opacity == 255) << at;
                else EXPECT_NEAR(pic->opacity(), *s.opacity, 3) << at;
            }
            if (s.scale) {
                EXPECT_NEAR(pic->scaleX(), s.scale->x, 0.02) << at;
                EXPECT_NEAR(pic->scaleY(), s.scale->y, 0.02) << at;
            }
        }
        TearDown();
    }
}

TEST_F(Hint, TheMovingHintsSetRotationAndScaleAtOnce) {
    // The delay is 2 s and no frame is run before the checks, so rotation, scale and starting
    // point must be set by the call itself and not by the delayed sequence.
    hint->TowMove({1, 2}, {3, 4}, {5, 6}, -30, 2.0f, 0.7f, 1);
    EXPECT_EQ(hint->hand()->rotation(), -30);
    EXPECT_EQ(hint->hand()->scaleX(), 0.7f);
    EXPECT_EQ(hint->hand()->position(), (Vec2{1, 2}));
}

// Pairs a hint with the hide that ends it, because the hand, the two rings and the arrow each have
// their own.
struct Endless {
    const char* name;
    std::function<void(Hand_Indication&)> start, hide;
    std::function<Sprite*(Hand_Indication&)> picture;
};

TEST_F(Hint, MinusOneRunsUntilTheHide) {
    const std::vector<Endless> table = {
        {"OneWayMove", [](auto& h) { h.OneWayMove({0, 0}, {10, 0}, 0, 0, 1, -1); }, [](auto& h) { h.HideHand(); }, handOf},
        {"TowWayMove", [](auto& h) { h.TowWayMove({0, 0}, {10, 0}, 0, 0, 1, -1); }, [](auto& h) { h.HideHand(); }, handOf},
        {"TowMove", [](auto& h) { h.TowMove({0, 0}, {10, 0}, {9, 9}, 0, 0, 1, -1); }, [](auto& h) { h.HideHand(); }, handOf},
        {"Blink", [](auto& h) { h.Blink({5, 5}, 0, 0, 1, -1); }, [](auto& h) { h.HideHand(); }, handOf},
        {"TapEffect", [](auto& h) { h.TapEffect({5, 5}, 0, 1, -1, 0); }, [](auto& h) { h.HideHand(); }, handOf},
        {"Round1Indi1", [](auto& h) { h.Round1Indi1({5, 5}, 0, -1); }, [](auto& h) { h.HideRound1(); }, ring1Of},
        {"Round1Indi2", [](auto& h) { h.Round1Indi2({5, 5}, 0, -1); }, [](auto& h) { h.HideRound2(); }, ring2Of},
        {"Arrow1Indi", [](auto& h) { h.Arrow1Indi({5, 5}, 0, -1); }, [](auto& h) { h.HideArrow1(); }, arrowOf},
    };
    for (const Endless& e : table) {
        SCOPED_TRACE(e.name);
        SetUp();
        e.start(*hint);
        Sprite* pic = e.picture(*hint);
        run(600);  // ten minutes of a hint nobody follows
        EXPECT_TRUE(pic->isRunningAnyAction());
        EXPECT_NE(pic->position(), kPark);
        e.hide(*hint);
        // Checked without running a frame: a hide must stop and park the picture within the call.
        EXPECT_FALSE(pic->isRunningAnyAction());
        EXPECT_EQ(pic->position(), kPark);
        if (pic == hint->arrow()) EXPECT_FALSE(pic->isVisible());
        else EXPECT_EQ(pic->opacity(), 0);
        TearDown();
    }
}

TEST_F(Hint, BlinkReplacesARunningHintWhileTapEffectLayersOnIt) {
    hint->OneWayMove({0, 0}, {100, 0}, 0, 0, 1, -1);
    run(0.1);
    hint->Blink({50, 50}, 0, 0, 1, -1);
    // One action means that Blink stopped the endless slide before starting its own.
    EXPECT_EQ(hint->hand()->numberOfRunningActions(), 1);
    run(0.3);
    EXPECT_EQ(hint->hand()->position(), (Vec2{50, 50}));  // no slide left underneath
    // TapEffect leaves Blink running, hence two actions. A caller who wants the tap alone has to
    // call HideHand first.
    hint->TapEffect({60, 60}, 0, 1, -1, 0);
    EXPECT_EQ(hint->hand()->numberOfRunningActions(), 2);
}

TEST_F(Hint, HideHandAfterTapEffectRestoresTheFingertipAnchor) {
    hint->TapEffect({200, 200}, 0, 1, -1, 0);
    // TapEffect moves the anchor to its own point. If the hide left it there, a later slide would
    // be drawn shifted from the positions it is given.
    EXPECT_EQ(hint->hand()->anchorPoint(), Hand_Indication::kTapAnchor);
    run(1);
    hint->HideHand();
    EXPECT_EQ(hint->hand()->anchorPoint(), Hand_Indication::kHandAnchor);
    EXPECT_EQ(hint->hand()->position(), kPark);
    EXPECT_EQ(hint->hand()->opacity(), 0);
}

TEST_F(Hint, HidesAfterAHintRanOutAreHarmless) {
    hint->OneWayMove({0, 0}, {10, 0}, 0, 0, 1, 1);
    hint->Round1Indi1({0, 0}, 0, 1);
    // Past the end of both hints: the slide with its fade takes 1.5 s and the ring pulse 0.9 s.
    // Ring 2 and the arrow were never started, so their hides run on untouched pictures.
    run(3);
    hint->HideHand();
    hint->HideRound1();
    hint->HideRound2();
    hint->HideArrow1();
    for (Sprite* s : {hint->hand(), hint->ring1(), hint->ring2(), hint->arrow()}) EXPECT_EQ(s->position(), kPark);
}

// Counts direct children of the layer; the comparison adds 1 for a particle system and 0 for
// anything else.
size_t particlesOn(const Node& layer) {
    size_t n = 0;
    for (const auto& c : layer.children()) n += dynamic_cast<ParticleSystem*>(c.get()) != nullptr;
    return n;
}

// The calls come at 0 and 0.2 s, so their callbacks fall due at 0.5 and 0.7 s. Both act on
// whatever completion particle is current, which is the second one by then.
TEST_F(Hint, ParticleTwiceWithinItsDelayBurstsOnlyTheSecondTwice) {
    const size_t from = mark();
    hint->Particle({100, 100}, 0.5f, false);
    ParticleSystem* first = hint->completionParticle();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isActive());
    run(0.2);
    hint->Particle({200, 200}, 0.5f, false);
    ParticleSystem* second = hint->completionParticle();
    // After the next frame the first pointer may be compared but not dereferenced, because that
    // particle has been removed.
    EXPECT_NE(second, first);
    frame();
    EXPECT_EQ(particlesOn(*hint), 1u);  // the first, never started, has gone
    run(0.3);                           // the first call's callback
    // About 0.52 s after the first call and 0.32 s after the second, so the second's own 0.5 s
    // delay cannot have started it.
    EXPECT_TRUE(second->isActive());
    EXPECT_EQ(second->position(), (Vec2{200, 200}));
    run(0.25);                          // and the second's
    const auto files = played(from);
    // Two callbacks with a sparkle and a praise voice each. The sparkles are at 0 and 2, and the
    // voice between them must be one of the known files.
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0], "Sparkle_SFx.mp3");
    EXPECT_EQ(files[2], "Sparkle_SFx.mp3");
    EXPECT_EQ(sound().playing().count(Stop_SFX), 1u);
    EXPECT_EQ(std::count(std::begin(kPraiseVoices), std::end(kPraiseVoices), files[1]), 1);
}

TEST_F(Hint, CheerBurstPlaysCheerAndNoPraise) {
    const size_t from = mark();
    hint->Particle({300, 300}, 0.1f, true);
    run(0.2);
    ASSERT_NE(hint->cheerParticle(), nullptr);
    EXPECT_TRUE(hint->cheerParticle()->isActive());
    EXPECT_EQ(hint->cheerParticle()->pictureName(), "Dressup_Back_5.plist");
    EXPECT_EQ(played(from), std::vector<std::string>{"cheer.mp3"});
    // The cheer has its own particle, so a cheer alone must leave the completion one unset.
    EXPECT_EQ(hint->completionParticle(), nullptr);
}

TEST_F(Hint, AReplacedBurstPlaysOutBeforeItGoes) {
    hint->Particle({100, 100}, 0, false);
    run(0.1);
    ParticleSystem* first = hint->completionParticle();
    ASSERT_TRUE(first->isActive());
    // The 5 s delay outlasts the test, so the new particle is still waiting at the end and any
    // particles on screen come from the first. Unlike one that never started, an active burst has
    // to survive being replaced.
    hint->Particle({200, 200}, 5, false);
    run(0.1);
    // still on screen with its particles: the child sees the whole burst
    EXPECT_EQ(particlesOn(*hint), 2u);
    EXPECT_GT(first->particleCount(), 0);
    run(3);
    // The old burst has finished and removed itself; the one left is the waiting replacement.
    EXPECT_EQ(particlesOn(*hint), 1u);
    EXPECT_EQ(hint->completionParticle()->position(), (Vec2{200, 200}));
}

}  // namespace
