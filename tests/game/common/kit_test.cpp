// The activity kit through its demonstration activity: stages traced as they change, the carried
// tool's pick, follow, let-go and kept sound, rub spots under the probe with their done rule, the
// hand-over to the next tool, the end, the baby's face, the per-screen globals that go with their
// scene, and the navigation the shared pieces leave through.
#include <gtest/gtest.h>

#include "common_fixture.h"
#include "demo_activity.h"
#include "demo_kit_activity.h"
#include "engine/base/log.h"
#include "game/app/navigation.h"
#include "game/app/state.h"
#include "game/common/motion.h"
#include "game/menus/menu_navigation.h"

using namespace engine;
using commontest::GameTest;

namespace {

class Kit : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        director().runWithScene(Demo_Kit_View::createScene());
        demo = runningLayer<Demo_Kit_View>();
        ASSERT_NE(demo, nullptr);
        run(1.1);  // the panel's input gate
    }
    // The finger that puts the tool's probe on spot i (the tool hangs above the finger).
    Vec2 fingerOn(int i) const {
        return Demo_Kit_View::kSpotAt[i] - Vec2{0, demo->tool.sprite()->contentSize().height / 2};
    }
    void foam(int from, int to) {
        for (int i = from; i < to; ++i) move(fingerOn(i));
    }
    void foamAll() {
        down(demo->sponge->position());
        foam(0, Demo_Kit_View::kSpots);
        up({100, 900});
    }
    void wipeAll() {
        run(1.0);  // the sponge leaves, the towel pops in
        down(demo->towel->position());
        foam(0, Demo_Kit_View::kSpots);
        up({100, 900});
    }
    std::vector<trace::StageChange> stages(size_t from = 0) const { return trace::stages(events, "Demo_Kit_View", from); }

    Demo_Kit_View* demo = nullptr;
};

TEST_F(Kit, EveryStageChangeIsTracedOnceWithWhereItCameFrom) {
    foamAll();
    wipeAll();
    EXPECT_EQ(stages(), (std::vector<trace::StageChange>{{"Demo_Kit_View", 1, 2}, {"Demo_Kit_View", 2, 3}}));
    EXPECT_EQ(demo->sponge->tag(), Demo_Kit_View::Done);  // kept in the holder's tag too
    const size_t m = mark();
    demo->stage.set(Demo_Kit_View::Done);  // the same stage again
    EXPECT_TRUE(stages(m).empty());
}

TEST_F(Kit, APickedToolFollowsAndLetGoFliesHomeStoppingItsSound) {
    const size_t m = mark();
    down(demo->sponge->position());
    ASSERT_TRUE(demo->tool.dragging());
    EXPECT_FALSE(demo->sponge->isVisible());
    EXPECT_EQ(demo->tool.sprite()->pictureName(), "BV_Soap_Use.png");
    EXPECT_EQ(demo->tool.sprite()->anchorPoint(), Demo_Kit_View::kToolAnchor);
    auto loops = trace::find(events, "sound", "file", "Sponge_rub.mp3", m);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_TRUE(loops[0]->flag("loop"));
    move({600, 700});
    EXPECT_EQ(demo->tool.sprite()->position(), (Vec2{600, 700}));

    up({600, 700});
    EXPECT_FALSE(demo->tool.dragging());
    auto stops = trace::find(events, "sound", "op", "stop", m);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0]->num("id"), loops[0]->num("id"));
    run(0.2);
    EXPECT_FALSE(demo->sponge->isVisible());  // still on its way
    run(0.15);
    EXPECT_TRUE(demo->sponge->isVisible());
    EXPECT_EQ(demo->tool.sprite()->position(), kit::kPark);
    EXPECT_TRUE(demo->hand()->hand()->isRunningAnyAction());  // its hint again
}

TEST_F(Kit, EachMoveHandlesOneSpotAndTheRuleEndsTheTool) {
    down(demo->sponge->position());
    move(fingerOn(0));
    move(fingerOn(0));  // already foamed: nothing new under the probe
    EXPECT_EQ(demo->counter, 1);
    EXPECT_EQ(demo->spots.shownCount(), 1);
    EXPECT_EQ(demo->spots.firstUnder(demo->tool.probe({-3, -3}, {10, 10}), true), 0);
    foam(1, Demo_Kit_View::kSpots - 1);
    EXPECT_TRUE(demo->stage.is(Demo_Kit_View::Sponge));
    foam(Demo_Kit_View::kSpots - 1, Demo_Kit_View::kSpots);
    EXPECT_TRUE(demo->stage.is(Demo_Kit_View::Towel));
    EXPECT_FALSE(demo->tool.dragging());
    EXPECT_EQ(demo->spots.shownCount(), Demo_Kit_View::kSpots);
}

