// The bone jigsaw pushed over the doctor: the pieces popping up, what can be taken when, drops
// just inside and just outside a piece's box, the input pause after every drop and the pop.
#include <cmath>

#include "tests/game/activities/doctor/doctor_fixture.h"

namespace doctortest {
namespace {

using namespace doctor::jigsaw;

class JigsawTest : public DoctorTest {
protected:
    void SetUp() override {
        DoctorTest::SetUp();
        mark_ = game().mark();
        doc()->Pop_Bone_Jigsaw();   // the popup's clock starts now, its fade included
        ASSERT_NE(jig(), nullptr);
    }
    Doctore_View_Jigsaw* jig() { return jigsaw(); }
    engine::Sprite* loose(int n) { return jig()->loosePiece(n); }
    void grab(int n) { game().down(loose(n)->position()); }
    size_t mark_ = 0;
};

TEST_F(JigsawTest, PiecesPopUpBetweenOneAndAHalfSecondsAndNoneIsTakenAtScaleZero) {
    wait(1.05);
    ASSERT_TRUE(inputOpen()) << "the panel opens input after a second";
    for (int n = 1; n <= kPieces; ++n) {
        EXPECT_EQ(loose(n)->scaleX(), 0) << n;
        grab(n);
        EXPECT_FALSE(jig()->isDragging()) << "piece " << n << " taken at scale 0";
        game().up(loose(n)->position());
    }
    wait(0.3);   // 1.35 s: the first has popped, the last is still nothing
    EXPECT_FLOAT_EQ(loose(1)->scaleX(), 1);
    EXPECT_EQ(loose(7)->scaleX(), 0);
    grab(7);
    EXPECT_FALSE(jig()->isDragging());
    game().up(loose(7)->position());
    wait(1.2);   // 2.55 s
    for (int n = 1; n <= kPieces; ++n) EXPECT_FLOAT_EQ(loose(n)->scaleX(), 1) << n;
    EXPECT_EQ(events("sound", "file", "Button_Scale.mp3", mark_).size(), 7u);
}

// Where the target point lies from the box of the dropped piece: dx, dy in units beyond (+) or
// inside (-) the edge the piece is moved to.
struct Drop {
    Vec2 side;     // which edge faces the target: (1, 0) the right edge, (0, -1) the bottom ...
    float beyond;  // how far the target lies past that edge (negative: inside)
    bool placed;
};

class JigsawDrop : public JigsawTest, public ::testing::WithParamInterface<Drop> {};

TEST_P(JigsawDrop, APieceIsPlacedOnlyWhenItsBoxHoldsItsPlace) {
    const Drop d = GetParam();
    wait(2.6);
    const int n = 4;
    const Vec2 target = kTarget[n], start = kStart[n];
    const float half = loose(n)->contentSize().width * loose(n)->scaleX() / 2;
    // The piece's centre such that the target lies `beyond` past its edge on `side`.
    const Vec2 centre = target - d.side * (half + d.beyond);
    const Vec2 finger = centre - Vec2{0, kHeldAboveRaw};
    const size_t m = game().mark();
    grab(n);
    ASSERT_TRUE(jig()->isDragging());
    game().move(finger);
    EXPECT_EQ(loose(n)->position(), centre);
    EXPECT_EQ(loose(n)->localZOrder(), 5);
    game().up(finger);
    EXPECT_FALSE(jig()->isDragging());
    EXPECT_FALSE(inputOpen());
    if (d.placed) {
        EXPECT_EQ(jig()->placedCount(), 1);
        EXPECT_EQ(loose(n)->opacity(), 0);
        wait(0.45);
        EXPECT_EQ(loose(n)->position(), target);
        EXPECT_EQ(jig()->placedPiece(n)->opacity(), 255);
        grab(n);   // a placed piece is no longer taken
        EXPECT_FALSE(jig()->isDragging());
        game().up(target);
    } else {
        EXPECT_EQ(jig()->placedCount(), 0);
        EXPECT_TRUE(game().has("sound", "file", "Tool_Exit.mp3", m));
        EXPECT_EQ(loose(n)->localZOrder(), 2);
        wait(0.21);
        EXPECT_EQ(loose(n)->position(), start);
        EXPECT_EQ(loose(n)->opacity(), 255);
        EXPECT_EQ(jig()->placedPiece(n)->opacity(), 0);
    }
    EXPECT_TRUE(inputOpen());
}

INSTANTIATE_TEST_SUITE_P(Edges, JigsawDrop,
                         ::testing::Values(Drop{{1, 0}, -1, true}, Drop{{1, 0}, 1, false}, Drop{{-1, 0}, -1, true},
                                           Drop{{-1, 0}, 1, false}, Drop{{0, 1}, -1, true}, Drop{{0, 1}, 1, false},
                                           Drop{{0, -1}, 0, true}, Drop{{0, -1}, 1, false}));

TEST_F(JigsawTest, EveryDropShutsInputForAFifthSoNoPieceIsTakenDuringAFlight) {
    wait(2.6);
    grab(2);
    game().move({600, 800});
    game().up({600, 800});   // a miss: it flies home
    wait(0.1);
    grab(5);
    EXPECT_FALSE(jig()->isDragging()) << "taken during the return flight";
    game().up(loose(5)->position());
    wait(0.15);
    grab(5);
    EXPECT_TRUE(jig()->isDragging());
    game().up(loose(5)->position());
}

TEST_F(JigsawTest, TheHintShowsOnlyPieceOnesWayAndStopsAtTheFirstPick) {
    wait(2.6);
    Hand_Indication* hint = hnd_DoctoreJigsaw;
    ASSERT_NE(hint, nullptr);
    wait(0.6);   // 1.7 s after the pieces' entry the hand starts on piece 1's way
    const Vec2 p = hint->hand()->position();
    const Vec2 from = kStart[1], to = kTarget[1];
    // on the segment from piece 1 to its place
    const float cross = (to.x - from.x) * (p.y - from.y) - (to.y - from.y) * (p.x - from.x);
    EXPECT_NEAR(cross, 0, 1) << p.x << "," << p.y;
    EXPECT_GT(hint->hand()->opacity(), 0);
    grab(6);
    EXPECT_EQ(hint->hand()->position(), Vec2(10000, 10000));
    game().up(loose(6)->position());
}

TEST_F(JigsawTest, TheSeventhPiecePopsThePopupAndTheDoctorGoesOn) {
    wait(2.6);
    for (int n : {7, 3, 5, 1, 6, 2}) placePiece(n);
    EXPECT_EQ(jig()->placedCount(), 6);
    placePiece(4);
    EXPECT_EQ(game().sceneTitle(), "Doctore_View_Jigsaw");
    wait(0.35);   // 0.65 s after the last drop
    EXPECT_EQ(game().sceneTitle(), "Doctore_View");
    EXPECT_FALSE(View_Done_Check) << "the jigsaw hands nothing back";
    EXPECT_EQ(engine::director().stack().size(), 1u);
    EXPECT_EQ(events("scene", "op", "pop", mark_).size(), 1u);
}

}  // namespace
}  // namespace doctortest
