// The doctor played through the headless host: the tray and its guards, the let-go of every tool,
// the towel's and the creams' counters, the snap tools, the machine's readings, the x-ray and its
// jigsaw, the syrup and its sounds, the exit popup in the middle of a drag.
#include "engine/audio/audio.h"
#include "game/common/setting_panel.h"
#include "tests/game/activities/doctor/doctor_fixture.h"

namespace doctortest {
namespace {

using engine::Rect;

// ---- set-up and the tray ------------------------------------------------------------------------------

TEST_F(DoctorTest, NothingIsTakenBeforeTheTrayHasArrived) {
    relaunch();
    doctor_ = findLayer<Doctore_View>();
    ASSERT_NE(doctor_, nullptr);
    EXPECT_EQ(step(), Towel);
    EXPECT_EQ(doc()->tray()->position(), Vec2(380, -400));
    EXPECT_EQ(doc()->progressFrame()->name(), "OUT");
    wait(0.5);
    EXPECT_FALSE(inputOpen());
    wait(0.6);   // input is open and the tray is on its way up
    ASSERT_TRUE(inputOpen());
    pick(Towel);
    EXPECT_FALSE(doc()->isToolActive()) << "taken while the tray moves";
    game().up(doc()->trayTool(Towel)->position());
    wait(0.5);
    EXPECT_EQ(doc()->tray()->position(), Vec2(380, 146));
    EXPECT_EQ(doc()->trayTool(Towel)->position(), Vec2(388, 158));
    pick(Towel);
    EXPECT_TRUE(doc()->isToolActive());
    EXPECT_EQ(doc()->handTool(Towel)->opacity(), 255);
    EXPECT_EQ(doc()->trayTool(Towel)->opacity(), 0);
    EXPECT_EQ(doc()->progressFrame()->name(), "IN");
}

TEST_F(DoctorTest, ATrayToolThatIsNotShowingCannotBeTaken) {
    pick(Towel);
    game().up({600, 700});   // let go off the nose
    wait(0.1);
    // Another screen's Touch_Enable may open the shared dispatch at any time: the tool, still
    // flying home and hidden in the tray, must not be taken even then.
    engine::director().eventDispatcher().setEnabled(true);
    ASSERT_EQ(doc()->trayTool(Towel)->opacity(), 0);
    pick(Towel);
    EXPECT_FALSE(doc()->isToolActive());
    game().up(doc()->trayTool(Towel)->position());
    wait(0.2);
    EXPECT_EQ(doc()->trayTool(Towel)->opacity(), 255);
    pick(Towel);
    EXPECT_TRUE(doc()->isToolActive());
}

// ---- a tool let go off its target ----------------------------------------------------------------------

class LetGo : public DoctorTest, public ::testing::WithParamInterface<int> {};

TEST_P(LetGo, FliesBackToTheTrayInAFifthAndInputWaitsSevenTenths) {
    const int tool = GetParam();
    playTo(tool);
    ASSERT_EQ(step(), tool);
    const size_t m = game().mark();
    pick(tool);
    ASSERT_TRUE(doc()->isToolActive());
    const Vec2 away{650, 850};   // on no target
    game().move(away);
    game().up(away);
    EXPECT_FALSE(doc()->isToolActive());
    EXPECT_FALSE(inputOpen());
    wait(0.1);
    EXPECT_NE(doc()->handTool(tool)->position(), Vec2(388, 158)) << "still on its way";
    wait(0.12);
    // at 0.2 s it has reached the tray and is parked out of sight; the tray shows it again
    EXPECT_EQ(doc()->handTool(tool)->position(), Vec2(388, -1000));
    EXPECT_EQ(doc()->handTool(tool)->opacity(), 0);
    EXPECT_EQ(doc()->trayTool(tool)->opacity(), 255);
    wait(0.43);
    EXPECT_FALSE(inputOpen()) << "input open before 0.7 s";
    wait(0.1);
    EXPECT_TRUE(inputOpen());
    EXPECT_EQ(step(), tool);
    if (tool == Xray) {
        const int64_t xray = playId("x-ray.mp3", m);
        ASSERT_GT(xray, 0);
        EXPECT_TRUE(stopped(xray, m)) << "the x-ray's loop plays on";
        EXPECT_EQ(doc()->film()->position(), Vec2(388, -1000));
    }
    // and it can be taken again
    pick(tool);
    EXPECT_TRUE(doc()->isToolActive());
}

INSTANTIATE_TEST_SUITE_P(EveryTrayTool, LetGo,
                         ::testing::Values(Towel, Cream, Stethoscope, Machine, Syringe, IcePack, Xray, Bottle));

// ---- towel -------------------------------------------------------------------------------------------------

TEST_F(DoctorTest, TheNoseIsCleanAtTheFortySecondMoveWithTheBarAtEightyFourThenFull) {
    pick(Towel);
    game().move({650, 300});   // off the nose: the towel sounds but nothing is rubbed
    EXPECT_EQ(doc()->noseDirt()->opacity(), 255);
    rubNose(41);
    EXPECT_EQ(doc()->noseDirt()->opacity(), 255 - 5 * 41);
    EXPECT_FLOAT_EQ(doc()->progressBar()->percentage(), 82);
    EXPECT_TRUE(doc()->noseDirt()->isVisible());
    rubNose(1);   // 45 left: 84 %, and the nose is clean
    EXPECT_FLOAT_EQ(doc()->progressBar()->percentage(), 100);
    EXPECT_FALSE(doc()->noseDirt()->isVisible());
    EXPECT_EQ(doc()->noseDirt()->opacity(), 0);
    EXPECT_FALSE(doc()->isToolActive());
    EXPECT_EQ(doc()->lips()->pictureName(), "Doctor_Char_Lips_1.png");
    rubNose(5);   // the finger is still down: nothing more happens
    game().up(onDirt());
    wait(1.2);
    EXPECT_EQ(doc()->progressFrame()->name(), "OUT");
    EXPECT_EQ(doc()->progressBar()->percentage(), 0) << "reset once it has left";
    EXPECT_EQ(step(), Cream);
    wait(0.3);
    EXPECT_EQ(doc()->trayTool(Cream)->position(), Vec2(388, 158));
    wait(1);
    EXPECT_EQ(doc()->lips()->pictureName(), "Doctor_Char_Lips_2.png");
}

TEST_F(DoctorTest, TheTowelSoundStartsAtMostEveryPointSevenNineSeconds) {
    const size_t m = game().mark();
    pick(Towel);
    for (int i = 0; i < 30; ++i) {   // half a second of moves
        game().move({650, 300 + static_cast<float>(i)});
        frame();
    }
    EXPECT_EQ(events("sound", "file", "MP_towel rub.mp3", m).size(), 1u);
    wait(0.3);
    game().move({650, 300});
    EXPECT_EQ(events("sound", "file", "MP_towel rub.mp3", m).size(), 2u);
}

// ---- creams -------------------------------------------------------------------------------------------------

class CreamOrder : public DoctorTest, public ::testing::WithParamInterface<std::vector<int>> {
protected:
    // The creams overlap their neighbours; these places of the probe meet only cream n.
    Vec2 onlyOn(int n) {
        static constexpr Vec2 kAlone[4] = {{}, {-40, 0}, {22, -56}, {32, 30}};
        return fingerFor(doc()->injury(n)->position() + kAlone[n], kCreamProbeRaw);
    }
};

TEST_P(CreamOrder, AnyOrderEachOnceWhileTheOthersKeepTheirHints) {
    playTo(Cream);
    const std::vector<int> order = GetParam();
    pick(Cream);
    for (int n = 1; n <= kCreamCount; ++n)
        EXPECT_EQ(hnd_DoctoreView[n]->hand()->position(), doc()->injury(n)->position()) << "hint " << n;
    for (size_t i = 0; i < order.size(); ++i) {
        const int n = order[i];
        game().move(onlyOn(n));
        game().move(onlyOn(n));   // over it again: it counts once
        EXPECT_EQ(doc()->cream(1)->tag(), static_cast<int>(i) + 1);
        EXPECT_TRUE(doc()->cream(n)->isVisible());
        EXPECT_EQ(doc()->cream(n)->rotation(), 1);
        if (i + 1 < order.size()) {   // (after the last one, hint 1 shows the rubbing)
            EXPECT_EQ(hnd_DoctoreView[n]->hand()->position(), Vec2(10000, 10000)) << "its hint stops";
        }
        for (size_t j = i + 1; j < order.size(); ++j)
            EXPECT_EQ(hnd_DoctoreView[order[j]]->hand()->position(), doc()->injury(order[j])->position())
                << "hint " << order[j] << " keeps blinking";
    }
    EXPECT_FALSE(doc()->isToolActive());
    wait(0.2);
    for (int n = 1; n <= kCreamCount; ++n) {
        EXPECT_EQ(doc()->cream(n)->opacity(), 255);
        EXPECT_EQ(doc()->injury(n)->opacity(), 0);
    }
    EXPECT_FALSE(doc()->isHandRub()) << "not before the tray has gone";
    game().up(onlyOn(order.back()));
    wait(0.6);
    EXPECT_TRUE(doc()->isHandRub());
    EXPECT_EQ(doc()->progressFrame()->name(), "IN");
}

INSTANTIATE_TEST_SUITE_P(Orders, CreamOrder,
                         ::testing::Values(std::vector<int>{1, 2, 3}, std::vector<int>{3, 1, 2},
                                           std::vector<int>{2, 3, 1}));

TEST_F(DoctorTest, OneMoveRubsTwoOverlappingCreamsAndEachIsInAfterThirtyTwo) {
    playTo(Cream);
    applyCreams();
    ASSERT_TRUE(doc()->isHandRub());
    // a probe on the overlap of creams 1 and 2, clear of cream 3
    const Rect c1 = doc()->cream(1)->boundingBox(), c2 = doc()->cream(2)->boundingBox();
    const Vec2 between{(c1.maxX() + c2.minX()) / 2, (c1.center().y + c2.center().y) / 2};
    ASSERT_FALSE(doc()->probe()->boundingBox().intersectsRect(doc()->cream(3)->boundingBox()));
    game().down({100, 300});
    game().move(between);
    ASSERT_FALSE(doc()->probe()->boundingBox().intersectsRect(doc()->cream(3)->boundingBox()));
    EXPECT_EQ(doc()->cream(1)->opacity(), 250);
    EXPECT_EQ(doc()->cream(2)->opacity(), 250);
    EXPECT_EQ(doc()->cream(3)->opacity(), 255);
    EXPECT_FLOAT_EQ(doc()->progressBar()->percentage(), 2);
    EXPECT_EQ(doc()->rubbingHand()->position(), between);
    for (int i = 1; i < 31; ++i) game().move(between);
    EXPECT_EQ(doc()->cream(1)->opacity(), 255 - 5 * 31);
    EXPECT_EQ(doc()->rubbingHand()->tag(), 0);
    game().move(between);   // the 32nd: 95 left, both rubbed in
    EXPECT_EQ(doc()->cream(1)->opacity(), 0);
    EXPECT_EQ(doc()->cream(2)->opacity(), 0);
    EXPECT_EQ(doc()->rubbingHand()->tag(), 2);
    EXPECT_EQ(step(), Cream);
    for (int i = 0; i < 32; ++i) game().move(doc()->cream(3)->position());
    EXPECT_EQ(doc()->rubbingHand()->tag(), 3);
    EXPECT_EQ(step(), Stethoscope);
    EXPECT_FALSE(doc()->isHandRub());
    EXPECT_FALSE(doc()->rubbingHand()->isVisible());
    EXPECT_FLOAT_EQ(doc()->progressBar()->percentage(), 100);
    game().up({0, 0});
}

// ---- the snap tools -----------------------------------------------------------------------------------------

struct SnapCase {
    int tool;
    const char* loop;     // the sound Tool_End must stop ("" when none)
    const char* played;   // a sound the tool plays on its target
};

class SnapTool : public DoctorTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(SnapTool, OnItsTargetItWorksThenGoesBackAndTheTrayBringsTheNext) {
    const SnapCase c = GetParam();
    playTo(c.tool);
    const size_t m = game().mark();
    snap(c.tool);
    EXPECT_FALSE(doc()->isToolActive()) << "on its target the finger no longer holds it";
    game().move({650, 850});   // the tool does not follow any more
    EXPECT_NE(doc()->handTool(c.tool)->position(), Vec2(650, 850));
    wait(snapTime(c.tool));
    EXPECT_EQ(step(), c.tool + 1);
    EXPECT_EQ(doc()->handTool(c.tool)->position(), Vec2(388, -1000));
    EXPECT_TRUE(game().has("sound", "file", c.played, m));
    if (*c.loop) {
        const int64_t id = playId(c.loop, m);
        ASSERT_GT(id, 0);
        EXPECT_TRUE(stopped(id, m)) << c.loop << " plays on";
    }
    EXPECT_TRUE(inputOpen());
}

INSTANTIATE_TEST_SUITE_P(Tools, SnapTool,
                         ::testing::Values(SnapCase{Stethoscope, "heart_beat_eft.mp3", "bubble_pop.mp3"},
                                           SnapCase{Machine, "", "machine_button.mp3"},
                                           SnapCase{Syringe, "", "ouch.mp3"},
                                           SnapCase{IcePack, "ice_on_head.mp3", "ice_on_head.mp3"}));

TEST_F(DoctorTest, TheMachineReadsSixtyToEightyThenNinetyToAHundredWhateverTheSeed) {
    for (uint32_t seed : {1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u}) {
        relaunchWithSeed(seed);
        playTo(Machine);
        snap(Machine);
        wait(0.25);
        const int first = std::stoi(doc()->machineReading()->text());
        EXPECT_GE(first, 60) << "seed " << seed;
        EXPECT_LE(first, 80) << "seed " << seed;
        EXPECT_EQ(doc()->handTool(Machine)->pictureName(), "Doctore_UseTool_4_1.png");
        wait(1);
        const int second = std::stoi(doc()->machineReading()->text());
        EXPECT_GE(second, 90) << "seed " << seed;
        EXPECT_LE(second, 100) << "seed " << seed;
    }
}

// ---- x-ray and the jigsaw --------------------------------------------------------------------------------------

TEST_F(DoctorTest, TheXrayFindsTheBoneAndTheDoctorGoesOnAfterTheJigsaw) {
    playTo(Xray);
    const size_t m = game().mark();
    pick(Xray);
    const int64_t xray = playId("x-ray.mp3", m);
    const Vec2 over{420, 640};
    game().move(over);
    // the window follows the finger: lens and film under it
    EXPECT_EQ(doc()->film()->position(), over);
    frame();
    EXPECT_EQ(doc()->lens()->position(), over);
    game().move(onTarget(Xray));
    EXPECT_TRUE(doc()->xraySpot()->isVisible());
    EXPECT_TRUE(stopped(xray, m));
    wait(1.9);
    EXPECT_EQ(game().sceneTitle(), "Doctore_View");
    wait(0.2);
    EXPECT_EQ(game().sceneTitle(), "Doctore_View_Jigsaw");
    // the finger that found the bone is lifted only under the jigsaw: nothing moves, nothing shuts
    game().move({600, 300});
    game().up({600, 300});
    EXPECT_EQ(doc()->film()->position(), onTarget(Xray));
    wait(1.0);
    EXPECT_TRUE(inputOpen()) << "the jigsaw's panel opens input after a second";
    auto pushes = events("scene", "op", "push", m);
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0]->str("transition"), "fade");
    // the doctor waits under the popup, however long the child takes
    wait(20);
    EXPECT_EQ(doc()->skeleton()->pictureName(), "Doctor_Char_Skeletone_1.png");
    solveJigsaw();
    ASSERT_EQ(game().sceneTitle(), "Doctore_View");
    wait(1.1);
    EXPECT_EQ(doc()->skeleton()->pictureName(), "Doctor_Char_Skeletone_2.png");
    EXPECT_FALSE(doc()->xraySpot()->isVisible());
    EXPECT_EQ(step(), Xray);
    wait(3.2);
    EXPECT_EQ(step(), Bottle);
    EXPECT_EQ(doc()->film()->position(), Vec2(388, -1000));
    EXPECT_EQ(doc()->lens()->position(), Vec2(388, -1000));
}