TEST_F(Kit, TheHandOverSparklesThenBringsTheNextToolWithItsSoundAndHint) {
    down(demo->sponge->position());
    const size_t m = mark();
    foam(0, Demo_Kit_View::kSpots);
    // at once: the bar out full, the sponge's loop stopped, the happy face
    EXPECT_EQ(demo->bar.percent(), 100);
    EXPECT_FALSE(demo->bar.isIn());
    EXPECT_EQ(trace::find(events, "sound", "op", "stop", m).size(), 1u);
    EXPECT_EQ(demo->face.lips()->pictureName(), "EV_Character_Lips_Exp_1.png");
    EXPECT_TRUE(trace::played(events, m).empty());
    run(0.25);  // the completion burst: its sound and a praise voice
    auto sounds = trace::played(events, m);
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0], "Sparkle_SFx.mp3");
    EXPECT_EQ(sounds[1].rfind("Appriciation", 0), 0u) << sounds[1];
    EXPECT_EQ(demo->towel->scaleX(), 0);
    run(0.3);  // the sponge has left: the towel pops in
    sounds = trace::played(events, m);
    EXPECT_EQ(sounds.back(), "popup_on.mp3");
    EXPECT_TRUE(demo->bar.isIn());
    EXPECT_EQ(demo->bar.percent(), 0);
    run(0.3);
    EXPECT_EQ(demo->towel->scaleX(), 1);
    EXPECT_TRUE(demo->hand()->hand()->isRunningAnyAction());
}

TEST_F(Kit, ALetGoThatLocksShutsInputForSevenTenths) {
    foamAll();
    run(1.0);
    down(demo->towel->position());
    const size_t m = mark();
    up({600, 700});
    auto gate = trace::find(events, "input", {}, {}, m);
    ASSERT_EQ(gate.size(), 1u);
    EXPECT_FALSE(gate[0]->flag("on"));
    run(0.65);
    EXPECT_EQ(trace::find(events, "input", {}, {}, m).size(), 1u);
    run(0.1);
    gate = trace::find(events, "input", {}, {}, m);
    ASSERT_EQ(gate.size(), 2u);
    EXPECT_TRUE(gate[1]->flag("on"));
}

// The place blinks dark and light by turns for as long as its piece is carried; settled, it stops and
// is white again, or, going transparent under its piece, keeps the tint it stood at.
TEST_F(Kit, ACarriedPiecesPlaceBlinksUntilItSettles) {
    const kit::PlaceBlink blink{.dark = {10, 10, 10}, .light = {80, 80, 80}, .half = 0.5};
    Sprite* place = demo->addChild(Sprite::create());
    kit::blinkPlace(place, blink);
    run(0.5);
    EXPECT_EQ(place->color(), blink.dark);
    run(0.5);
    EXPECT_EQ(place->color(), blink.light);
    run(3.25);  // still going, half way back to dark
    EXPECT_TRUE(place->isRunningAnyAction());
    const Color3B between = place->color();
    EXPECT_GT(between.r, blink.dark.r);
    EXPECT_LT(between.r, blink.light.r);

    kit::settlePlace(place, false);
    run(1.0);
    EXPECT_FALSE(place->isRunningAnyAction());
    EXPECT_EQ(place->color(), between);
    kit::blinkPlace(place, blink);
    run(0.25);
    kit::settlePlace(place);
    EXPECT_FALSE(place->isRunningAnyAction());
    EXPECT_EQ(place->color(), Color3B::white());
}

TEST_F(Kit, AWaitingPictureBreathesAroundTheMeanLayoutScale) {
    Sprite* tool = demo->addChild(Sprite::create());
    tool->runAction(kit::breathe(0.5, 0.8f));
    const float m = meanScale();
    run(0.5);
    EXPECT_FLOAT_EQ(tool->scaleX(), 0.8f * m);
    run(0.5);
    EXPECT_FLOAT_EQ(tool->scaleX(), m);
    run(5.0);  // and again, without end
    EXPECT_TRUE(tool->isRunningAnyAction());
}

