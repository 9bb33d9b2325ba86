// The bath played through the headless host: each tool's gesture, hit test, counter and ending,
// the hints and sounds around them, the exit popup in the middle of a stage and the touch-up log.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/audio/audio.h"
#include "game/common/exit_popup.h"
#include "game/common/setting_panel.h"
#include "tests/game/activities/bath/bath_fixture.h"

namespace bathtest {
namespace {

using namespace bath;

// ---- set-up ---------------------------------------------------------------------------------------

TEST_F(BathTest, OpensWithEveryToolHiddenAndTheTapHinted) {
    // The log index starts at 1 rather than 0, and the touch-up log puts it in the brackets of its
    // first line.
    EXPECT_EQ(stage(), Tub_Empty);
    EXPECT_EQ(bath()->logIndex(), 1);
    // The tools are hidden by a scale of zero, not by being absent, so each can already be found
    // by its node name.
    for (const engine::Sprite* tool : {bath()->bubbleBottle(), bath()->soapStand(), bath()->shower(), bath()->shampoo()})
        EXPECT_EQ(tool->scaleX(), 0) << tool->pictureName();
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(bath()->toyShadow(k)->scaleX(), 0);
    for (int i = 0; i < 45; ++i) {
        EXPECT_FALSE(bath()->bodyBubble(i)->isVisible());
        // every drop drips from its own bubble
        EXPECT_NEAR(bath()->bodyDrop(i)->positionX(), bath()->bodyBubble(i)->positionX(), 0.01);
    }
    // The first and last body bubbles and the last head bubble stand for the whole layout; a
    // shifted or reordered table would move at least one end.
    EXPECT_EQ(bath()->bodyBubble(0)->position(), Vec2(288.77f, 534.07f));
    EXPECT_EQ(bath()->bodyBubble(44)->position(), Vec2(386.05f, 722.13f));
    EXPECT_EQ(bath()->headBubble(14)->position(), Vec2(369.66f, 785.46f));
    EXPECT_EQ(BV_Hand->hand()->position(), Vec2(699.39f, 600.28f));
    // An x of 1500 keeps the progress bar out of the way; the stages that use it bring it to x
    // 700.
    EXPECT_EQ(bath()->progressBack()->position(), Vec2(1500, 500));
    // the top banner is asked for, the rectangle banner hidden
    auto ads = adCalls();
    EXPECT_NE(std::find(ads.begin(), ads.end(), "rectangleBannerHide"), ads.end());
}

// A scale of zero must also turn off the hit test, or a child could start a later stage's tool
// from the empty tub.
TEST_F(BathTest, ToolsAtScaleZeroIgnoreTouches) {
    for (const engine::Sprite* tool : {bath()->bubbleBottle(), bath()->soapStand(), bath()->shower(), bath()->shampoo()}) {
        // The touch lands 40 units above the anchor, where the tool would be at full size, so only
        // its scale can be the reason it is refused.
        pickTool(tool);
        game().up(tool->position());
        EXPECT_FALSE(bath()->isDragging());
    }
    EXPECT_EQ(stage(), Tub_Empty);
}

// ---- the baby's face --------------------------------------------------------------------------------

TEST_F(BathTest, TheIdleFaceComesEightSecondsAfterTheLastCall) {
    // The first call starts a wait that would end at 8 s. The second, at 5 s, must replace it, so
    // at 10 s the waiting face still shows; an old wait left running would have changed it by
    // then.
    bath()->Lips_Expression(Idle);
    wait(5);
    bath()->Lips_Expression(Idle);  // restarts the wait
    wait(5);
    EXPECT_EQ(bath()->lips()->pictureName(), "EV_Character_Lips_Exp_2.png");
    // This makes 8.1 s since the second call, just past the eight. The idle face may be either of
    // two pictures, so both are accepted.
    wait(3.1);
    const std::string idle = bath()->lips()->pictureName();
    EXPECT_TRUE(idle == "EV_Character_Lips_Exp_4.png" || idle == "EV_Character_Lips_Exp_5.png") << idle;
}

// While the happy face holds its second, later calls are dropped and not queued: after 1.05 s the
// lips go to picture 2, whichever faces were asked for meanwhile.
TEST_F(BathTest, TheHappyFaceHoldsItsSecondAgainstOtherFaces) {
    bath()->Lips_Expression(Happy);
    bath()->Lips_Expression(Attentive);
    bath()->Lips_Expression(Delighted);
    EXPECT_EQ(bath()->lips()->pictureName(), "EV_Character_Lips_Exp_1.png");
    wait(1.05);
    EXPECT_EQ(bath()->lips()->pictureName(), "EV_Character_Lips_Exp_2.png");
    // the callback's idle call finds the lips still busy, so no idle face follows
    EXPECT_FALSE(bath()->background()->isRunningAnyAction());
}

// ---- tap -------------------------------------------------------------------------------------------

TEST_F(BathTest, TapIgnoredWhileTheTubFillsThenClosesIt) {
    // The local name hides the fixture's tap(), which is why the touches below are written
    // this->tap.
    const Vec2 tap = onScreen(bath()->tap());
    size_t m = game().mark();
    this->tap(tap.x, tap.y);
    EXPECT_EQ(stage(), Water_Running);
    EXPECT_EQ(bath()->tap()->pictureName(), "BV_Tap_On.png");
    EXPECT_TRUE(bath()->tapWater()->isActive());
    // The id is kept so that the stop event later can be matched to this very play. playId gives 0
    // when nothing played, which the assertion rules out.
    const int64_t fill = playId("Tub_Water_Fill.mp3", m);
    ASSERT_GT(fill, 0);

    wait(2);
    // At 2 s of the 5.5 s fill the touch must do nothing: the stage stays and no sound is stopped.
    this->tap(tap.x, tap.y);  // still filling
    EXPECT_EQ(stage(), Water_Running);
    EXPECT_TRUE(events("sound", "op", "stop", m).empty());

    wait(4);  // 5.5 s in all: full, and the hand taps the tap again
    // The water climbs 310 units from 95.81 to 405.81. Back and front must rise by the same
    // amount, or the two halves of the surface would come apart.
    const float risen = bath()->waterBack()->positionY();
    EXPECT_NEAR(risen, 95.81f + 310, 0.01);
    EXPECT_NEAR(bath()->waterFront()->positionY(), 95.81f + 310, 0.01);
    EXPECT_EQ(BV_Hand->hand()->position(), Vec2(699.39f, 600.28f));

    // A fresh mark leaves out the fill's own events, so the first stop found below must come from
    // this closing touch.
    m = game().mark();
    this->tap(tap.x, tap.y);
    EXPECT_EQ(stage(), Toys);
    EXPECT_FALSE(bath()->tapWater()->isActive());
    auto stops = events("sound", "op", "stop", m);
    ASSERT_FALSE(stops.empty());
    EXPECT_EQ(static_cast<int64_t>(stops[0]->num("id")), fill);
    wait(1.2);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(bath()->toyShadow(k)->scaleX(), 1);
    // One pop sound for each of the three shadows.
    EXPECT_EQ(timesPlayed("Button_Scale.mp3", m), 3);
}

// ---- toys --------------------------------------------------------------------------------------------

class ToyOrder : public BathTest, public ::testing::WithParamInterface<std::array<int, 3>> {};

// The order is a parameter because the stage must depend on how many toys are placed, not on which
// one comes last.
TEST_P(ToyOrder, AnyOrderFillsTheTubAndOnlyTheThirdBringsTheBottle) {
    playTo(Toys);
    const auto order = GetParam();
    for (int n = 0; n < 3; ++n) {
        // Checked before every toy, the third included, so a bottle that came after two toys would
        // be caught.
        EXPECT_EQ(bath()->bubbleBottle()->scaleX(), 0) << "bottle before toy " << n + 1;
        placeToy(order[n]);
        EXPECT_EQ(bath()->toyShadow(order[n])->tag(), kPlaced);
        EXPECT_EQ(bath()->waterToy(order[n])->opacity(), 255);
        EXPECT_TRUE(bath()->waterToy(order[n])->isVisible());
    }
    // Gives the bottle time to pop in to full scale; the stage itself depends on the third toy.
    wait(0.5);
    EXPECT_EQ(stage(), Bubble_Bath);
    EXPECT_EQ(bath()->bubbleBottle()->scaleX(), 1);
}

// Each toy comes last in one of the three orders, and first in one, so no single toy can be the
// one that triggers the bottle.
INSTANTIATE_TEST_SUITE_P(Orders, ToyOrder,
                         ::testing::Values(std::array<int, 3>{1, 2, 3}, std::array<int, 3>{3, 1, 2},
                                           std::array<int, 3>{2, 3, 1}));

TEST_F(BathTest, AToyLetGoElsewhereFliesBackAndCanBeTakenAgain) {
    playTo(Toys);
    // The point is away from the toy's place, so the shadow must come back, the toy in the water
    // must stay hidden and the carried picture must return to its park position.
    carryToy(2, {600, 800});
    wait(0.5);
    EXPECT_TRUE(bath()->toyShadow(2)->isVisible());
    EXPECT_NE(bath()->toyShadow(2)->tag(), kPlaced);
    EXPECT_FALSE(bath()->waterToy(2)->isVisible());
    EXPECT_EQ(bath()->carried()->position(), ActivityScene::kPark);
    // dropped over another toy's place: still not its own
    carryToy(2, waterToyCentre(1));
    wait(0.5);
    EXPECT_NE(bath()->toyShadow(2)->tag(), kPlaced);
    placeToy(2);
    EXPECT_EQ(bath()->toyShadow(2)->tag(), kPlaced);
    // One toy of three is placed, so the earlier misses must not have counted towards the end of
    // the stage.
    EXPECT_EQ(stage(), Toys);
}

// ---- bubble bath -------------------------------------------------------------------------------------

TEST_F(BathTest, TheBottlePoursOnlyOverItsSmallRectangle) {
    playTo(Bubble_Bath);
    pickTool(bath()->bubbleBottle());
    ASSERT_TRUE(bath()->isDragging());
    // Two near misses in one drag: the first is too low at 629.5 against an edge at 630, the
    // second is high enough but too far left. Letting go then must send the bottle home without
    // pouring.
    game().move(bottleTopAt(629.5f));  // its top edge half a unit below the rectangle
    game().move({389 - 56, 700});       // beside it, to the left
    game().up({389 - 56, 700});
    EXPECT_EQ(stage(), Bubble_Bath);
    wait(0.4);
    EXPECT_TRUE(bath()->bubbleBottle()->isVisible());
    EXPECT_EQ(bath()->carried()->position(), ActivityScene::kPark);

    size_t m = game().mark();
    pickTool(bath()->bubbleBottle());
    game().move(bottleTopAt(630));  // touching counts
    // The move alone starts the pour and ends the drag while the finger is still down, so the
    // touch up that follows has nothing to let go.
    EXPECT_EQ(stage(), Soap);
    EXPECT_FALSE(bath()->isDragging());
    game().up(bottleTopAt(630));
    // The wait is split: by 4.5 s all ten drops have sounded, and the 2 s after it complete the
    // 6.5 s that pour() also allows before the soap is ready.
    wait(4.5);
    EXPECT_EQ(timesPlayed("Water_Drop.mp3", m), 10);
    wait(2);
    EXPECT_EQ(bath()->soapStand()->scaleX(), 1);
    EXPECT_EQ(bath()->progressBack()->position(), Vec2(700, 500));
    EXPECT_TRUE(bath()->tubBubbles()->wasRestarted());
}

// ---- soap ----------------------------------------------------------------------------------------------

TEST_F(BathTest, SoapFoamsOneBubblePerMoveAndEndsAtTheFortyFourth) {
    playTo(Soap);
    pickTool(bath()->soapStand());
    // Picking up the soap shows the eyelids and stops their blinking, so the eyes stay shut while
    // the baby is soaped.
    EXPECT_TRUE(bath()->eyelids()->isVisible());
    EXPECT_FALSE(bath()->eyelids()->isRunningAnyAction());
    // a point where bubbles 0 and 16 overlap the probe: only one foams per move
    const Vec2 b0 = bath()->bodyBubble(0)->position();
    // The same point is touched twice. The first move foams one of the overlapping bubbles and the
    // second the other, so the count goes 1, then 2, and the bar stands at 4.4, or 2.2 a bubble.
    game().move(probeOn(b0 + Vec2{12, -12}));
    EXPECT_EQ(bath()->cleaningCounter(), 1);
    game().move(probeOn(b0 + Vec2{12, -12}));
    EXPECT_EQ(bath()->cleaningCounter(), 2);
    EXPECT_NEAR(bath()->percentage(), 4.4, 1e-3);

    // Each round makes one move, to the first bubble still hidden, and the break keeps it at one.
    // Starting from 2 foamed, the 41 rounds bring the count to 43.
    for (int n = 2; n < 43; ++n) {
        for (int i = 0; i < 45; ++i)
            if (!bath()->bodyBubble(i)->isVisible()) {
                game().move(probeOn(bath()->bodyBubble(i)->position()));
                break;
            }
    }
    EXPECT_EQ(bath()->cleaningCounter(), 43);
    EXPECT_EQ(stage(), Soap);
    // At 2.2 a bubble, 43 make 94.6, just short of 95; the next one would make 96.8, and the stage
    // changes with it.
    EXPECT_LT(bath()->percentage(), 95);
    for (int i = 0; i < 45; ++i)
        if (!bath()->bodyBubble(i)->isVisible()) {
            game().move(probeOn(bath()->bodyBubble(i)->position()));
            break;
        }
    EXPECT_EQ(stage(), Shower);
    // Only 44 bubbles were foamed by hand. The ending shows the last one itself and sets the
    // counter to 45, so the rinse starts from a full body and a known count.
    EXPECT_EQ(bath()->cleaningCounter(), 45);
    for (int i = 0; i < 45; ++i) EXPECT_TRUE(bath()->bodyBubble(i)->isVisible());
    EXPECT_FALSE(bath()->isDragging());
    EXPECT_TRUE(bath()->eyelids()->isRunningAnyAction());  // blinking again
    game().up({100, 100});
    wait(1.5);
    EXPECT_EQ(bath()->shower()->scaleX(), 1);
    EXPECT_EQ(bath()->soapStand()->position(), ActivityScene::kPark);
}

TEST_F(BathTest, TheRubSoundRestartsAtMostEveryOnePointTwoEightSeconds) {
    playTo(Soap);
    pickTool(bath()->soapStand());
    size_t m = game().mark();
    // Ten bubbles foam with no wait between the moves, so they must share one play instead of
    // starting the sound ten times.
    for (int i = 0; i < 10; ++i) game().move(probeOn(bath()->bodyBubble(i)->position()));
    EXPECT_EQ(timesPlayed("Sponge_rub.mp3", m), 1);
    // Just longer than the 1.28 s limit, so the next bubble may start the sound again.
    wait(1.3);
    game().move(probeOn(bath()->bodyBubble(10)->position()));
    EXPECT_EQ(timesPlayed("Sponge_rub.mp3", m), 2);
}

TEST_F(BathTest, ASoapLetGoFliesHomeAndTheFoamStays) {
    playTo(Soap);
    pickTool(bath()->soapStand());
    for (int i = 0; i < 5; ++i) game().move(probeOn(bath()->bodyBubble(i)->position()));
    game().up({600, 600});
    // The blinking and the particles must change at once on the touch up; only the flight back to
    // the stand needs the wait below.
    EXPECT_TRUE(bath()->eyelids()->isRunningAnyAction());
    EXPECT_FALSE(bath()->soapParticle()->isActive());
    wait(0.4);
    EXPECT_TRUE(bath()->soapInStand()->isVisible());
    EXPECT_EQ(bath()->cleaningCounter(), 5);
    EXPECT_EQ(stage(), Soap);
    // the hint starts over: the hand slides up from the stand again
    EXPECT_TRUE(BV_Hand->hand()->isRunningAnyAction());
    EXPECT_EQ(BV_Hand->hand()->opacity(), 255);
    // The hand must be strictly between the stand and 485.94, which shows it on its way up and not
    // resting at either end.
    EXPECT_GT(BV_Hand->hand()->positionY(), bath()->soapStand()->positionY());
    EXPECT_LT(BV_Hand->hand()->positionY(), 485.94f);
}

// ---- shower ----------------------------------------------------------------------------------------------

TEST_F(BathTest, TheShowerSlidesOnlySidewaysAboveNineFiftyAndEndsTheRinseAtTheFortyFourth) {
    playTo(Shower);
    size_t m = game().mark();
    pickTool(bath()->shower());
    EXPECT_TRUE(bath()->showerParticle()->isActive());
    const int64_t loop = playId("Shower_SFX.mp3", m);
    // The second move goes to y 980, above the limit of 950: x follows the finger to 420 while y
    // stays at 900. The third, at 949, is followed in both directions.
    game().move({300, 900});
    game().move({420, 980});
    EXPECT_EQ(bath()->carried()->position(), Vec2(420, 900));
    game().move({420, 949});
    EXPECT_EQ(bath()->carried()->position(), Vec2(420, 949));

    int washed = 0;
    for (int i = 0; i < 45 && stage() == Shower; ++i) {
        game().move(sprayOn(bath()->bodyBubble(i)->position()));
        // The rinse counts on from the soap's 45, so that base is taken off to give the washed
        // bubbles.
        washed = bath()->cleaningCounter() - 45;
    }
    EXPECT_EQ(stage(), Shampoo);
    EXPECT_EQ(washed, 45);  // the counter is set to 90 at the end
    // None may be left, not even the one the sweep did not reach when the stage ended early.
    int stillShown = 0;
    for (int i = 0; i < 45; ++i) {
        stillShown += bath()->bodyBubble(i)->isVisible();
        EXPECT_TRUE(bath()->bodyDrop(i)->isVisible());
    }
    EXPECT_EQ(stillShown, 0);
    auto stops = events("sound", "op", "stop", m);
    // Other sounds may stop in the same stretch, so the shower's loop is looked for by its id
    // among all the stops.
    EXPECT_TRUE(std::any_of(stops.begin(), stops.end(), [&](auto* e) { return e->num("id") == loop; }));
}

TEST_F(BathTest, TheFirstRinseNeedsFortyFourBubbles) {
    playTo(Shower);
    pickTool(bath()->shower());
    int moves = 0;
    // No other move comes before this loop, so moves equals the bubbles needed. The increment runs
    // after the move that ends the stage, which is therefore counted: 44, not 43.
    for (int i = 0; i < 45 && stage() == Shower; ++i, ++moves) game().move(sprayOn(bath()->bodyBubble(i)->position()));
    EXPECT_EQ(moves, 44);
    EXPECT_EQ(bath()->cleaningCounter(), 90);
}

// ---- shampoo and rub -------------------------------------------------------------------------------------------

TEST_F(BathTest, ShampooHidesTheBannerAndEachPickUpAddsNoSecondRing) {
    playTo(Shampoo);
    size_t m = game().mark();
    for (int tries = 0; tries < 3; ++tries) {
        pickTool(bath()->shampoo());
        ASSERT_TRUE(bath()->isDragging());
        // Checked on every pick-up: if the ring's action were added each time without removing the
        // last, the count would reach 2 on the second try.
        EXPECT_EQ(BV_Hand->ring1()->numberOfRunningActions(), 1);
        game().up({600, 400});
        wait(0.4);
    }
    auto ads = adCalls(m);
    // The mark lies before all three tries, so a single call shows that picking the shampoo up
    // again does not hide the banner again.
    EXPECT_EQ(std::count(ads.begin(), ads.end(), std::string("hideBanner")), 1);
    EXPECT_EQ(bath()->bannerState(), 1);

    pickTool(bath()->shampoo());
    game().move({372.74f, 700});  // over the ring
    EXPECT_EQ(stage(), Rub);
    // The ring's action must end with the stage, or it would go on pulsing over the rub.
    EXPECT_EQ(BV_Hand->ring1()->numberOfRunningActions(), 0);
    game().up({372.74f, 700});
    wait(3.6);
    EXPECT_EQ(bath()->shampooSpread()->scaleX(), 1);
    EXPECT_EQ(bath()->progressBack()->position(), Vec2(700, 500));
    auto sounds = played(m);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "spray.mp3"), sounds.end());