// ---- the syrup ----------------------------------------------------------------------------------------------------

TEST_F(DoctorTest, TouchesOnTheBottleOrSpoonWhileTheBottleMovesAreIgnored) {
    playTo(Bottle);
    snap(Bottle);
    EXPECT_EQ(step(), Open_Bottle);
    tapBottle();   // still flying onto its place
    EXPECT_EQ(step(), Open_Bottle);
    wait(0.45);
    tapBottle();
    EXPECT_EQ(step(), Pour_Syrup);
    tapBottle();   // the cap is still coming off
    EXPECT_EQ(doc()->spoonSyrup()->numberOfRunningActions(), 0);
    wait(0.8);
    tapBottle();
    EXPECT_EQ(step(), Feed_Syrup);
    wait(0.6);
    game().down(doc()->spoon()->position());   // the bottle is still pouring
    EXPECT_FALSE(doc()->isToolActive());
    game().up(doc()->spoon()->position());
    wait(2.2);
    game().down(doc()->spoon()->position());
    EXPECT_TRUE(doc()->isToolActive());
    game().move({600, 300});
    EXPECT_EQ(doc()->spoon()->position(), Vec2(600, 300));
    game().up({600, 300});
    wait(0.2);
    EXPECT_EQ(doc()->spoon()->position(), Vec2(444, 404)) << "back to its rest";
}