TEST_F(Kit, APictureSwellsItsCountWithItsRestsAndClicks) {
    Sprite* piece = demo->addChild(Sprite::create());
    const size_t m = mark();
    piece->runAction(kit::swell(0.5, 2, 0.5, 0.8f, {.by = 0.2f, .rest = 1.0, .click = true}));
    run(1.0);
    EXPECT_FLOAT_EQ(piece->scaleX(), 1.0f);
    run(0.5);
    EXPECT_FLOAT_EQ(piece->scaleX(), 0.8f);
    run(0.5);  // resting
    EXPECT_FLOAT_EQ(piece->scaleX(), 0.8f);
    run(2.6);  // the second swell and its rest: done
    EXPECT_FALSE(piece->isRunningAnyAction());
    EXPECT_EQ(trace::timesPlayed(events, kit::sfx::kClick, m), 2);
}

// A piece taken up shows its place blinking and is carried on top in its carried picture; let go
// on the 1 x 1 square at its place's centre it is caught, anywhere else it flies back and lies as
// it lay, its place see-through again.
TEST_F(Kit, APieceIsTakenCaughtOnlyOnItsPlaceOrFliesBackToLieAsItLay) {
    Sprite* place = demo->addChild(Sprite::create());
    place->setContentSize({40, 40});
    place->setPosition({300, 300});
    place->setOpacity(0);
    Sprite* piece = demo->addChild(Sprite::create());
    piece->setPosition({100, 100});
    piece->setScale(0.85f);
    Sprite* probe = demo->addChild(Sprite::create());
    probe->setContentSize({10, 10});
    const size_t m = mark();

    kit::takePiece(place, piece, {.dark = {50, 50, 50}}, 2, "carried.png");
    EXPECT_EQ(place->opacity(), 255);
    EXPECT_TRUE(place->isRunningAnyAction());
    EXPECT_EQ(piece->scaleX(), 1.0f);
    EXPECT_EQ(piece->localZOrder(), 2);
    EXPECT_EQ(piece->pictureName(), "carried.png");

    probe->setPosition({307, 307});  // its box starts at 302: past the square at 300..301
    EXPECT_FALSE(kit::onItsPlace(probe, place));
    probe->setPosition({305, 305});
    EXPECT_TRUE(kit::onItsPlace(probe, place));

    kit::settlePlace(place);
    kit::flyBack(place, piece, 0.3, "Tool_Exit.mp3",
                 {.at = {100, 100}, .z = 1, .scale = 0.85f, .picture = "lying.png"});
    EXPECT_EQ(place->opacity(), 0);
    run(0.4);
    EXPECT_EQ(trace::played(events, m), std::vector<std::string>{"Tool_Exit.mp3"});
    EXPECT_EQ(piece->position(), Vec2(100, 100));
    EXPECT_EQ(piece->localZOrder(), 1);
    EXPECT_EQ(piece->scaleX(), 0.85f);
    EXPECT_EQ(piece->pictureName(), "lying.png");
}

TEST_F(Kit, TheEndShowsNextAndCheers) {
    foamAll();
    const size_t m = mark();
    wipeAll();
    EXPECT_TRUE(demo->panel()->nextMenu()->isVisible());
    run(0.15);
    const auto sounds = trace::played(events, m);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "cheer.mp3"), sounds.end());
}

// ---- the baby's face ----------------------------------------------------------------------------

TEST_F(Kit, TheHappyFaceHoldsItsSecondAndNoIdleFaceFollowsIt) {
    kit::BabyFace& face = demo->face;
    face.express(kit::Happy);
    face.express(kit::Attentive);
    face.express(kit::Idle);
    EXPECT_EQ(face.lips()->pictureName(), "EV_Character_Lips_Exp_1.png");
    EXPECT_FALSE(face.idlePending());
    run(1.05);
    EXPECT_EQ(face.lips()->pictureName(), "EV_Character_Lips_Exp_2.png");
    EXPECT_FALSE(face.holdsHappy());
    EXPECT_FALSE(face.idlePending());
}

