// The lamp popup played in the headless host: the fall into four pieces, touches before the pieces
// count, pieces put back in any order, near misses and wrong places flying back, the jumps and the
// one pop, the log.
#include <array>

#include "game/activities/room/lamp_popup.h"
#include "tests/game/activities/room/room_popup_fixture.h"

namespace roompoptest {
namespace {

class LampPopup : public PopupTest<Lamp_Popup> {
protected:
    // Touches count from 2.6 s after set-up.
    void ready() { wait(2.7); }
    Vec2 corner(int i) { return onScreen(popup()->loosePiece(i)); }
    Vec2 place(int i) { return screenOf(popup()->placedPiece(i)->position()); }
    void carry(int i, Vec2 to) {
        game().down(corner(i));
        game().move(to);
        game().up(to);
    }
    void putBack(int i) {
        carry(i, place(i));
        wait(0.05);
    }
};

TEST_F(LampPopup, FallsApartIntoFourCornersAfterSixTenthsOfASecond) {
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(popup()->placedPiece(i)->opacity(), 255);
        EXPECT_FALSE(popup()->loosePiece(i)->isVisible());
    }
    const size_t m = game().mark();
    wait(0.6);
    EXPECT_EQ(timesPlayed("Puzzle_Break.mp3", m), 1);
    wait(1.2);   // a fly of at most 0.5 s, then the settle (0.3 s up, 0.3 s down)
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(popup()->placedPiece(i)->opacity(), 0) << i;
        EXPECT_TRUE(popup()->loosePiece(i)->isVisible()) << i;
        EXPECT_FLOAT_EQ(popup()->loosePiece(i)->scaleX(), 0.85f) << i;
        EXPECT_EQ(popup()->placedPiece(i)->position(), lamp::kTargets[i]) << "a place stays where its piece belongs";
        EXPECT_EQ(popup()->loosePiece(i)->position(), lamp::kSpread[i]);
    }
}

TEST_F(LampPopup, TouchesBeforeTwoPointSixSecondsDoNothingAndLogNothing) {
    wait(2.4);
    const size_t m = game().mark();
    carry(1, place(1));
    EXPECT_EQ(popup()->placedCount(), 0);
    EXPECT_FALSE(popup()->isDragging());
    EXPECT_TRUE(logLines(m).empty());
    wait(0.3);
    putBack(1);
    EXPECT_EQ(popup()->placedCount(), 1);
    EXPECT_EQ(logLines(m).size(), 1u);
    EXPECT_EQ(logLines(m)[0].rfind("Spread_Part_Position[1]=Vec2(POSX*", 0), 0u);
}

class AnyOrder : public LampPopup, public ::testing::WithParamInterface<std::array<int, 4>> {};

TEST_P(AnyOrder, PutsTheLampTogetherJumpsAndPopsOnce) {
    ready();
    const size_t m = game().mark();
    for (int i : GetParam()) {
        EXPECT_FALSE(popup()->isDone());
        putBack(i);
        EXPECT_EQ(popup()->placedPiece(i)->opacity(), 255);
        EXPECT_EQ(popup()->loosePiece(i)->position(), ActivityScene::kPark);
        EXPECT_EQ(popup()->placedPiece(i)->color(), engine::Color3B::white()) << "the place still blinks";
    }
    EXPECT_EQ(popup()->placedCount(), 4);
    EXPECT_EQ(timesPlayed("Sparkle_SFx.mp3", m), 4);
    wait(0.2);
    EXPECT_TRUE(popup()->isDone());
    EXPECT_TRUE(View_Done_Check);
    EXPECT_FALSE(popup()->outline()->isVisible());
    EXPECT_TRUE(popup()->placedPiece(1)->isRunningAnyAction());   // the jumps
    EXPECT_EQ(timesPlayed("cheer.mp3", m), 1);
    EXPECT_FALSE(engine::director().eventDispatcher().isEnabled());
    wait(2.9);
    EXPECT_EQ(pops(m), 0);
    wait(0.1);
    EXPECT_EQ(pops(m), 1);
    EXPECT_TRUE(backBelow());
}

INSTANTIATE_TEST_SUITE_P(Orders, AnyOrder,
                         ::testing::Values(std::array{1, 2, 3, 4}, std::array{4, 3, 2, 1}, std::array{2, 4, 1, 3}));

