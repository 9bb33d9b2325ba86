// The meal played through the headless host: the order of requests, the choice of tools and foods
// with their refusals, the locks on touch, each meal's counters, the wipe and the completion.
#include <set>
#include <string>

#include "game/common/hand_indication.h"
#include "game/common/setting_panel.h"
#include "tests/game/activities/eating/eating_fixture.h"
#include "tests/support/trace_query.h"

namespace eatingtest {
namespace {

// ---- the order of requests ---------------------------------------------------------------------------

// A request can be served when an icon answers it (by tool for the plate and the cup, by name for
// the others) and, for the plate and the cup, a side slot carries its name.
bool satisfiable(int item) {
    const int tool = toolOf(item);
    // The range check has to come first, because tool is used as an index into kTools and
    // kSideNames just below.
    if (!isTool(tool)) return false;
    if (tool != Plate_Food && tool != Ice_Cream) return std::string(kTools[tool].iconName) == nameOf(item);
    // A row may hold null entries. Building a std::string from a null pointer is undefined, so the
    // pointer is tested before the comparison.
    for (const char* name : kSideNames[tool])
        if (name && std::string(name) == nameOf(item)) return true;
    return false;
}

TEST(EatingAskOrder, OverManySeedsTheFirstFiveFollowTheMenuAndEveryRequestCanBeServed) {
    engine::Random r;
    std::set<int> firsts, iceCreams, later;
    // Each seed checks the ranges of one drawn order, while the three sets gather values over all
    // seeds, so the final checks show that the whole of each range is reached and not just
    // respected.
    for (uint32_t seed = 1; seed <= 500; ++seed) {
        r.seed(seed);
        const Ask_Order order = Ask_Order::draw(r);
        std::vector<int> asked;
        // Requests count from 1 but the vector from 0, so asked[0] is the first request and
        // asked[4] the fifth.
        for (int index = 1; index <= 12; ++index) asked.push_back(order.itemFor(index, r));
        ASSERT_GE(asked[0], 1) << "seed " << seed;
        ASSERT_LE(asked[0], 3) << "seed " << seed;
        ASSERT_EQ(asked[1], 4);
        ASSERT_EQ(asked[2], 5);
        ASSERT_GE(asked[3], 6);
        ASSERT_LE(asked[3], 9);
        ASSERT_EQ(asked[4], 10) << "the fifth request is the apple (seed " << seed << ")";
        for (int item : asked) ASSERT_TRUE(satisfiable(item)) << "item " << item << ", seed " << seed;
        firsts.insert(asked[0]);
        iceCreams.insert(asked[3]);
        // Skipping five entries starts at the sixth request. Twelve requests a seed leave seven
        // free ones to collect.
        later.insert(asked.begin() + 5, asked.end());
    }
    EXPECT_EQ(firsts, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(iceCreams, (std::set<int>{6, 7, 8, 9}));
    EXPECT_EQ(later.size(), 10u) << "from the sixth on any item is asked";
}

// ---- set-up and the first request ---------------------------------------------------------------------

TEST_F(EatingTest, TheFirstRequestShowsAtTwoPointThreeSecondsWithTheTapHandOnItsIcon) {
    // The two waits bracket the moment of the request: at 2.2 s nothing may be asked yet, at 2.4 s
    // the item must be there.
    wait(2.2);
    EXPECT_EQ(ev()->askedItem(), 0);
    EXPECT_EQ(ev()->bubble()->scaleX(), 0);
    wait(0.2);
    // The expected item is read from the drawn order, so the test holds whichever of the three
    // plate foods the seed puts first.
    const int item = ev()->askOrder().entries[0];
    EXPECT_EQ(ev()->askedItem(), item);
    EXPECT_EQ(ev()->bubbleItem()->pictureName(), "EV_Item_" + std::to_string(item) + ".png");
    EXPECT_EQ(ev()->bubbleItem()->name(), nameOf(item));
    EXPECT_EQ(ev()->background()->tag(), kFirstHintShown);
    wait(0.6);
    // The first item is one of 1 to 3, all served on the plate, so the hand belongs on the plate's
    // icon whatever was drawn.
    EXPECT_EQ(EV_Hand->hand()->position(), ev()->icon(Plate_Food)->position() + Vec2(0, 50));
    EXPECT_EQ(EV_Hand->hand()->rotation(), -180);
    // the icons stand 138 apart from 105
    for (int k = 1; k <= kToolCount; ++k) EXPECT_EQ(ev()->icon(k)->position(), Vec2(105 + 138.0f * (k - 1), 97));
}

TEST_F(EatingTest, IconsRefuseTapsUntilARequestShows) {
    wait(2.0);   // the icons are in and input is open; nothing is asked before 2.3 s
    // Without this check the silence below could come from a closed input gate. With the gate
    // open, it is the meal itself that ignores the taps.
    ASSERT_TRUE(inputOpened(0));
    const size_t from = mark();
    for (int k = 1; k <= kToolCount; ++k) {
        tapIcon(k);
        // At 0.05 s a tap, five icons take 0.25 s, so the last tap is over at 2.25 s, just before
        // the request shows. Longer waits here would let a request in and make the taps count.
        wait(0.05);
    }
    EXPECT_EQ(timesPlayed("button_press.mp3", from), 0);
    EXPECT_EQ(timesPlayed("Wronge_SFX.mp3", from), 0);
    EXPECT_EQ(ev()->currentTool(), 0);
    // A refused icon shakes, which is a running action. None may run here: before a request a tap
    // is ignored, not refused.
    for (int k = 1; k <= kToolCount; ++k) EXPECT_FALSE(ev()->icon(k)->isRunningAnyAction());
}

// ---- choosing ------------------------------------------------------------------------------------------

TEST_F(EatingTest, AWrongIconShakesAndTheBabyRefusesForOneAndAHalfSeconds) {
    waitForFirstRequest();   // a plate food is asked
    for (int k : {Milk_Bottle, Banana_Milk_Bottle, Ice_Cream, Apple_Plate}) {
        SCOPED_TRACE(k);
        // A fresh mark for each icon keeps the sounds and gate openings of the earlier refusals
        // out of this one's counts.
        const size_t from = mark();
        tapIcon(k);
        EXPECT_EQ(timesPlayed("Wronge_SFX.mp3", from), 1);
        EXPECT_TRUE(ev()->icon(k)->isRunningAnyAction());
        const std::string face = ev()->lips()->pictureName();
        // The refusal may show either of two faces, so both are accepted.
        EXPECT_TRUE(face == "EV_Character_Lips_Exp_4.png" || face == "EV_Character_Lips_Exp_5.png") << face;
        EXPECT_EQ(ev()->currentTool(), 0);
        // 1.45 s and then 1.55 s bracket the refusal's length of 1.5 s. The gate must also be open
        // again before the loop taps the next icon, or that tap would be lost.
        wait(1.45);
        EXPECT_FALSE(inputOpened(from));
        wait(0.1);
        EXPECT_TRUE(inputOpened(from));
        EXPECT_EQ(ev()->lips()->pictureName(), "EV_Character_Lips_Exp_1.png");
    }
    // Four refusals must leave the request as it was: the right icon is still accepted afterwards.
    tapIcon(Plate_Food);
    EXPECT_EQ(ev()->currentTool(), Plate_Food);
}

TEST_F(EatingTest, AWrongFoodShakesAndOnlyTheAskedOneIsServed) {
    waitForFirstRequest();
    tapIcon(Plate_Food);
    wait(1.6);
    ASSERT_EQ(ev()->sideItemCount(), 3);
    const int right = rightSlot();
    ASSERT_GE(right, 0);
    // The next slot, wrapping round, is always another one than the right slot: 0 gives 1, 1 gives
    // 2 and 2 gives 0.
    const int wrong = (right + 1) % 3;
    size_t from = mark();
    tapSlot(wrong);
    EXPECT_EQ(timesPlayed("Wronge_SFX.mp3", from), 1);
    EXPECT_EQ(ev()->sideChoice(), 0);
    // This outlasts the 1.5 s refusal, so the next tap finds input open.
    wait(1.6);
    from = mark();
    tapSlot(right);
    EXPECT_EQ(timesPlayed("button_press.mp3", from), 1) << "a food chosen is not also taken from the plate";
    EXPECT_FALSE(ev()->isDragging());
    // The choice is kept as the slot number plus one, which leaves 0 to mean that nothing is
    // chosen, as checked after the wrong tap.
    EXPECT_EQ(ev()->sideChoice(), right + 1);
    wait(2.1);
    EXPECT_EQ(ev()->tableItem(Plate_Food)->position(), Vec2(368, 280));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ev()->piece(Plate_Food, i)->pictureName(), "EV_Table_Item_" + std::to_string(right + 1) + ".png");
    EXPECT_EQ(ev()->sidePanel()->positionY(), -500);
}

TEST_F(EatingTest, EachRequestGoesFromTheBubbleThroughTheFoodAndTheFeedingToTheWipe) {
    waitForFirstRequest();
    serve();
    std::vector<int> to;
    // Only the stage entered by each change is kept. Asked stands at both ends because serve()
    // waits after the wipe until the next request shows.
    for (const auto& c : trace::stages(game().events(), "Eating_View")) to.push_back(c.to);
    EXPECT_EQ(to, (std::vector<int>{Asked, Preparing, Feeding, Wiping, Asked}));
    EXPECT_EQ(ev()->mealStage(), Asked);
}

TEST_F(EatingTest, AfterARightChoiceTheIconsStayDeadUntilTheNextRequest) {
    waitForFirstRequest();
    choose();
    ASSERT_EQ(ev()->mainPanel()->tag(), kPanelServing);
    size_t from = mark();
    for (int k = 1; k <= kToolCount; ++k) {
        tapIcon(k);
        wait(0.05);
    }
    // Neither sound may play: the right icon's press and the wrong icon's refusal are both
    // switched off while the panel is serving.
    EXPECT_EQ(timesPlayed("button_press.mp3", from), 0);
    EXPECT_EQ(timesPlayed("Wronge_SFX.mp3", from), 0);
    feed();
    wipe();
    EXPECT_EQ(ev()->mainPanel()->tag(), kPanelOpen);
    from = mark();
    // The second request is always item 4, which the milk bottle answers, so this tap must be
    // accepted and not merely heard.
    tapIcon(Milk_Bottle);
    EXPECT_EQ(timesPlayed("button_press.mp3", from), 1);
}

// Touches wait while the drag holder (a drink, a bite, the tissue leaving) or the chair (a popup's
// return) is busy.
TEST_F(EatingTest, TouchesDoNothingWhileTheDragHolderOrTheChairMoves) {
    waitForFirstRequest();
    for (engine::Sprite* busy : {ev()->dragHolder(), ev()->chair()}) {
        SCOPED_TRACE(busy == ev()->chair() ? "chair" : "drag holder");
        // A bare delay makes the sprite count as busy without moving it or changing its picture,
        // so the running action alone must hold the touches back.
        busy->runAction(engine::act::delay(0.5));
        const size_t from = mark();
        // A plate food is asked, so the milk icon would be refused and the plate icon accepted.
        // Trying both covers either sound.
        tapIcon(Milk_Bottle);
        tapIcon(Plate_Food);
        EXPECT_EQ(timesPlayed("button_press.mp3", from), 0);
        EXPECT_EQ(timesPlayed("Wronge_SFX.mp3", from), 0);
        wait(0.6);
    }
    tapIcon(Plate_Food);
    EXPECT_EQ(ev()->currentTool(), Plate_Food);
}

// ---- feeding -------------------------------------------------------------------------------------------

TEST_F(EatingTest, APlateFoodLetGoOffTheMouthReturnsToItsPlace) {
    waitForFirstRequest();
    choose();
    engine::Sprite* second = ev()->piece(Plate_Food, 1);
    game().down(onScreen(second));
    EXPECT_FALSE(second->isVisible());
    // The picked piece is counted from 1, so index 1 reads as 2 here.
    EXPECT_EQ(ev()->pickedPiece(), 2);
    carry(onScreen(second), {100, 700});
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(ev()->biteCount(), 0);
    EXPECT_EQ(ev()->dragHolder()->position(), ActivityScene::kPark);
    // three bites end the plate; each leaves a third of the dirt on the face
    for (int i = 0; i < 3; ++i) {
        carry(onScreen(ev()->piece(Plate_Food, i)), lips());
        // Each bite adds 85 to the dirt's opacity: 85, 170 and then 255, which is fully opaque.
        EXPECT_EQ(ev()->faceDirt()->opacity(), 85 * (i + 1));
        wait(2.0);
    }
    EXPECT_EQ(ev()->biteCount(), 3);
    EXPECT_TRUE(ev()->toolDone(Plate_Food));
    EXPECT_EQ(ev()->tissueState(), kTissueRub);
    // the last bite's chewing ends after the tissue came: the hand then points from the tissue,
    // not from the plate that the tissue's coming has just cleared away
    EXPECT_EQ(EV_Hand->hand()->position(), ev()->tissue()->position() + Vec2(30, 0));
    wait(1.2);
    EXPECT_EQ(ev()->tissue()->position(), Vec2(150, 310));
}

TEST_F(EatingTest, RubbingCleansAFullFaceIn127RubsAndLeavingTheMouthStopsTheSound) {
    waitForFirstRequest();
    choose();
    feed();
    ASSERT_EQ(ev()->faceDirt()->opacity(), 255);
    game().down(onScreen(ev()->tissue()));
    // The moves swing 5 to either side of the lips and each one counts as a rub. A rub takes 2 off
    // the opacity, so 20 rubs bring 255 down to 215.
    for (int i = 0; i < 20; ++i) game().move(lips() + Vec2{i % 2 ? 5.0f : -5.0f, 0});
    EXPECT_EQ(ev()->faceDirt()->opacity(), 255 - 40);
    const auto rub = events("sound", "file", "Tissue_SFX.mp3");
    ASSERT_FALSE(rub.empty());
    const size_t from = mark();
    game().move({100, 800});
    const auto stops = events("sound", "op", "stop", from);
    ASSERT_FALSE(stops.empty());
    // The ids are compared so that the stop is known to be for the latest rubbing sound and not
    // for some other one.
    EXPECT_EQ(stops.back()->num("id"), rub.back()->num("id"));
    // This loop adds 106 rubs to the 20 above, while the move away from the mouth does not count.
    // After 126 rubs the opacity is 255 - 252 = 3. The next rub would leave 1 by the same step,
    // yet the face must then read 0, so the last remainder is dropped with it.
    for (int i = 20; i < 126; ++i) game().move(lips());
    EXPECT_EQ(ev()->tissueState(), kTissueRub) << "126 rubs leave a trace";
    game().move(lips());
    EXPECT_EQ(ev()->faceDirt()->opacity(), 0);
    // 127 rubs at 0.78 each bring the bar to 99.06, so the wipe ends on the clean face and not on
    // a full bar.
    EXPECT_NEAR(ev()->progressBar()->percentage(), 127 * 0.78, 0.01);
    wait(0.05);
    EXPECT_EQ(ev()->tissueState(), kNoTissue);
    game().up(lips());
    wait(1.3);
    // The index runs one ahead of the request on show: it is already 3 while the second request,
    // item 4, is being asked.
    EXPECT_EQ(ev()->askIndex(), 3);
    EXPECT_EQ(ev()->askedItem(), 4);
}

TEST_F(EatingTest, EachMealEndsOnItsOwnCounterAndTheBottlesDrinkBelowTheLips) {
    waitForFirstRequest();
    serve();
    // the milk and the banana milk: one contact with the mouth, drunk 65 below the lips
    for (int tool : {Milk_Bottle, Banana_Milk_Bottle}) {
        SCOPED_TRACE(tool);
        choose();
        EXPECT_EQ(ev()->tableItem(tool)->position(), Vec2(368, 320));
        carry(onScreen(ev()->tableItem(tool)), lips());
        // The holder is set to this spot on contact and does not stay under the finger, which was
        // let go on the lips themselves.
        EXPECT_EQ(ev()->dragHolder()->position(), lips() - Vec2(0, 65));
        EXPECT_EQ(ev()->lips()->pictureName(), "EV_Character_Lips_Exp_3.png");
        EXPECT_TRUE(ev()->toolDone(tool));
        wait(1.0);
        // Both bottles end on the same picture, the plain milk too, so the expected name does not
        // depend on the tool.
        EXPECT_EQ(ev()->dragHolder()->pictureName(), "EV_Banana_Milk_Bottle_5.png");
        // One drink dirties the face as fully as three bites do, so the wipe afterwards is a whole
        // one.
        EXPECT_EQ(ev()->faceDirt()->opacity(), 255);
        // the drunk bottle is gone: it cannot be drunk a second time
        const size_t from = mark();
        carry(onScreen(ev()->tableItem(tool)), lips());
        EXPECT_FALSE(game().has("sound", "file", "Drink.mp3", from));
        wait(1.4);
        EXPECT_EQ(ev()->tissueState(), kTissueRub);
        wipe();
    }
    // the ice cream: a scoop let go off the mouth goes back, three fed scoops end the cup
    choose();
    const int item = ev()->askedItem();
    // The cup's pictures carry the item and then a level. For item 6 the full cup is
    // EV_Table_Item_6_1.png and one scoop turns it into EV_Table_Item_6_2.png.
    const std::string level = "EV_Table_Item_" + std::to_string(item) + "_";
    engine::Sprite* cup = ev()->piece(Ice_Cream, 0);
    EXPECT_EQ(cup->pictureName(), level + "1.png");
    game().down(ev()->spoon()->position());
    game().move(scoopPoint());
    EXPECT_EQ(ev()->spoonState(), Spoon_Full);
    // The cup goes down a level as soon as the spoon is filled, before anything is eaten. A scoop
    // that is not fed must therefore give the level back, as checked below.
    EXPECT_EQ(cup->pictureName(), level + "2.png");
    EXPECT_TRUE(ev()->spoonCream()->isVisible());
    game().move({650, 700});
    game().up({650, 700});
    EXPECT_EQ(ev()->spoonState(), Spoon_Empty);
    EXPECT_EQ(cup->pictureName(), level + "1.png");
    EXPECT_TRUE(ev()->spoon()->isVisible());
    EXPECT_FALSE(ev()->spoonCream()->isVisible());
    wait(0.5);   // the spoon's dip into the cup (0.4 s) keeps touches out
    // Only the first two names are compared. The third scoop hides the cup instead of showing
    // another level.
    const std::string afterScoop[3] = {level + "2.png", level + "3.png", ""};
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        game().down(ev()->spoon()->position());
        game().move(scoopPoint());
        if (s < 2) EXPECT_EQ(cup->pictureName(), afterScoop[s]);
        else EXPECT_FALSE(cup->isVisible()) << "the third scoop empties the cup";
        game().move(spoonFeedPoint());
        game().up(spoonFeedPoint());
        // The bite counts when the spoon is let go at the mouth, before the chewing that is waited
        // for below.
        EXPECT_EQ(ev()->biteCount(), s + 1);
        // (the tissue's coming resets the table, the spoon included, 1.1 s after the last scoop)
        if (s == 2) {
            EXPECT_EQ(ev()->spoonState(), Cup_Finished);
        }
        wait(2.0);
    }
    EXPECT_TRUE(ev()->toolDone(Ice_Cream));
    wait(1.2);
    EXPECT_EQ(ev()->tissueState(), kTissueRub);
}

// ---- the fifth request and the completion -----------------------------------------------------------------

TEST_F(EatingTest, TheFifthRequestIsTheAppleAndCompletionComesWithTheFifthToolFed) {
    waitForFirstRequest();
    for (int request = 1; request <= 4; ++request) {
        SCOPED_TRACE(request);
        serve();
        EXPECT_FALSE(EV_stn->nextMenu()->isVisible());
        EXPECT_FALSE(ev()->isCompleted());
    }
    EXPECT_EQ(ev()->askedItem(), 10);
    EXPECT_EQ(ev()->bubbleItem()->pictureName(), "EV_Item_10.png");
    EXPECT_EQ(ev()->bubbleItem()->name(), "Apple");
    EXPECT_NE(EV_Hand->hand()->position(), ev()->icon(Apple_Plate)->position() + Vec2(0, 50))
        << "only the first request shows the tapping hand";
    choose();
    EXPECT_EQ(ev()->currentTool(), Apple_Plate);
    feed();
    EXPECT_TRUE(ev()->toolDone(Apple_Plate));
    // The apple has been fed and its tool is done, but the meal still counts as open until the
    // wipe that follows.
    EXPECT_FALSE(ev()->isCompleted()) << "completion waits for the clean face";
    // Marked before the wipe because the cheer plays during it.
    size_t from = mark();
    wipe();
    EXPECT_TRUE(ev()->isCompleted());
    EXPECT_TRUE(EV_stn->nextMenu()->isVisible());
    EXPECT_EQ(timesPlayed("cheer.mp3", from), 1);
    // the requests go on; a sixth is served without a second cheer
    EXPECT_TRUE(isItem(ev()->askedItem()));
    // A new mark leaves out the first cheer, so any cheer counted below would be a second one.
    from = mark();
    serve();
    EXPECT_EQ(timesPlayed("cheer.mp3", from), 0);
    // Six requests are served and the seventh is on show, with the index one ahead of it.
    EXPECT_EQ(ev()->askIndex(), 8);
}


// ---- the exit popup --------------------------------------------------------------------------------------

TEST_F(EatingTest, ADragUnderTheExitPopupStandsStillAndNoResumesWhereTheChildWas) {
    waitForFirstRequest();
    choose();
    engine::Sprite* first = ev()->piece(Plate_Food, 0);
    game().down(onScreen(first));
    ASSERT_TRUE(ev()->isDragging());
    key(6);
    wait(0.2);
    ASSERT_EQ(open_check, 1);
    // The position is taken once the dialog is up, so any later change must come from the move
    // made under it.
    const Vec2 held = ev()->dragHolder()->position();
    game().move(lips());
    EXPECT_EQ(ev()->dragHolder()->position(), held) << "nothing moves under the paused game";
    EXPECT_EQ(ev()->biteCount(), 0);
    // The finger is lifted over the mouth while the game is paused. That must not feed the food,
    // nor leave the drag going once the game resumes.
    game().up(lips());
    tap("ZUB_btn_no.png");
    wait(0.3);
    EXPECT_EQ(open_check, 0);
    EXPECT_FALSE(ev()->isDragging());
    EXPECT_TRUE(first->isVisible()) << "the food let go under the dialog is back on the plate";
    // feed() takes all the pieces, the returned one included. The tissue only comes if that piece
    // can be picked up again and all three bites count.
    feed();
    EXPECT_EQ(ev()->tissueState(), kTissueRub);
}

TEST_F(EatingTest, ChewingResumesWhereItWasAfterTheBackground) {
    waitForFirstRequest();
    choose();
    carry(onScreen(ev()->piece(Plate_Food, 0)), lips());
    // Half a second is well inside the chewing, so there is an animation left to be interrupted.
    wait(0.5);
    ASSERT_TRUE(ev()->lips()->isRunningAnyAction());
    game().background();
    // Five seconds is longer than the whole chewing. If the clock ran on in the background, the
    // animation would be over and the checks after the return would fail.
    wait(5);   // the clock stands still while the game is away
    game().foreground();
    EXPECT_TRUE(ev()->lips()->isRunningAnyAction()) << "the chewing goes on";
    EXPECT_FALSE(engine::director().eventDispatcher().isEnabled());
    // With the 0.5 s before the break this makes 2.0 s of game time, the same wait feed() allows
    // for chewing a bite.
    wait(1.5);
    EXPECT_EQ(ev()->lips()->pictureName(), "EV_Character_Lips_Exp_1.png");
    EXPECT_TRUE(engine::director().eventDispatcher().isEnabled());
    // Coming back must not count the interrupted bite a second time.
    EXPECT_EQ(ev()->biteCount(), 1);
}

TEST_F(EatingTest, YesFromAKitchenPopupLeavesForTheChooserWithNothingBehind) {
    waitForFirstRequest();
    // The first request is always a plate food and opens no popup. Serving it brings up the
    // second, whose milk bottle does.
    serve();
    tapIcon(Milk_Bottle);
    wait(1.2);
    ASSERT_EQ(game().sceneTitle(), "Juice_Popup");
    key(6);
    wait(0.2);
    tap("ZUB_btn_yes.png");
    wait(0.5);
    EXPECT_EQ(game().sceneTitle(), "ZUB_Level_Screen");
    // The popup lies on top of the meal in the director's stack, so leaving has to remove both. A
    // depth of 1 leaves room for the chooser alone.
    EXPECT_EQ(engine::director().stackDepth(), 1u) << "nothing of the meal is left behind";
    // The hand is reached through a global pointer, which must be cleared with the meal so that it
    // does not point at a destroyed object.
    EXPECT_EQ(EV_Hand, nullptr);
}

}  // namespace
}  // namespace eatingtest