TEST_F(Kit, TheIdleFaceComesEightSecondsAfterTheLastCall) {
    kit::BabyFace& face = demo->face;
    face.express(kit::Attentive);
    face.express(kit::Idle);
    run(5);
    face.express(kit::Idle);  // starts the wait again
    run(7.9);
    EXPECT_EQ(face.lips()->pictureName(), "EV_Character_Lips_Exp_2.png");
    run(0.2);
    const std::string idle = face.lips()->pictureName();
    EXPECT_TRUE(idle == "EV_Character_Lips_Exp_4.png" || idle == "EV_Character_Lips_Exp_5.png") << idle;
    face.express(kit::Delighted);
    EXPECT_EQ(face.lips()->pictureName(), "EV_Character_Lips_Exp_1.png");
    face.express(99);  // not a face: nothing
    EXPECT_EQ(face.lips()->pictureName(), "EV_Character_Lips_Exp_1.png");
}

TEST_F(Kit, TheEyesBlinkUntilShutAndBlinkAgainAfter) {
    kit::BabyFace& face = demo->face;
    int shut = 0;
    for (int f = 0; f < 60 * 5; ++f, frame()) shut += face.eyelids()->isVisible();
    EXPECT_GT(shut, 0);
    EXPECT_LT(shut, 60);  // shut 0.15 s of every 2.15 s
    face.shutEyes();
    run(3);
    EXPECT_TRUE(face.eyelids()->isVisible());
    EXPECT_FALSE(face.eyelids()->isRunningAnyAction());
    face.blink();
    EXPECT_EQ(face.eyelids()->numberOfRunningActions(), 1);
}

// ---- ownership and navigation -------------------------------------------------------------------

TEST_F(Kit, TheScenesGlobalsGoWithTheScene) {
    EXPECT_EQ(DEMO_Hand, demo->hand());
    EXPECT_EQ(DEMO_stn, demo->panel());
    director().replaceScene(Demo_View::createScene());
    frame();  // the old scene is destroyed at the end of the frame
    EXPECT_EQ(DEMO_Hand, nullptr);
    EXPECT_EQ(DEMO_stn, nullptr);
}

TEST_F(Kit, AGlobalTakenOverByANewerSceneIsLeftToIt) {
    director().replaceScene(Demo_Kit_View::createScene());
    Demo_Kit_View* second = runningLayer<Demo_Kit_View>();
    frame();  // the first one goes now, after the second has bound the globals
    EXPECT_EQ(DEMO_Hand, second->hand());
    EXPECT_NE(DEMO_Hand, nullptr);
}

// A scene that writes its globals itself, as a plain assignment, is cleaned up after all the same.
class Globals_By_Hand : public ActivityScene {
public:
    Globals_By_Hand() : ActivityScene({.name = "Globals_By_Hand", .gate = ActivitySetup::Gate::Panel}) {}

protected:
    bool Build() override {
        DV_Hand = Add_Hand(5);
        RCV_Hand[2] = Add_Hand(6);
        DV_stn = Add_Panel(3);
        return true;
    }
};

TEST_F(Kit, GlobalsSetByHandGoWithTheSceneToo) {
    director().replaceScene(makeScene<Globals_By_Hand>("Globals_By_Hand"));
    frame();
    ASSERT_NE(DV_Hand, nullptr);
    ASSERT_NE(RCV_Hand[2], nullptr);
    int elsewhere = 0;  // stands for another scene's layer: only compared, never used
    auto* other = reinterpret_cast<Hand_Indication*>(&elsewhere);
    RCV_Hand[3] = other;  // someone else's, left alone
    director().replaceScene(Demo_View::createScene());
    frame();
    EXPECT_EQ(DV_Hand, nullptr);
    EXPECT_EQ(RCV_Hand[2], nullptr);
    EXPECT_EQ(DV_stn, nullptr);
    EXPECT_EQ(RCV_Hand[3], other);
    RCV_Hand[3] = nullptr;
}

TEST_F(Kit, WithoutMenusInstalledLeavingForTheChooserDoesNothing) {
    const Navigation old = setNavigation({});
    const size_t m = mark();
    EXPECT_FALSE(openChooser());
    EXPECT_FALSE(openLoading());
    EXPECT_EQ(director().runningScene()->title(), "Demo_Kit_View");
    EXPECT_EQ(trace::logLines(events, m).size(), 0u);  // a developer warning, not a game log line
    setNavigation(old);
    EXPECT_TRUE(openChooser());
    frame();
    EXPECT_EQ(director().runningScene()->title(), "ZUB_Level_Screen");
    EXPECT_EQ(director().stackDepth(), 1u);
}

}  // namespace