TEST_F(DoctorTest, ThePourStopsOnlyItsOwnSoundNotThePraiseThatGreetsTheFullSpoon) {
    playTo(Pour_Syrup);
    const size_t m = game().mark();
    tapBottle();
    wait(1.65);   // the sparkle and a praise voice at 1.6 s
    const int64_t sparkle = playId("Sparkle_SFx.mp3", m);
    ASSERT_GT(sparkle, 0);
    const int64_t praise = static_cast<int64_t>(Stop_SFX);
    ASSERT_GT(praise, sparkle);
    const int64_t pour = playId("pour_oil.mp3", m);
    ASSERT_GT(pour, 0);
    wait(0.3);   // the spoon is full at 1.8 s
    EXPECT_TRUE(stopped(pour, m));
    EXPECT_FALSE(stopped(sparkle, m));
    EXPECT_FALSE(stopped(praise, m));
    EXPECT_TRUE(events("sound", "op", "stopAll", m).empty());
}

TEST_F(DoctorTest, TheSpoonAtTheMouthEndsTheActivity) {
    playTo(Feed_Syrup);
    const size_t m = game().mark();
    feedSpoon();
    EXPECT_EQ(step(), Finished);
    EXPECT_TRUE(game().has("sound", "file", "Char_drink.mp3", m));
    EXPECT_TRUE(game().has("sound", "file", "cheer.mp3", m));
    EXPECT_TRUE(stn_DoctoreView->nextMenu()->isVisible());
    EXPECT_EQ(doc()->lips()->pictureName(), "Doctor_Char_Lips_1.png");
    // nothing reacts any more
    for (int tool = 1; tool <= kTrayToolCount; ++tool) {
        pick(tool);
        game().up({0, 0});
    }
    tapBottle();
    EXPECT_EQ(step(), Finished);
    EXPECT_FALSE(doc()->isToolActive());
    // next: the loading screen, then the fifth activity
    tap("ZUB_btn_next.png");
    EXPECT_EQ(isSelectedLevel, 5);
    wait(0.1);
    EXPECT_EQ(game().sceneTitle(), "Loading_AD");
}