    // the rub's first touch, anywhere, brings the banner back
    m = game().mark();
    // The point is far from the head: in this stage any touch brings the rub hand, with no tool to
    // pick up first.
    game().down({100, 100});
    EXPECT_TRUE(bath()->isDragging());
    EXPECT_EQ(bath()->carried()->pictureName(), "BV_Rub_Hand.png");
    ads = adCalls(m);
    EXPECT_EQ(std::count(ads.begin(), ads.end(), std::string("bannerAdTop")), 1);
    EXPECT_EQ(bath()->bannerState(), 2);
}

TEST_F(BathTest, TheRubNeedsAllFifteenAndLiftingResetsTheBarButNotTheFoam) {
    playTo(Rub);
    game().down({100, 100});
    EXPECT_EQ(sweepHead(false, 14), 14);
    // The first rinse left the counter at 90, so 14 foamed head bubbles make 104. At 6.66 each the
    // bar stands at 93.24 and the stage goes on.
    EXPECT_EQ(bath()->cleaningCounter(), 104);
    EXPECT_NEAR(bath()->percentage(), 14 * 6.66, 1e-2);
    EXPECT_EQ(stage(), Rub);
    game().up({100, 100});
    EXPECT_EQ(bath()->carried()->position(), ActivityScene::kPark);
    // Lifting clears the bar only; the 14 bubbles stay visible and the counter keeps them, so the
    // next touch has one bubble left to foam.
    EXPECT_EQ(bath()->percentage(), 0);
    int shown = 0;
    for (int j = 0; j < 15; ++j) shown += bath()->headBubble(j)->isVisible();
    EXPECT_EQ(shown, 14);

    wait(0.5);
    game().down({100, 100});
    sweepHead(false);
    // The rub leads back to the Shower stage for a second time. The counter at 105 and the
    // shower's own opacity value tell this last rinse from the first.
    EXPECT_EQ(stage(), Shower);
    EXPECT_EQ(bath()->cleaningCounter(), 105);
    EXPECT_EQ(bath()->shower()->opacity(), kLastRinseOpacity);
    EXPECT_FALSE(bath()->shampooSpread()->isVisible());
}

