// The wire popup played in the headless host: joins from either end, ends of other cables and
// joined cables, the crackling loop, the end of the popup with its one pop, a second finger, the log.
#include "engine/audio/audio.h"
#include "game/activities/room/wire_popup.h"
#include "tests/game/activities/room/room_popup_fixture.h"

namespace roompoptest {
namespace {

class WirePopup : public PopupTest<Wire_Popup> {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        wait(1.1);   // the settings panel's input gate
    }
    Vec2 upper(int k) { return onScreen(popup()->upperEnd(k)); }
    Vec2 lower(int k) { return onScreen(popup()->lowerEnd(k)); }
    // A drag as a child makes it: down, ten moves along the way, up.
    void join(Vec2 from, Vec2 to) { drag(from, to, 0.3, 10); }
    void joinAll() {
        for (int k = 1; k <= 3; ++k) join(upper(k), lower(k));
    }
};

TEST_F(WirePopup, OpensWithThreeCutCablesAndTheHintOverOneOfThem) {
    for (int k = 1; k <= 3; ++k) {
        EXPECT_FALSE(popup()->isJoined(k));
        EXPECT_TRUE(popup()->upperHalf(k)->isVisible());
        EXPECT_TRUE(popup()->lowerHalf(k)->isVisible());
        EXPECT_FALSE(popup()->upperEnd(k)->isVisible());
        EXPECT_FALSE(popup()->sparks(k)->isActive());
    }
    EXPECT_EQ(popup()->upperEnd(2)->position(), Vec2(301.04f, 743.82f));
    EXPECT_EQ(popup()->lowerEnd(3)->position(), Vec2(462.7f, 254.1f));
    // the hint runs from an upper end towards its lower end
    const Vec2 hand = WP_Hand->hand()->position();
    bool onAnUpperEnd = false;
    for (int k = 1; k <= 3; ++k) onAnUpperEnd |= hand.distance(popup()->upperEnd(k)->position()) < 60;
    EXPECT_TRUE(onAnUpperEnd) << hand.x << "," << hand.y;
}

// The child follows the pictures: each half of a cable is drawn up to its loose end, so the end
// a drag starts from or goes to is where the picture of that half ends.
TEST_F(WirePopup, EachLooseEndLiesOnItsHalfsPicture) {
    auto opaqueAt = [](const engine::Sprite* half, Vec2 layerPoint) {
        const engine::ImagePtr& img = half->image();
        if (!img || img->empty()) return false;
        const Vec2 local = half->convertToNodeSpace(half->parent()->convertToWorldSpace(layerPoint));
        const int x = static_cast<int>(local.x), row = img->height - 1 - static_cast<int>(local.y);
        if (x < 0 || row < 0 || x >= img->width || row >= img->height) return false;
        return (img->pixels[static_cast<size_t>(row) * img->width + x] >> 24) > 0;
    };
    for (int k = 1; k <= 3; ++k) {
        EXPECT_TRUE(opaqueAt(popup()->upperHalf(k), popup()->upperEnd(k)->position() + Vec2{0, 10})) << k;
        EXPECT_TRUE(opaqueAt(popup()->lowerHalf(k), popup()->lowerEnd(k)->position() - Vec2{0, 10})) << k;
        // and not on the other cables' halves
        for (int j = 1; j <= 3; ++j)
            if (j != k) {
                EXPECT_FALSE(opaqueAt(popup()->upperHalf(j), popup()->upperEnd(k)->position())) << k << " on " << j;
                EXPECT_FALSE(opaqueAt(popup()->lowerHalf(j), popup()->lowerEnd(k)->position())) << k << " on " << j;
            }
    }
}

struct JoinCase {
    int cable;
    bool fromUpper;
};
class JoinFromEitherEnd : public WirePopup, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(JoinFromEitherEnd, JoinsTheCableAndStopsSparksAndSound) {
    const auto [k, fromUpper] = GetParam();
    const size_t m = game().mark();
    game().down(fromUpper ? upper(k) : lower(k));
    EXPECT_TRUE(popup()->isDragging());
    EXPECT_EQ(fromUpper ? popup()->upperStart() : popup()->lowerStart(), k);
    EXPECT_EQ(fromUpper ? popup()->lowerStart() : popup()->upperStart(), 0);
    EXPECT_TRUE(popup()->sparks(k)->isActive());
    EXPECT_EQ(WP_Hand->hand()->position(), Hand_Indication::kPark);
    const auto loops = events("sound", "file", "wire_sfx.mp3", m);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_TRUE(loops[0]->flag("loop"));
    const auto loopId = static_cast<int64_t>(loops[0]->num("id"));