// ---- pauses ------------------------------------------------------------------------------------------------------

TEST_F(DoctorTest, ADragUnderTheExitPopupStandsStillAndItsLetGoWaitsForNo) {
    playTo(Stethoscope);
    pick(Stethoscope);
    game().move({600, 700});
    back();
    ASSERT_EQ(open_check, 1);
    game().move(onTarget(Stethoscope));   // the game is paused: the tool stays where it was
    EXPECT_EQ(doc()->handTool(Stethoscope)->position(), Vec2(600, 700));
    game().up(onTarget(Stethoscope));
    EXPECT_TRUE(doc()->isToolActive()) << "let go under the dialog";
    tap("ZUB_btn_no.png");
    wait(0.1);
    EXPECT_FALSE(doc()->isToolActive());
    wait(0.8);
    EXPECT_TRUE(inputOpen()) << "input shut for good";
    EXPECT_EQ(step(), Stethoscope);
}

TEST_F(DoctorTest, TheHeartbeatPausesInTheBackgroundAndTheStethoscopeFinishesAfterwards) {
    playTo(Stethoscope);
    snap(Stethoscope);
    wait(1.2);   // the screen is in, the heart beats
    const size_t m = game().mark();
    game().background();
    game().foreground();
    EXPECT_TRUE(game().has("sound", "op", "pauseAll", m));
    EXPECT_TRUE(game().has("sound", "op", "resumeAll", m));
    wait(snapTime(Stethoscope));
    EXPECT_EQ(step(), Machine);
}

TEST_F(DoctorTest, YesInTheJigsawLeavesOnlyTheChooser) {
    doc()->Pop_Bone_Jigsaw();
    wait(2.1);
    ASSERT_EQ(game().sceneTitle(), "Doctore_View_Jigsaw");
    back();
    ASSERT_EQ(open_check, 1);
    tap("ZUB_btn_yes.png");
    wait(0.5);
    EXPECT_EQ(game().sceneTitle(), "ZUB_Level_Screen");
    EXPECT_EQ(engine::director().stack().size(), 1u);
}

}  // namespace
}  // namespace doctortest