// ---- last rinse and the end -----------------------------------------------------------------------------------

TEST_F(BathTest, TheLastRinseEndsExactlyAtOneTwentyAndOffersNext) {
    playTo(Shower);
    rinseBody();
    shampoo();
    rubAll();
    wait(1.5);
    ASSERT_EQ(stage(), Shower);
    ASSERT_EQ(bath()->shower()->scaleX(), 1);
    size_t m = game().mark();
    pickTool(bath()->shower());
    // The head rinse counts from 105, so 14 washed bubbles give 119. Unlike the body's sweeps,
    // this one has no early ending: the stage must hold until the fifteenth.
    EXPECT_EQ(sweepHead(true, 14), 14);
    EXPECT_EQ(bath()->cleaningCounter(), 119);
    EXPECT_EQ(stage(), Shower);
    sweepHead(true);
    EXPECT_EQ(bath()->cleaningCounter(), 120);
    EXPECT_EQ(stage(), Finished);
    EXPECT_EQ(bath()->lips()->pictureName(), "EV_Character_Lips_Exp_1.png");
    // The next button must not come with the last bubble; it appears during the wait after the
    // finger lifts.
    EXPECT_FALSE(BV_stn->nextMenu()->isVisible());
    game().up({600, 900});
    wait(1.5);
    EXPECT_TRUE(BV_stn->nextMenu()->isVisible());
    auto sounds = played(m);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "cheer.mp3"), sounds.end());
    // nothing reacts any more but the log line
    const size_t logs = logLines().size();
    // The touch is aimed where pickTool would take the shower, so a tool still active after the
    // end would start a drag here.
    tap(bath()->shower()->position().x, bath()->shower()->position().y + 40);
    EXPECT_FALSE(bath()->isDragging());
    EXPECT_EQ(logLines().size(), logs + 1);
}