    // sparks follow the finger
    const Vec2 half = (upper(k) + lower(k)) * 0.5f;
    game().move(half);
    EXPECT_EQ(popup()->sparks(k)->position(), popup()->convertToNodeSpace(half));
    game().move(fromUpper ? lower(k) : upper(k));
    EXPECT_TRUE(popup()->isJoined(k));
    EXPECT_FALSE(popup()->upperHalf(k)->isVisible());
    EXPECT_FALSE(popup()->lowerHalf(k)->isVisible());
    EXPECT_FALSE(popup()->isDragging());
    EXPECT_FALSE(popup()->sparks(k)->isActive());
    EXPECT_EQ(timesPlayed("Cable_Join.mp3", m), 1);
    EXPECT_FALSE(events("sound", "op", "stop", m).empty());
    EXPECT_EQ(static_cast<int64_t>(events("sound", "op", "stop", m).back()->num("id")), loopId);
    game().up(fromUpper ? lower(k) : upper(k));
    EXPECT_FALSE(popup()->isDone());
}

INSTANTIATE_TEST_SUITE_P(Cables, JoinFromEitherEnd,
                         ::testing::Values(JoinCase{1, true}, JoinCase{1, false}, JoinCase{2, true},
                                           JoinCase{2, false}, JoinCase{3, true}, JoinCase{3, false}));

TEST_F(WirePopup, TheEndOfAnotherCableDoesNotJoin) {
    join(upper(1), lower(2));
    join(lower(3), upper(1));
    for (int k = 1; k <= 3; ++k) EXPECT_FALSE(popup()->isJoined(k));
    // the let-go ends the sparks and the loop; nothing flies back, the cable stays cut
    EXPECT_FALSE(popup()->isDragging());
    EXPECT_EQ(popup()->sparks(1)->position(), ActivityScene::kPark);
    EXPECT_EQ(popup()->fingerProbe()->position(), ActivityScene::kPark);
    EXPECT_EQ(popup()->wireSoundId(), 0u);
}

TEST_F(WirePopup, AJoinedCableIgnoresTouchesOnItsEnds) {
    join(upper(2), lower(2));
    const size_t m = game().mark();
    game().down(upper(2));
    EXPECT_FALSE(popup()->isDragging());
    game().up(upper(2));
    game().down(lower(2));
    EXPECT_FALSE(popup()->isDragging());
    game().up(lower(2));
    EXPECT_EQ(timesPlayed("wire_sfx.mp3", m), 0);
}

TEST_F(WirePopup, TheThirdJoinShutsInputCheersAfterASecondAndPopsThreeSecondsAfterTheJoin) {
    join(upper(1), lower(1));
    join(lower(2), upper(2));
    game().down(upper(3));
    game().move(lower(3));
    EXPECT_TRUE(popup()->isDone());
    EXPECT_TRUE(View_Done_Check);
    EXPECT_FALSE(engine::director().eventDispatcher().isEnabled());
    game().up(lower(3));
    const size_t m = game().mark();
    wait(0.95);
    EXPECT_EQ(timesPlayed("cheer.mp3", m), 0);
    wait(0.1);
    EXPECT_EQ(timesPlayed("cheer.mp3", m), 1);
    wait(1.9);
    EXPECT_EQ(pops(m), 0);
    wait(0.1);
    EXPECT_EQ(pops(m), 1);
    EXPECT_TRUE(backBelow());
}

// Reaching the end twice (a second join event, a duplicated call) still ends the popup once: a
// second pop would take away the room under it.
TEST_F(WirePopup, EndingTwiceCheersAndPopsOnce) {
    joinAll();
    popup()->View_Done();
    const size_t m = game().mark();
    popup()->View_Done();
    wait(3.5);
    EXPECT_EQ(pops(), 1);
    EXPECT_EQ(timesPlayed("cheer.mp3", m), 1);
    EXPECT_TRUE(backBelow());
}

// A second finger while one drags: the one-touch listener keeps it out, so it neither starts a
// second drag nor a second crackling loop, and the first drag still joins its own cable.
TEST_F(WirePopup, ASecondFingerStartsNoSecondDragAndNoSecondLoop) {
    const size_t m = game().mark();
    game().down(upper(1));
    secondFinger(0, upper(2));
    EXPECT_EQ(popup()->upperStart(), 1);
    EXPECT_EQ(timesPlayed("wire_sfx.mp3", m), 1);
    EXPECT_FALSE(popup()->sparks(2)->isActive());
    secondFinger(1, lower(2));
    EXPECT_FALSE(popup()->isJoined(2));
    secondFinger(2, lower(2));
    EXPECT_TRUE(popup()->isDragging()) << "the second finger's let-go ended the first drag";
    game().move(lower(1));
    EXPECT_TRUE(popup()->isJoined(1));
    game().up(lower(1));
    // every loop that started was stopped
    const auto plays = events("sound", "file", "wire_sfx.mp3", m);
    ASSERT_EQ(plays.size(), 1u);
    bool stopped = false;
    for (const auto* e : events("sound", "op", "stop", m)) stopped |= e->num("id") == plays[0]->num("id");
    EXPECT_TRUE(stopped);
}

// The exit popup in the middle of a drag: the game stands still under it, the finger's let-go
// waits for "no", and then ends the drag as any let-go does (sparks and crackling stop).
TEST_F(WirePopup, TheExitPopupMidDragHoldsTheLetGoUntilNo) {
    game().down(upper(2));
    game().move((upper(2) + lower(2)) * 0.5f);
    Exit_PopUp_Ad_View* exit = openExitPopup();
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(open_check, 1);
    EXPECT_TRUE(engine::director().isPaused());
    game().move(lower(2));   // under the dialog: nothing joins
    game().up(lower(2));
    EXPECT_FALSE(popup()->isJoined(2));
    EXPECT_TRUE(popup()->isDragging());
    const size_t m = game().mark();
    pressNo(exit);
    frame();
    EXPECT_EQ(open_check, 0);
    EXPECT_FALSE(popup()->isDragging());
    EXPECT_FALSE(popup()->sparks(2)->isActive());
    EXPECT_FALSE(events("sound", "op", "stop", m).empty());
    EXPECT_TRUE(engine::director().eventDispatcher().isEnabled());
    join(upper(2), lower(2));
    EXPECT_TRUE(popup()->isJoined(2));
}

TEST_F(WirePopup, EveryTouchUpPrintsItsNumberedLine) {
    const size_t m = game().mark();
    tap(100, 100);
    join(upper(1), lower(1));
    const auto lines = logLines(m);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Wire_Position[1]=Vec2(POSX*100.00, POSY*100.00);");
    EXPECT_EQ(lines[1].rfind("Wire_Position[2]=", 0), 0u) << lines[1];
    EXPECT_EQ(popup()->logCounter(), 3);
}

// ---- its script ---------------------------------------------------------------------------------------

// The steps the room's autoplay takes over, steering by pictures and named nodes: they play the
// popup to its pop on the phone's screen and on the squeezed tablet alike.
class WirePopupScript : public PopupTest<Wire_Popup>, public ::testing::WithParamInterface<Screen> {
protected:
    Screen screen() const override { return GetParam(); }
};

TEST_P(WirePopupScript, PlaysThePopupToItsPop) {
    const size_t shots = playScript("wire_popup.script");
    if (headless::Session::canRender()) {
        EXPECT_EQ(shots, 2u);
    }
    EXPECT_TRUE(View_Done_Check);
    EXPECT_EQ(pops(), 1);
    EXPECT_TRUE(backBelow());
}

INSTANTIATE_TEST_SUITE_P(Screens, WirePopupScript, ::testing::Values(Screen{}, kSqueezed));

}  // namespace
}  // namespace roompoptest
