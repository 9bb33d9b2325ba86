// The room played the way a child plays it: the trash into the bin, the toys onto the shelf, the
// cobwebs, floor dust and stains rubbed clean (each spot 125 rubs), a wrong let-go flying home, the
// hand-overs that keep touches out, the hints, and the debug line of every touch up.
#include <cmath>
#include <set>

#include "engine/action/action.h"
#include "game/common/exit_popup.h"
#include "game/common/hand_indication.h"
#include "tests/game/activities/room/room_fixture.h"

namespace roomtest {
namespace {

using namespace room;
using engine::Rect;
using engine::Sprite;

// ---- the start -------------------------------------------------------------------------------------

class RoomAtStart : public RoomTest {
protected:
    // Runs the base GameFixture set-up directly and so leaves out RoomTest's 1.6 s wait, which
    // lets the test begin while the dustbin is still sliding in.
    void SetUp() override { GameFixture::SetUp(); }
};

TEST_F(RoomAtStart, TouchesAreIgnoredWhileTheDustbinSlidesIn) {
    wait(1.2);   // the panel has opened input; the dustbin is still on its way
    game().down(room()->trash(1)->position());
    EXPECT_FALSE(room()->isDragging());
    game().up(room()->trash(1)->position());
    EXPECT_TRUE(room()->dustbin()->isRunningAnyAction());

    // 1.2 + 0.4 = 1.6 s since the start, just past the 1.5 s slide, so the same touch that was
    // ignored above must now be taken.
    wait(0.4);
    EXPECT_FLOAT_EQ(room()->dustbin()->positionX(), kDustbin.x);
    game().down(room()->trash(1)->position());
    EXPECT_TRUE(room()->isDragging());
    // The piece itself is hidden while it is dragged; the separate carried sprite takes over its
    // picture and follows the finger.
    EXPECT_FALSE(room()->trash(1)->isVisible());
    EXPECT_EQ(room()->carried()->pictureName(), "RCV_Trash_Object_1.png");
}

// ---- trash -------------------------------------------------------------------------------------------

TEST_F(RoomTest, SevenPiecesGoIntoTheBinAndOnlyTheSeventhEndsTheStage) {
    for (int n = 1; n <= kTrashCount; ++n) {
        SCOPED_TRACE(n);
        // The mark limits the sound counts below to this piece; without it the earlier pieces'
        // sounds would be counted as well.
        const size_t mark = game().mark();
        // carryTrash does not wait, so the checks up to the next wait see the piece at the moment
        // of the let-go, before it has fallen.
        carryTrash(n, binCentre());
        Sprite* piece = room()->trash(n);
        EXPECT_EQ(piece->parent(), room()->dustbin()) << "the piece lives in the bin now";
        EXPECT_LT(piece->localZOrder(), 1) << "behind the bin's front";
        EXPECT_EQ(piece->tag(), kDone);
        EXPECT_TRUE(piece->isVisible());
        EXPECT_EQ(timesPlayed("Tool_Exit.mp3", mark), 1);
        wait(kAfterDrop);
        // It landed somewhere inside, between 150 and 220 up the bin, and turned once.
        EXPECT_GE(piece->positionX(), kBinDropXMin);
        // The piece is now a child of the bin, so its position is in the bin's own coordinates,
        // not the room's.
        EXPECT_LE(piece->positionX(), kBinDropXMax);
        // The longest fall gives the lowest landing point, which is why kBinFallMax belongs to the
        // lower bound and kBinFallMin to the upper one.
        EXPECT_GE(piece->positionY(), kBinDropY - kBinFallMax);
        EXPECT_LE(piece->positionY(), kBinDropY - kBinFallMin);
        EXPECT_EQ(timesPlayed("Sparkle_SFx.mp3", mark), 1);
        // The stage has already moved on 1.05 s after the seventh drop, while the bin's departure
        // is checked only after the longer wait below.
        EXPECT_EQ(stage(), n < kTrashCount ? Trash : Toys);
    }
    wait(kHandOver);
    EXPECT_FLOAT_EQ(room()->dustbin()->positionX(), kDustbin.x - kDustbinOffRaw) << "the bin has left";
}

// The carried piece (90 x 90) counts as soon as its box touches the strip (min x, mid y + 30, 150,
// 50) of the bin; the strip's top edge is included.
TEST_F(RoomTest, APieceCountsOnlyOnceItsBoxReachesTheBinsOpening) {
    const Rect bin = room()->dustbin()->boundingBox();
    // With the strip starting 30 above the bin's middle and 50 high, its top edge lies at midY +
    // 80.
    const float top = bin.midY() + kOpeningAboveMid + kOpeningH;
    // Half of the 90-high piece is 45. With its centre at top + 46.5 its bottom hangs 1.5 above
    // the strip and misses; at top + 44.5 it reaches 0.5 into it and counts.
    const float half = room()->trash(1)->contentSize().height / 2;
    struct Case {
        const char* what;
        Vec2 at;
        bool counts;
    } cases[] = {
        {"just above the strip", {bin.midX(), top + half + 1.5f}, false},
        {"its bottom on the strip's top edge", {bin.midX(), top + half - 0.5f}, true},
        {"beside the bin", {bin.maxX() + 200, bin.midY() + 50}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // timesPlayed counts from launch here, so the difference before and after the drop gives
        // the sounds of this case alone.
        const int before = timesPlayed("Tool_Exit.mp3");
        carryTrash(2, c.at);
        EXPECT_EQ(room()->trash(2)->tag() == kDone, c.counts);
        EXPECT_EQ(timesPlayed("Tool_Exit.mp3") - before, c.counts ? 1 : 0);
        // A missed piece needs this time to fly home and free the carried sprite before the next
        // case can pick it up again.
        wait(kAfterDrop);
        if (c.counts) break;
    }
}

// ---- a wrong let-go ---------------------------------------------------------------------------------------

TEST_F(RoomTest, ATrashPieceLetGoAwayFromTheBinFliesHomeAndCanBeTakenAgain) {
    // Read before the drag, because the flight home has to end on exactly this point.
    const Vec2 home = room()->trash(3)->position();
    carryTrash(3, {600, 900});
    EXPECT_FALSE(room()->isDragging());
    wait(0.15);
    game().down(room()->trash(5)->position());   // mid-flight: nothing can be taken
    EXPECT_FALSE(room()->isDragging());
    game().up(room()->trash(5)->position());
    // 0.15 + 0.2 = 0.35 s after the let-go the flight is over: the piece is back, its tag is still
    // -1 (not done), and the carried sprite is parked.
    wait(0.2);
    EXPECT_TRUE(room()->trash(3)->isVisible());
    EXPECT_EQ(room()->trash(3)->tag(), -1);
    EXPECT_EQ(room()->trash(3)->position(), home);
    EXPECT_EQ(room()->carried()->position(), ActivityScene::kPark);
    dropTrash(3);
    EXPECT_EQ(room()->trash(3)->tag(), kDone);
}

TEST_F(RoomTest, AToyCountsOnlyOnItsOwnPlaceAndOtherwiseFliesHome) {
    playTo(Toys);
    game().down(room()->toy(1)->position());
    EXPECT_TRUE(room()->toyPlace(1)->isVisible()) << "its place shows while it is carried";
    // The outline is shown at once, but its dark colour comes from the blink, which needs a moment
    // to get there.
    wait(0.3);
    EXPECT_EQ(room()->toyPlace(1)->color(), kPlaceDark) << "and blinks as a dark outline";
    // The drag is checked between the move and the let-go, so passing over place 2 must leave toy
    // 1 in the hand.
    game().move(room()->toyPlace(2)->position());
    EXPECT_TRUE(room()->isDragging()) << "another toy's place is not this toy's";
    game().up(room()->toyPlace(2)->position());
    wait(0.35);
    EXPECT_FALSE(room()->toyPlace(1)->isVisible());
    // The blink has to give the colour back as well as hide the place; otherwise the next drag
    // would begin with a darkened outline.
    EXPECT_EQ(room()->toyPlace(1)->color(), engine::Color3B::white());
    EXPECT_TRUE(room()->toy(1)->isVisible());
    EXPECT_EQ(room()->toy(1)->position(), kToys[1]);
    EXPECT_EQ(room()->toy(1)->tag(), -1);
}

TEST_F(RoomTest, ASecondFingerWhileSomethingIsCarriedTakesAndMovesNothing) {
    game().down(room()->trash(1)->position());
    const Vec2 held = room()->carried()->position();
    // The trailing 2 is the finger's id; calls without it belong to the first finger, which still
    // holds piece 1.
    game().down(room()->trash(2)->position(), 2);
    game().move(binCentre(), 2);
    EXPECT_TRUE(room()->trash(2)->isVisible()) << "the second piece stays where it lies";
    EXPECT_EQ(room()->trash(2)->tag(), -1);
    EXPECT_EQ(room()->carried()->position(), held) << "the carried piece follows only its own finger";
    EXPECT_EQ(room()->carried()->pictureName(), "RCV_Trash_Object_1.png");
    // Lifting the second finger over the bin must not drop the piece that the first finger holds.
    game().up(binCentre(), 2);
    EXPECT_TRUE(room()->isDragging());
    // The first finger can still finish its drag, and the bin takes piece 1 while piece 2 stays
    // untouched.
    game().move(binCentre());
    game().up(binCentre());
    EXPECT_EQ(room()->trash(1)->tag(), kDone);
    EXPECT_EQ(room()->trash(2)->tag(), -1);
}

// ---- toys --------------------------------------------------------------------------------------------------

TEST_F(RoomTest, FourToysOnTheirPlacesInAnyOrderEndTheStage) {
    playTo(Toys);
    for (int n : {4, 2, 1, 3}) {
        SCOPED_TRACE(n);
        // Checked before each placement, so the stage is seen to hold through the first three
        // toys.
        EXPECT_EQ(stage(), Toys);
        placeToy(n);
        EXPECT_EQ(room()->toy(n)->tag(), kDone);
        EXPECT_EQ(room()->toy(n)->position(), room()->toyPlace(n)->position());
        EXPECT_EQ(room()->toy(n)->rotation(), 0) << "it sits straight on the shelf";
        // A filled place is faded out through its opacity, unlike the place of a toy that flew
        // home, which is made invisible.
        EXPECT_EQ(room()->toyPlace(n)->opacity(), 0);
    }
    EXPECT_EQ(stage(), Cobwebs);
    // The stage number changes first; the web tool and the progress bar arrive during the
    // hand-over, so their positions are read after it.
    wait(kHandOver);
    EXPECT_EQ(room()->tool(Tool::Web_Tool)->position(), kToolHomeRaw[Tool::Web_Tool]) << "the web tool slid in";
    EXPECT_EQ(room()->progressBack()->position(), kProgressIn) << "with the bar";
}

TEST_F(RoomTest, AfterTheLastPieceTheToysWaitTwoAndAHalfSeconds) {
    for (int n = 1; n < kTrashCount; ++n) dropTrash(n);
    // carryTrash instead of dropTrash, because dropTrash would already spend 1.05 s and the time
    // must run from the let-go.
    carryTrash(kTrashCount, binCentre());
    // 2.4 s is just short of the 2.5 s and the touch must fail; another 0.2 s makes 2.6 s and it
    // must succeed.
    wait(2.4);
    game().down(room()->toy(1)->position());
    EXPECT_FALSE(room()->isDragging());
    // The ignored finger is lifted so that the next down is a new touch.
    game().up(room()->toy(1)->position());
    wait(0.2);
    game().down(room()->toy(1)->position());
    EXPECT_TRUE(room()->isDragging());
}

// ---- rubbing: 125 rubs a spot, a fixed bar step, the next stage after the last spot ---------------------

struct RubCase {
    Tool tool;
    // The stage this tool is used in, and the stage that must follow its last spot.
    int stage, next;
    // Progress bar percent added by one rub: a cobweb brings 125 x 0.26 = 32.5, a dust or stain
    // spot 125 x 0.39 = 48.75.
    float step;
    const char* sound;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in RubCase's namespace;
// failures then name the tool instead of dumping the struct's bytes.
void PrintTo(const RubCase& c, std::ostream* out) { *out << "tool " << int(c.tool); }

class RoomRubbing : public RoomTest, public ::testing::WithParamInterface<RubCase> {};

TEST_P(RoomRubbing, EachSpotTakes125RubsAndTheLastOneEndsTheTool) {
    const RubCase c = GetParam();
    playTo(c.stage);
    ASSERT_EQ(stage(), c.stage);
    takeTool(c.tool);
    ASSERT_TRUE(room()->isDragging());
    const int spots = kSpotCount[c.tool];
    for (int k = 1; k <= spots; ++k) {
        SCOPED_TRACE(k);
        Sprite* spot = room()->spot(c.tool, k);
        // A rub takes 2 off the opacity, so 124 rubs leave 255 - 248 = 7 and the spot is still
        // unfinished.
        rubSpot(c.tool, k, 124);
        EXPECT_EQ(spot->opacity(), 255 - 2 * 124);
        EXPECT_EQ(spot->tag(), -1) << "not clean yet";
        EXPECT_EQ(RCV_Hand[k]->hand()->position(), Hand_Indication::kPark) << "its tap hint went at the first rub";
        // The 125th rub would leave 5 by subtraction alone, yet the spot must end at exactly 0 and
        // be marked done.
        rubSpot(c.tool, k, 1);
        EXPECT_EQ(spot->opacity(), 0);
        EXPECT_EQ(spot->tag(), kDone);
        // The last spot is left out here because it ends the stage; the steps do not add up to 100
        // by themselves, so the full bar is checked separately below.
        if (k < spots) {
            EXPECT_EQ(stage(), c.stage);
            EXPECT_NEAR(room()->percentage(), 125 * k * c.step, 0.01);
        }
    }
    EXPECT_EQ(stage(), c.next);
    EXPECT_FALSE(room()->isDragging()) << "the tool leaves by itself";
    EXPECT_FLOAT_EQ(room()->percentage(), 100);
    EXPECT_GE(timesPlayed(c.sound), 1);
    EXPECT_FALSE(room()->particle(c.tool)->isActive()) << "its dust stays with it, not on the next tool";
    // The finger is still down although the tool has gone; this let-go must not disturb the
    // hand-over.
    game().up({700, 100});
    wait(kHandOver);
    EXPECT_EQ(room()->tool(c.tool)->position(), ActivityScene::kPark);
    // The bar stays in place from one tool to the next and slides out only when the wire repair
    // follows.
    EXPECT_EQ(room()->progressBack()->position(), c.next == Wire ? kProgressOut : kProgressIn);
}

INSTANTIATE_TEST_SUITE_P(Tools, RoomRubbing,
                         ::testing::Values(RubCase{Tool::Web_Tool, Cobwebs, Floor_Dust, 0.26f, "Web_Sfx.mp3"},
                                           RubCase{Tool::Broom, Floor_Dust, Stains, 0.39f, "Web_Sfx.mp3"},
                                           RubCase{Tool::Water_Mob, Stains, Wire, 0.39f, "Water_Mob.mp3"}));

TEST_F(RoomTest, RubbingFastRestartsTheSoundAndDustOnlyEverySevenTenthsOfASecond) {
    playTo(Cobwebs);
    takeTool(Tool::Web_Tool);
    const size_t mark = game().mark();
    rubSpot(Tool::Web_Tool, 1, 60);   // one second, a rub every frame
    // The first rub plays the sound and the next start falls at about 0.7 s; a third would need
    // 1.4 s, so one second gives two.
    EXPECT_EQ(timesPlayed("Web_Sfx.mp3", mark), 2);
    EXPECT_EQ(room()->spot(Tool::Web_Tool, 1)->opacity(), 255 - 2 * 60) << "every rub still counts";
    EXPECT_TRUE(room()->particle(Tool::Web_Tool)->isActive());
}

TEST_F(RoomTest, AToolLetGoKeepsItsHalfRubbedSpotAndTheHintSkipsIt) {
    playTo(Cobwebs);
    takeTool(Tool::Web_Tool);
    rubSpot(Tool::Web_Tool, 1, 40);
    game().up({700, 100});
    EXPECT_FALSE(room()->particle(Tool::Web_Tool)->isActive()) << "the dust stops with the let-go";
    wait(0.35);
    EXPECT_TRUE(room()->tool(Tool::Web_Tool)->isVisible());
    EXPECT_EQ(room()->tool(Tool::Web_Tool)->position(), kToolHomeRaw[Tool::Web_Tool]);
    // 40 rubs at 2 each took off 80, leaving 175, and the flight home must not restore it.
    EXPECT_EQ(room()->spot(Tool::Web_Tool, 1)->opacity(), 255 - 80);
    wait(1.6);   // the sliding hint: 0.5 s, then 1 s to its spot
    EXPECT_EQ(RCV_Hand[kMainHint]->hand()->position(), room()->spot(Tool::Web_Tool, 2)->position())
        << "the main hint slides to the first untouched cobweb";
    // Taken again, the half-rubbed cobweb still gets its tap hint (it is not done).
    takeTool(Tool::Web_Tool);
    wait(0.1);
    // RCV_Hand[k] is the tap hint of spot k, while kMainHint is the index of the sliding one; the
    // two follow different rules for a half-rubbed spot.
    EXPECT_EQ(RCV_Hand[1]->hand()->position(), room()->spot(Tool::Web_Tool, 1)->position() + kSpotHintAbove);
}

TEST_F(RoomTest, TheBroomSwapsItsPicturesWhileCarriedAndComesHomeAsTheFirstPicture) {
    playTo(Floor_Dust);
    takeTool(Tool::Broom);
    std::set<std::string> seen;
    for (int i = 0; i < 30; ++i) {
        seen.insert(room()->carried()->pictureName());
        frame();
    }
    // Comparing whole sets proves that both pictures appeared and that no third one did.
    EXPECT_EQ(seen, (std::set<std::string>{kBroom1, kBroom2}));
    game().up({700, 600});
    // Read right after the let-go without a wait, so the first picture must be back before the
    // flight home, whichever one was showing.
    EXPECT_EQ(room()->carried()->pictureName(), kBroom1);
}

// ---- the repairs and their popups -------------------------------------------------------------------------

struct RepairCase {
    const char* popup;
    // Name of the scene transition as the event log records it.
    const char* transition;
    int stage;
};

class RoomRepairs : public RoomTest {
protected:
    // Taps the repair of the current stage and checks that its popup was pushed as it should be.
    void openRepair(const RepairCase& c, engine::Sprite* picture) {
        const size_t mark = game().mark();
        tap(picture->position().x, picture->position().y);
        const auto pushes = events("scene", "op", "push", mark);
        // Asserted before pushes[0] is read; it also catches a tap that pushes the popup twice.
        ASSERT_EQ(pushes.size(), 1u);
        EXPECT_EQ(pushes[0]->str("scene"), c.popup);
        EXPECT_EQ(pushes[0]->str("transition"), c.transition);
        EXPECT_DOUBLE_EQ(pushes[0]->num("duration"), 0.5);
        // Outlasts the 0.5 s transition, after which the popup is the running scene.
        wait(0.6);
        ASSERT_EQ(game().sceneTitle(), c.popup);
    }
    engine::Sprite* repair(int s) {
        // Any stage other than Wire or Lamp yields the window, so call this with one of the three
        // repair stages.
        return s == Wire ? room()->wire() : s == Lamp ? room()->lamp() : room()->window();
    }
};

// The popups end themselves (their own tests play them); here each one is told it is done, as its
// last step does, and the room is watched as it comes back.
TEST_F(RoomRepairs, EachRepairOpensItsPopupAndTheRoomShowsWhatWasMended) {
    playTo(Wire);
    const RepairCase cases[] = {{"Wire_Popup", "slideInR", Wire}, {"Lamp_Popup", "slideInR", Lamp},
                                {"Cleaning_Popup", "splitRows", Window}};
    for (const RepairCase& c : cases) {
        SCOPED_TRACE(c.popup);
        ASSERT_EQ(stage(), c.stage);
        openRepair(c, repair(c.stage));
        const size_t mark = game().mark();
        ActivityScene::Popup_Done();
        wait(0.5);
        EXPECT_EQ(game().sceneTitle(), "Room_Cleaning_View");
        EXPECT_EQ(stage(), c.stage) << "the room learns the result a second after the pop";
        // A tap meanwhile does not open the same popup again.
        tap(repair(c.stage)->position().x, repair(c.stage)->position().y);
        EXPECT_TRUE(events("scene", "op", "push", mark).empty());
        // 0.5 + 0.55 = 1.05 s since the popup ended, just past the second after which the room
        // takes over the result.
        wait(0.55);
        // Relies on Wire, Lamp, Window and Finished being consecutive values.
        EXPECT_EQ(stage(), c.stage + 1);
        EXPECT_TRUE(engine::director().eventDispatcher().isEnabled());
        EXPECT_EQ(timesPlayed("Cable_Join.mp3", mark), c.stage == Window ? 0 : 1);
    }
    EXPECT_EQ(room()->wire()->pictureName(), kRepairWire);
    EXPECT_EQ(room()->lamp()->pictureName(), kLampMended);
    EXPECT_EQ(room()->lightSwitch()->pictureName(), kSwitchOn);
    EXPECT_FALSE(room()->windowDust()->isVisible());
    EXPECT_EQ(stage(), Finished);
    wait(0.2);
    // Counted from launch, so this is the one cheer of the whole run.
    EXPECT_EQ(timesPlayed("cheer.mp3"), 1);
    EXPECT_TRUE(RCV_stn->nextMenu()->isVisible());
    tap(room()->window()->position().x, room()->window()->position().y);
    EXPECT_EQ(game().sceneTitle(), "Room_Cleaning_View") << "nothing more to open";
}

TEST_F(RoomRepairs, APopupLeftUnfinishedLeavesTheRepairToDoAgain) {
    playTo(Wire);
    const RepairCase wire{"Wire_Popup", "slideInR", Wire};
    openRepair(wire, room()->wire());
    engine::director().popScene();   // gone without setting View_Done_Check
    // Past the one-second check, which here finds no finished popup and must leave the stage as it
    // was.
    wait(1.05);
    EXPECT_EQ(stage(), Wire);
    EXPECT_EQ(room()->wire()->pictureName(), kCrackWire);
    EXPECT_EQ(RCV_Hand[kMainHint]->hand()->position(), room()->wire()->position()) << "its tap hint again";
    EXPECT_TRUE(engine::director().eventDispatcher().isEnabled());
    // openRepair asserts a new push, so this shows that the wire can really be tapped again.
    openRepair(wire, room()->wire());
}

TEST_F(RoomRepairs, TheExitPopupOpensOverEachRepairAndYesLeavesNothingBehind) {
    playTo(Wire);
    const RepairCase cases[] = {{"Wire_Popup", "slideInR", Wire}, {"Lamp_Popup", "slideInR", Lamp},
                                {"Cleaning_Popup", "splitRows", Window}};
    for (const RepairCase& c : cases) {
        SCOPED_TRACE(c.popup);
        openRepair(c, repair(c.stage));
        // Gives the popup time to start accepting input before the key is sent.
        wait(1.0);
        key(6);
        // open_check is 1 while the exit popup is open and returns to 0 once it is closed with
        // "no".
        EXPECT_EQ(open_check, 1);
        tap("ZUB_btn_no.png");
        wait(0.2);
        EXPECT_EQ(open_check, 0);
        EXPECT_EQ(game().sceneTitle(), c.popup) << "no: back in the popup";
        // The window's popup is left open on purpose: "yes" below has to be pressed with both the
        // popup and the room still on the scene stack.
        if (c.stage == Window) break;
        ActivityScene::Popup_Done();
        // Lets the room take over the result, so the stage has advanced before the next repair is
        // opened.
        wait(1.1);
    }
    key(6);
    tap("ZUB_btn_yes.png");
    wait(0.5);
    EXPECT_EQ(game().sceneTitle(), "ZUB_Level_Screen");
    EXPECT_EQ(engine::director().stackDepth(), 1u) << "the room went with its popup";
    // These globals point into the room, so they must be null once it is gone or later code would
    // follow dangling pointers.
    EXPECT_EQ(RCV_stn, nullptr);
    for (int k = 1; k <= kMainHint; ++k) EXPECT_EQ(RCV_Hand[k], nullptr);
}

// ---- the room's debug line and the exit popup ------------------------------------------------------------------

TEST_F(RoomTest, EveryTouchUpPrintsItsNumberedLine) {
    const size_t mark = game().mark();
    tap(700, 40);
    tap(20.5f, 30.25f);
    const auto lines = logLines(mark);
    ASSERT_EQ(lines.size(), 2u);
    // The number in brackets starts at 1 and grows with each touch up, even when the touch hits
    // nothing; coordinates are printed with two decimals, so 20.5 becomes 20.50.
    EXPECT_EQ(lines[0], "Mob_Dust[1]->setPosition(Vec2(POSX*700.00,POSY*40.00));");
    EXPECT_EQ(lines[1], "Mob_Dust[2]->setPosition(Vec2(POSX*20.50,POSY*30.25));");
}

TEST_F(RoomTest, TheExitPopupMidRubHoldsTheLetGoUntilNo) {
    playTo(Floor_Dust);
    takeTool(Tool::Broom);
    rubSpot(Tool::Broom, 1, 20);
    key(6);
    ASSERT_EQ(open_check, 1);
    // Taken once the exit popup is open, to show that neither the let-go nor the half second after
    // it moves the broom.
    const Vec2 held = room()->carried()->position();
    game().up({700, 600});
    wait(0.5);
    EXPECT_TRUE(room()->isDragging()) << "the let-go waits for the game to run again";
    EXPECT_EQ(room()->carried()->position(), held);
    // Closing the exit popup with "no" lets the game run again; the waiting let-go then arrives
    // and sends the broom home.
    tap("ZUB_btn_no.png");
    wait(0.5);
    EXPECT_EQ(open_check, 0);
    EXPECT_FALSE(room()->isDragging());
    EXPECT_TRUE(room()->tool(Tool::Broom)->isVisible()) << "the broom flew home";
    // Still the 20 rubs from before the popup, 255 - 40 = 215: the held let-go neither added a rub
    // nor reset the spot.
    EXPECT_EQ(room()->spot(Tool::Broom, 1)->opacity(), 255 - 2 * 20);
    takeTool(Tool::Broom);
    EXPECT_TRUE(room()->isDragging()) << "and can be taken again";
}

}  // namespace
}  // namespace roomtest