// ---- touch up log ----------------------------------------------------------------------------------------------

TEST_F(BathTest, ATouchUpWithNothingCarriedStillLogsAndCounts) {
    size_t m = game().mark();
    tap(100.25f, 200.5f);
    tap(300, 400);
    auto lines = logLines(m);
    ASSERT_EQ(lines.size(), 2u);
    // The number in brackets is the log index, which grows by one per touch up, and coordinates
    // are written with two decimals: 200.5 becomes 200.50. After two lines the index is 3.
    EXPECT_EQ(lines[0], "Body_Bubble[1]->setPosition(Vec2(POSX*100.25,POSY*200.50));");
    EXPECT_EQ(lines[1], "Body_Bubble[2]->setPosition(Vec2(POSX*300.00,POSY*400.00));");
    EXPECT_EQ(bath()->logIndex(), 3);
    EXPECT_EQ(stage(), Tub_Empty);
}

// ---- exit popup in the middle of a stage ------------------------------------------------------------------------

class ExitMidStage : public BathTest, public ::testing::WithParamInterface<int> {};

TEST_P(ExitMidStage, NoResumesTheStageWhereItWas) {
    const int target = GetParam();
    playTo(target);
    // Taken before the popup opens, so the resumed stage can be compared with what the child had
    // already done.
    const int counter = bath()->cleaningCounter();
    key(engine::kKeyBack);
    ASSERT_EQ(open_check, 1);
    EXPECT_TRUE(engine::director().isPaused());
    Exit_PopUp_Ad_View* popup = nullptr;
    // The popup is a child of the bath with no accessor in the helper, so it is found by its type.
    for (const auto& c : bath()->children())
        if (auto* p = dynamic_cast<Exit_PopUp_Ad_View*>(c.get())) popup = p;
    ASSERT_NE(popup, nullptr);
    // touches under the popup do not reach the tools
    tap(onScreen(bath()->tap()).x, onScreen(bath()->tap()).y);
    EXPECT_EQ(stage(), target);
    tap(popup->noButton()->worldBoundingBox().center().x, popup->noButton()->worldBoundingBox().center().y);
    EXPECT_EQ(open_check, 0);
    EXPECT_FALSE(engine::director().isPaused());
    EXPECT_EQ(stage(), target);
    EXPECT_EQ(bath()->cleaningCounter(), counter);

    // and the stage goes on
    switch (target) {
        // Each case plays the stage's usual gestures to its end, since an unchanged stage number
        // alone would not show that touches and timers work again after the pause.
        case Tub_Empty: fillTub(); EXPECT_EQ(stage(), Water_Running); break;
        case Toys: placeAllToys(); EXPECT_EQ(stage(), Bubble_Bath); break;
        case Soap: soapAll(); EXPECT_EQ(stage(), Shower); break;
        case Rub: rubAll(); EXPECT_EQ(stage(), Shower); break;
        default: FAIL() << "no continuation for stage " << target;
    }
}

// Every stage listed here needs its own case in the switch above, or the test fails at the
// default.
INSTANTIATE_TEST_SUITE_P(Stages, ExitMidStage, ::testing::Values(Tub_Empty, Toys, Soap, Rub));

}  // namespace
}  // namespace bathtest