TEST_F(LampPopup, ANearMissFliesBackAndNoPieceCanBeTakenMeanwhile) {
    ready();
    game().down(corner(2));
    EXPECT_TRUE(popup()->isDragging());
    EXPECT_EQ(popup()->loosePiece(2)->pictureName(), "LP_Show_Picture_2.png");
    EXPECT_FLOAT_EQ(popup()->loosePiece(2)->scaleX(), 1);
    EXPECT_EQ(popup()->placedPiece(2)->opacity(), 255);   // the dark blinking outline
    EXPECT_TRUE(popup()->placedPiece(2)->isRunningAnyAction());
    // the catch area (the probe picture at 0.4) misses the middle of the place by a little
    const float miss = popup()->dropProbe()->boundingBox().size.width / 2 + 3;
    const Vec2 near = place(2) + Vec2{miss, 0};
    game().move(near);
    const size_t m = game().mark();
    game().up(near);
    frame();
    EXPECT_EQ(popup()->placedCount(), 0);
    EXPECT_EQ(popup()->placedPiece(2)->opacity(), 0);
    EXPECT_FALSE(popup()->placedPiece(2)->isRunningAnyAction());
    EXPECT_EQ(timesPlayed("Tool_Exit.mp3", m), 1);
    EXPECT_EQ(popup()->dropProbe()->position(), ActivityScene::kPark);
    // while it flies back, nothing can be taken
    wait(0.1);
    game().down(corner(1));
    EXPECT_FALSE(popup()->isDragging());
    game().up(corner(1));
    wait(0.25);
    EXPECT_EQ(popup()->loosePiece(2)->position(), lamp::kSpread[2]);
    EXPECT_EQ(popup()->loosePiece(2)->pictureName(), "LP_Shadow_Picture_2.png");
    EXPECT_FLOAT_EQ(popup()->loosePiece(2)->scaleX(), 0.85f);
    EXPECT_EQ(popup()->loosePiece(2)->localZOrder(), 1);
    // and it can be taken again and put in place
    putBack(2);
    EXPECT_EQ(popup()->placedCount(), 1);
}

TEST_F(LampPopup, APieceCountsOnlyOnItsOwnPlace) {
    ready();
    carry(1, place(3));
    EXPECT_EQ(popup()->placedCount(), 0);
    wait(0.35);
    EXPECT_EQ(popup()->loosePiece(1)->position(), lamp::kSpread[1]);
}

TEST_F(LampPopup, APlacedPieceCannotBeTakenAgainAndTheHintIsGoneForGood) {
    ready();
    putBack(4);
    EXPECT_EQ(LP_Hand->hand()->position(), Hand_Indication::kPark);
    game().down(place(4));
    EXPECT_FALSE(popup()->isDragging());
    game().up(place(4));
    wait(3);
    EXPECT_EQ(LP_Hand->hand()->position(), Hand_Indication::kPark);
    EXPECT_EQ(popup()->placedCount(), 1);
}

// The last two pieces put in place within 0.2 s each ask for the completion check; the lamp is
// mended once, and even a check that runs again afterwards pops only once: a second pop would
// take the room away with the popup.
TEST_F(LampPopup, TwoPlacementsInsideTwoTenthsOfASecondPopOnce) {
    ready();
    putBack(1);
    putBack(2);
    wait(0.3);
    const size_t m = game().mark();
    carry(3, place(3));
    frame();
    carry(4, place(4));
    wait(0.25);
    EXPECT_TRUE(popup()->isDone());
    popup()->View_Done();   // as a second, unmerged check would
    wait(3.5);
    EXPECT_EQ(pops(m), 1);
    EXPECT_EQ(timesPlayed("cheer.mp3", m), 1);
    EXPECT_TRUE(backBelow());
}

// ---- its script ---------------------------------------------------------------------------------------

// The steps the room's autoplay takes over, steering by pictures and named nodes: they play the
// popup to its pop on the phone's screen and on the squeezed tablet alike.
class LampPopupScript : public PopupTest<Lamp_Popup>, public ::testing::WithParamInterface<Screen> {
protected:
    Screen screen() const override { return GetParam(); }
};

TEST_P(LampPopupScript, PlaysThePopupToItsPop) {
    const size_t shots = playScript("lamp_popup.script");
    if (headless::Session::canRender()) {
        EXPECT_EQ(shots, 2u);
    }
    EXPECT_TRUE(View_Done_Check);
    EXPECT_EQ(pops(), 1);
    EXPECT_TRUE(backBelow());
}

INSTANTIATE_TEST_SUITE_P(Screens, LampPopupScript, ::testing::Values(Screen{}, kSqueezed));

}  // namespace
}  // namespace roompoptest
