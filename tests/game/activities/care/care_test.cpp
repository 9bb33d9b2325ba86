// The care activity played in the headless host: each stage's trigger, counter and end, the
// follow-up steps, the edge cases a child meets, and the nail tool's last half second.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "game/common/setting_panel.h"
#include "tests/game/activities/care/care_fixture.h"

namespace caretest {
namespace {

TEST_F(CareTest, NothingReactsInTheFirstSecondAndTheTowelComesFirst) {
    relaunch();
    wait(0.5);
    EXPECT_FALSE(inputOpen());
    game().tap(kToolPlaces[Towel]);
    EXPECT_FALSE(view()->isCarrying());
    wait(1.1);   // the towel has come (Panel_Entry) but the table's lock still runs
    EXPECT_EQ(plays("Panel_Entry.mp3"), 1);
    EXPECT_TRUE(inputOpen());
    game().tap(kToolPlaces[Towel]);
    EXPECT_FALSE(view()->isCarrying()) << "a tool still arriving cannot be picked";
    wait(0.7);
    pick(Towel);
    EXPECT_TRUE(view()->isCarrying());
    EXPECT_EQ(view()->useTool(Towel)->opacity(), 255);
    EXPECT_EQ(view()->tableTool(Towel)->opacity(), 0);
    EXPECT_TRUE(view()->barIsIn());
}

TEST_F(CareTest, TheTowelDriesOneDropPerMoveAndEndsAtTheFifteenth) {
    pick(Towel);
    // The towel's spot over drop 12 touches four drops; only one of them dries.
    const Vec2 crowded = fingerFor(Towel, view()->drop(11)->position());
    game().move(crowded);
    EXPECT_EQ(visibleDrops(), kDropCount - 1);
    EXPECT_EQ(view()->useTool(Towel)->tag(), 1);
    EXPECT_FLOAT_EQ(view()->percentage(), kTowelStep);
    for (int i = 0; i < kDropCount - 2 && visibleDrops() > 1; ++i) {
        for (int d = 0; d < kDropCount; ++d)
            if (view()->drop(d)->isVisible()) {
                game().move(fingerFor(Towel, view()->drop(d)->position()));
                break;
            }
    }
    ASSERT_EQ(visibleDrops(), 1);
    EXPECT_EQ(view()->useTool(Towel)->tag(), kDropCount - 1);
    // Moves where no drop is left dry nothing and end nothing.
    game().move(fingerFor(Towel, kDrops[0]));
    EXPECT_EQ(visibleDrops(), 1);
    wait(1);
    EXPECT_EQ(stage(), Towel);
    for (int d = 0; d < kDropCount; ++d)
        if (view()->drop(d)->isVisible()) game().move(fingerFor(Towel, view()->drop(d)->position()));
    EXPECT_EQ(visibleDrops(), 0);
    EXPECT_FLOAT_EQ(view()->percentage(), 100);
    EXPECT_FALSE(view()->isCarrying());
    wait(0.6);
    EXPECT_EQ(stage(), Nappy_To_Bin);
    wait(5);
    EXPECT_EQ(view()->dustBin()->position(), kDustBinIn);
    EXPECT_EQ(visibleDrops(), 0) << "a dried drop stays dry";
}

TEST_F(CareTest, ATowelLetGoFliesHomeAndCanBeTakenAgainAfterTheLocks) {
    pick(Towel);
    game().move(fingerFor(Towel, view()->drop(0)->position()));
    game().up({600, 300});
    EXPECT_FALSE(inputOpen());
    wait(0.3);
    EXPECT_EQ(view()->useTool(Towel)->opacity(), 0);
    EXPECT_EQ(view()->tableTool(Towel)->opacity(), 255);
    wait(0.5);
    EXPECT_TRUE(inputOpen());
    pick(Towel);
    EXPECT_TRUE(view()->isCarrying());
    EXPECT_EQ(view()->useTool(Towel)->tag(), 1) << "the drops dried so far still count";
}

TEST_F(CareTest, TheTissueNeeds120WipesAndStaysInTheHandUntilTheDustbin) {
    playTo(Tissue);
    pick(Tissue);
    EXPECT_EQ(view()->tableTool(Tissue)->opacity(), 255) << "the box stays on the table";
    strokes(Tissue, view()->leaf()->position(), 119);
    EXPECT_EQ(stage(), Tissue);
    EXPECT_EQ(view()->dirt()->opacity(), kDirtFrom - 2 * 119);
    strokes(Tissue, view()->leaf()->position(), 1);
    EXPECT_EQ(stage(), Tissue_To_Bin);
    EXPECT_EQ(view()->dirt()->opacity(), 0);
    EXPECT_TRUE(view()->isCarrying());
    // The dirty tissue follows the finger anywhere but the dustbin.
    game().move({600, 500});
    EXPECT_EQ(view()->useTool(Tissue)->position(), Vec2(600, 500));
    EXPECT_EQ(stage(), Tissue_To_Bin);
    game().move(view()->dustBin()->position());
    EXPECT_EQ(stage(), Fresh_Nappy);
    EXPECT_FALSE(view()->isCarrying());
    wait(1.3);
    EXPECT_EQ(view()->dustBin()->position(), kDustBinOut) << "the dustbin leaves with the tissue";
}

// The nappy at stage 11 and the tissue at stage 12 stay where they are let go; the next touch's
// first move brings them back under the finger, wherever it starts.
struct LetGoCase {
    const char* name;
    int stage;
};
class CareLetGo : public CareTest, public ::testing::WithParamInterface<LetGoCase> {};

TEST_P(CareLetGo, StaysWhereLetGoAndComesBackUnderTheFinger) {
    playTo(GetParam().stage == Nappy_To_Bin ? Nappy_To_Bin : Tissue);
    engine::Sprite* held = view()->nappy();
    if (GetParam().stage == Nappy_To_Bin) {
        game().down(held->position());
    } else {
        held = view()->useTool(Tissue);
        pick(Tissue);
        strokes(Tissue, view()->leaf()->position(), 120);
    }
    ASSERT_EQ(stage(), GetParam().stage);
    game().move({600, 400});
    game().up({600, 400});
    EXPECT_TRUE(view()->isCarrying());
    EXPECT_FALSE(inputOpen()) << "a short pause after the let-go";
    wait(0.1);
    EXPECT_EQ(held->position(), Vec2(600, 400));
    wait(0.15);
    EXPECT_TRUE(inputOpen());
    game().down({500, 200});
    game().move({510, 210});
    EXPECT_EQ(held->position(), Vec2(510, 210));
    game().move(view()->dustBin()->position());
    EXPECT_EQ(stage(), GetParam().stage == Nappy_To_Bin ? Tissue : Fresh_Nappy);
}

INSTANTIATE_TEST_SUITE_P(Care, CareLetGo,
                         ::testing::Values(LetGoCase{"Nappy", Nappy_To_Bin}, LetGoCase{"Tissue", Tissue_To_Bin}),
                         [](const auto& i) { return std::string(i.param.name); });

// The fresh nappy is accepted only when its picture covers the nappy's centre (416, 366).
struct NappyDrop {
    float dx;
    bool accepted;
};
class CareFreshNappy : public CareTest, public ::testing::WithParamInterface<NappyDrop> {};

TEST_P(CareFreshNappy, IsAcceptedOnlyOverTheNappysCentre) {
    playTo(Fresh_Nappy);
    pick(Fresh_Nappy);
    const float half = view()->useTool(Fresh_Nappy)->boundingBox().size.width / 2;
    game().move(kNappy + Vec2{half + GetParam().dx, 0});
    EXPECT_EQ(stage(), GetParam().accepted ? Folding : Fresh_Nappy);
    game().up(kNappy + Vec2{half + GetParam().dx, 0});
    wait(0.5);
    EXPECT_EQ(view()->nappy()->pictureName(), GetParam().accepted ? "Care_Dyper_1.png" : "Care_Dyper_Dirty.png");
    EXPECT_EQ(view()->nappy()->isVisible(), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(Care, CareFreshNappy,
                         ::testing::Values(NappyDrop{-40, true}, NappyDrop{-5, true}, NappyDrop{5, false}, NappyDrop{40, false}),
                         [](const auto& i) {
                             return std::string(i.param.accepted ? "Covering" : "Beside") + "By" +
                                    std::to_string(static_cast<int>(i.param.dx < 0 ? -i.param.dx : i.param.dx));
                         });

TEST_F(CareTest, TheNappyFoldsOnlyInOrder) {
    playTo(Folding);
    engine::Sprite* nappy = view()->nappy();
    // {fold tapped, the picture after it, the next fold}
    const struct {
        int fold;
        const char* picture;
        int next;
    } taps[] = {{2, "Care_Dyper_1.png", 1}, {3, "Care_Dyper_1.png", 1}, {1, "Care_Dyper_2.png", 2},
                {3, "Care_Dyper_2.png", 2}, {2, "Care_Dyper_3.png", 3}, {3, "Care_Dyper_4.png", 1}};
    for (const auto& t : taps) {
        ASSERT_EQ(stage(), Folding);
        const Vec2 where = kFoldTargets[t.fold];
        game().tap(where);
        frame();
        EXPECT_EQ(nappy->pictureName(), t.picture) << "after a tap on fold " << t.fold;
        EXPECT_EQ(nappy->tag(), t.next) << "after a tap on fold " << t.fold;
    }
    EXPECT_EQ(stage(), Dryer);
    EXPECT_EQ(plays("close.mp3"), 3);
    EXPECT_FALSE(view()->leaf()->isVisible());
}

TEST_F(CareTest, TheDryerAndTheCombTake103StrokesEachAndTheCombThinsTheHair) {
    playTo(Dryer);
    pick(Dryer);
    EXPECT_TRUE(view()->dryerParticle()->isActive());
    strokes(Dryer, view()->hairWater()->position(), 102);
    EXPECT_EQ(view()->hairWater()->opacity(), 255 - 2 * 102);
    EXPECT_TRUE(view()->hairWater()->isVisible());
    strokes(Dryer, view()->hairWater()->position(), 1);
    EXPECT_FALSE(view()->hairWater()->isVisible());
    EXPECT_EQ(view()->hairWater()->opacity(), 255);
    EXPECT_EQ(view()->dryHair()->opacity(), 255);
    EXPECT_FALSE(view()->dryerParticle()->isActive());
    game().up({700, 300});
    wait(1.8);
    ASSERT_EQ(stage(), Comb);

    pick(Comb);
    const int strokesEach[] = {1, 50, 51};
    int done = 0;
    for (int n : strokesEach) {
        strokes(Comb, view()->hairWater()->position(), n);
        done += n;
        EXPECT_EQ(view()->dryHair()->opacity(), 255 - 2 * done) << "after " << done << " comb strokes";
        EXPECT_EQ(stage(), Comb);
    }
    strokes(Comb, view()->hairWater()->position(), 1);
    EXPECT_EQ(view()->dryHair()->opacity(), 0) << "combed flat";
    wait(0.6);
    EXPECT_EQ(stage(), Oil);
}

TEST_F(CareTest, TheOilBottlePoursOnceThenTheHandRubsItInWhileTheClockWaits) {
    playTo(Oil);
    pick(Oil);
    game().move(view()->oilTarget()->position() + Vec2{200, 0});
    EXPECT_EQ(stage(), Oil);
    game().move(view()->oilTarget()->position());
    EXPECT_EQ(stage(), Oil_Rub);
    game().up(view()->oilTarget()->position());
    wait(0.3);
    const size_t before = mark();
    game().tap(view()->useTool(Oil)->position());
    EXPECT_EQ(view()->useTool(Oil)->opacity(), kUsedBottle);
    wait(0.1);
    game().tap(view()->useTool(Oil)->position());   // a second touch on the standing bottle
    EXPECT_EQ(plays("Tool_Exit.mp3", before), 1);
    EXPECT_EQ(plays("button_press.mp3", before), 1);
    wait(3.7);
    EXPECT_TRUE(view()->isOilRubbing());
    EXPECT_EQ(plays("drop2.mp3", before), 1);

    rub(99);
    EXPECT_EQ(view()->oilOnBody()->opacity(), 198);
    EXPECT_FALSE(view()->dimmer()->isVisible());
    rub(1);
    EXPECT_EQ(view()->oilOnBody()->opacity(), 255);
    EXPECT_FALSE(view()->isOilRubbing());
    EXPECT_TRUE(view()->dimmer()->isVisible());
    // While the clock is up nothing reacts and the powder has not come.
    wait(4.4);
    EXPECT_EQ(stage(), Oil_Rub);
    EXPECT_LT(view()->tableTool(Powder)->position().y, 0);
    EXPECT_TRUE(game().has("sound", "file", "Clock Timer.mp3"));
    wait(0.2);
    EXPECT_EQ(stage(), Powder);
    EXPECT_FALSE(view()->dimmer()->isVisible());
    EXPECT_EQ(view()->oilOnBody()->opacity(), 0) << "soaked in";
    EXPECT_TRUE(stoppedAgain("Clock Timer.mp3"));
}

TEST_F(CareTest, EveryTouchIsIgnoredWhileTheDimmerShows) {
    view()->dimmer()->setVisible(true);
    pick(Towel);
    game().move(fingerFor(Towel, view()->drop(0)->position()));
    game().up(fingerFor(Towel, view()->drop(0)->position()));
    EXPECT_FALSE(view()->isCarrying());
    EXPECT_EQ(visibleDrops(), kDropCount);
    EXPECT_EQ(plays("button_press.mp3"), 0);
    view()->dimmer()->setVisible(false);
    pick(Towel);
    EXPECT_TRUE(view()->isCarrying());
}

TEST_F(CareTest, ThePowderNeeds100StrokesOverTheBody) {
    playTo(Powder);
    pick(Powder);
    EXPECT_TRUE(view()->powderParticle()->isActive());
    strokes(Powder, view()->bodyOverlay()->position(), 99);
    EXPECT_EQ(view()->bodyOverlay()->tag(), 99);
    EXPECT_TRUE(view()->isCarrying());
    strokes(Powder, view()->bodyOverlay()->position(), 1);
    EXPECT_FALSE(view()->isCarrying());
    EXPECT_FALSE(view()->powderParticle()->isActive());
    wait(0.6);
    EXPECT_EQ(stage(), Nail);
}

TEST_F(CareTest, TheNailToolOnAFinishedHandDoesNothing) {
    playTo(Nail);
    nailTool(1);
    ASSERT_NE(popup(), nullptr);
    cutAll();
    wait(3);
    ASSERT_EQ(game().sceneTitle(), "Care_View");
    wait(1.8);   // the tool goes back to the table
    EXPECT_EQ(view()->handTarget(1)->opacity(), 0);
    const size_t before = mark();
    pick(Nail);
    game().move(fingerFor(Nail, view()->handTarget(1)->position()));
    frame();
    EXPECT_TRUE(view()->isCarrying()) << "the done hand takes nothing";
    EXPECT_EQ(plays("magic_wand_success.mp3", before), 0);
    game().move(fingerFor(Nail, view()->handTarget(2)->position()));
    EXPECT_FALSE(view()->isCarrying());
    EXPECT_EQ(plays("magic_wand_success.mp3", before), 1);
}

// The exit popup while the dryer blows: the game stands still under it with the loop paused, and
// a finger lifted under the dialog lets go only after no, so input is never shut under the pause.
TEST_F(CareTest, TheExitPopupOverACarriedToolHoldsItsLetGoUntilNo) {
    playTo(Dryer);
    pick(Dryer);
    strokes(Dryer, view()->hairWater()->position(), 10);
    const size_t before = mark();
    key(6);
    ASSERT_EQ(open_check, 1);
    EXPECT_TRUE(game().has("sound", "op", "pauseAll", before));
    strokes(Dryer, view()->hairWater()->position(), 10);   // under the dialog nothing moves
    game().up({700, 300});
    EXPECT_EQ(view()->hairWater()->opacity(), 255 - 2 * 10);
    EXPECT_TRUE(view()->isCarrying());
    wait(2);
    EXPECT_TRUE(inputOpen());
    tap("ZUB_btn_no.png");
    EXPECT_EQ(open_check, 0);
    EXPECT_TRUE(game().has("sound", "op", "resumeAll", before));
    wait(0.8);   // the let-go, then its 0.7 s pause
    EXPECT_FALSE(view()->isCarrying());
    EXPECT_TRUE(inputOpen());
    pick(Dryer);
    strokes(Dryer, view()->hairWater()->position(), 92);
    EXPECT_TRUE(view()->hairWater()->isVisible());
    strokes(Dryer, view()->hairWater()->position(), 1);
    EXPECT_FALSE(view()->hairWater()->isVisible()) << "103 strokes in all, none under the dialog";
    game().up({700, 300});
    wait(1.8);
    EXPECT_EQ(stage(), Comb);
}

// To the background while the clock turns and back: the clock goes on where it stopped.
TEST_F(CareTest, TheClockWaitsInTheBackgroundAndGoesOnAfter) {
    playTo(Oil_Rub);
    pour();
    rub();
    ASSERT_TRUE(view()->dimmer()->isVisible());
    wait(2);
    const size_t before = mark();
    game().background();
    EXPECT_TRUE(game().has("sound", "op", "pauseAll", before)) << "the clock's ticking pauses";
    wait(10);
    game().foreground();
    EXPECT_TRUE(game().has("sound", "op", "resumeAll", before));
    EXPECT_TRUE(view()->dimmer()->isVisible());
    EXPECT_EQ(stage(), Oil_Rub);
    wait(2.6);
    EXPECT_EQ(stage(), Powder);
    EXPECT_TRUE(stoppedAgain("Clock Timer.mp3"));
}

// Once both hands are done the nail tool is back on the table for the last half second before the
// end. Taken then, it used to outlive the stage change and stay on screen for good.
TEST_F(CareTest, TheNailToolCannotBeTakenAgainOnceBothHandsAreDone) {
    playTo(Nail);
    for (int k = 1; k <= kNailHands; ++k) {
        nailTool(k);
        cutAll();
        wait(2.6);   // the popup closes 2.5 s after the fifth nail
        ASSERT_EQ(game().sceneTitle(), "Care_View");
        if (k == 1) wait(1.8);
    }
    // Back in the care scene: the tool returns to the table 1.2 s later, input opens at 1.7 s, and
    // the end comes 3 s after the second hand touched (0.8 s of them before the popup): at 2.2 s.
    wait(1.6);
    ASSERT_EQ(stage(), Nail);
    ASSERT_TRUE(inputOpen());
    ASSERT_EQ(view()->tableTool(Nail)->opacity(), 255);
    const size_t before = mark();
    pick(Nail);
    EXPECT_FALSE(view()->isCarrying());
    EXPECT_EQ(plays("button_press.mp3", before), 0);
    // The finger stays down across the end and lets go only then.
    wait(1);
    EXPECT_EQ(stage(), Finished);
    game().up(view()->tableTool(Nail)->position());
    wait(1);
    EXPECT_EQ(view()->useTool(Nail)->opacity(), 0) << "no nail tool left on screen";
    EXPECT_TRUE(stn_CareView->nextMenu()->isVisible());
    EXPECT_TRUE(game().has("sound", "file", "cheer.mp3"));
}

}  // namespace
}  // namespace caretest
