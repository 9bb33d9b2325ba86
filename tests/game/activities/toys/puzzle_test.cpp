// The picture puzzle: each toy's seven pieces back in place in any order, near misses flying back,
// the first seconds taking no touch, and the pop coming exactly once (also for two placements in
// one frame, which used to leave two pending checks that each popped a scene).
#include <algorithm>

#include "engine/base/random.h"
#include "tests/game/activities/toys/toys_fixture.h"

namespace toystest {
namespace {

class PuzzleTest : public ToysTest {
protected:
    // Puzzle S over the toy repair, as its tap would open it, until it takes touches.
    void openPuzzle(int s) {
        Selected_Puzzle = s;
        engine::director().pushScene(Puzzle_View::createScene(), engine::Transition::slideInRight(0.5));
        wait(0.5 + 3.7);
        ASSERT_NE(puzzle(), nullptr);
        ASSERT_TRUE(puzzle()->acceptsTouches());
    }
};

TEST_F(PuzzleTest, EachToysPuzzleIsSolvedWithItsOwnPieces) {
    for (int s = 1; s <= 5; ++s) {
        SCOPED_TRACE("puzzle " + std::to_string(s));
        View_Done_Check = false;
        openPuzzle(s);
        EXPECT_EQ(puzzle()->puzzle(), s);
        for (int i = 1; i <= 7; ++i) {
            EXPECT_EQ(puzzle()->loosePiece(i)->pictureName(),
                      "PV_Shadow_Part_" + std::to_string(s) + "_" + std::to_string(i) + ".png");
            EXPECT_EQ(puzzle()->loosePiece(i)->position(), puzzle()->spread(i));
            EXPECT_EQ(puzzle()->placedPiece(i)->position(), puzzle()->target(i));
            EXPECT_EQ(puzzle()->loosePiece(i)->scaleX(), 0.85f);
        }
        const size_t m = game().mark();
        solve(kInOrder);
        EXPECT_EQ(puzzle()->placedCount(), 7);
        wait(0.15);
        EXPECT_TRUE(View_Done_Check);
        EXPECT_EQ(timesPlayed("cheer.mp3", m), 1);
        EXPECT_EQ(timesPlayed("Tool_Exit.mp3", m), 0) << "a piece missed its own place";
        wait(0.3);
        EXPECT_EQ(puzzle()->finished()->opacity(), 255);
        EXPECT_EQ(puzzle()->outline()->opacity(), 0);
        wait(3);
        EXPECT_EQ(pops(m), 1);
        EXPECT_EQ(game().sceneTitle(), "Puzzle_PlayArea");
    }
}

TEST_F(PuzzleTest, PiecesGoBackInAnyOrder) {
    std::vector<int> shuffled = kInOrder;
    engine::Random r(20261226);
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(r.next32()));
    const std::vector<int> orders[] = {{7, 6, 5, 4, 3, 2, 1}, {4, 1, 7, 2, 6, 3, 5}, shuffled};
    for (const auto& order : orders) {
        openPuzzle(3);
        for (size_t k = 0; k < order.size(); ++k) {
            placePiece(order[k]);
            wait(0.1);
            EXPECT_EQ(puzzle()->placedCount(), static_cast<int>(k + 1));
            EXPECT_EQ(puzzle()->placedPiece(order[k])->opacity(), 255);
        }
        wait(3.3);
        EXPECT_EQ(game().sceneTitle(), "Puzzle_PlayArea");
    }
}

// The catch area is the probe's box (a 70 x 70 picture at scale 0.4) around the finger: within
// 14 units of the place's centre the piece stays, beyond it the piece flies back.
TEST_F(PuzzleTest, ANearMissFliesBackAndOnlyItsOwnPlaceCatchesAPiece) {
    struct Drop {
        const char* what;
        Vec2 off;
        bool caught;
    };
    const Drop drops[] = {
        {"on the centre", {0, 0}, true},
        {"13 off both ways", {-13, 13}, true},
        {"16 to the right", {16, 0}, false},
        {"16 below", {0, -16}, false},
    };
    for (const auto& d : drops) {
        SCOPED_TRACE(d.what);
        openPuzzle(1);
        const size_t m = game().mark();
        placePiece(4, d.off);
        EXPECT_EQ(puzzle()->placedCount(), d.caught ? 1 : 0);
        EXPECT_FALSE(puzzle()->isDragging());
        if (!d.caught) {
            wait(0.1);
            EXPECT_EQ(timesPlayed("Tool_Exit.mp3", m), 1);
            placePiece(5);   // taken while piece 4 flies back: refused
            EXPECT_EQ(puzzle()->placedCount(), 0);
            wait(0.25);
            EXPECT_EQ(puzzle()->loosePiece(4)->position(), puzzle()->spread(4));
            EXPECT_EQ(puzzle()->loosePiece(4)->pictureName(), "PV_Shadow_Part_1_4.png");
            EXPECT_EQ(puzzle()->placedPiece(4)->opacity(), 0);
            placePiece(4);   // and again, right
            EXPECT_EQ(puzzle()->placedCount(), 1);
        }
        engine::director().popScene();
        frame();
    }
    // Dropped on another piece's place, however close: missed.
    openPuzzle(1);
    game().down(centre(puzzle()->loosePiece(1)));
    game().move(centre(puzzle()->placedPiece(3)));
    game().up(centre(puzzle()->placedPiece(3)));
    EXPECT_EQ(puzzle()->placedCount(), 0);
}

TEST_F(PuzzleTest, TheFirstSecondsTakeNoTouchAndPrintNothing) {
    Selected_Puzzle = 2;
    engine::director().pushScene(Puzzle_View::createScene(), engine::Transition::slideInRight(0.5));
    wait(3.4);   // 2.9 s after it was built: the pieces lie at their places of the break
    size_t m = game().mark();
    placePiece(1);
    EXPECT_EQ(puzzle()->placedCount(), 0);
    EXPECT_FALSE(puzzle()->isDragging());
    EXPECT_TRUE(logLines(m).empty());
    wait(0.8);
    m = game().mark();
    placePiece(1);
    EXPECT_EQ(puzzle()->placedCount(), 1);
    const auto lines = logLines(m);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("Spread_Part_Position[2][1]=Vec2(POSX*", 0), 0u) << lines[0];
}

// A piece carried when the pause dialog opens stands still under it; its let-go waits for no and
// then drops the piece where the finger left it.
TEST_F(PuzzleTest, APieceCarriedWhenThePauseDialogOpensIsLetGoOnlyAfterNo) {
    openPuzzle(4);
    game().down(centre(puzzle()->loosePiece(2)));
    const Vec2 place = centre(puzzle()->placedPiece(2));
    game().move(place);
    back();
    ASSERT_EQ(open_check, 1);
    game().move(place + Vec2{200, 0});
    game().up(place + Vec2{200, 0});
    wait(0.5);
    EXPECT_TRUE(puzzle()->isDragging()) << "let go under the paused game";
    EXPECT_LT(puzzle()->loosePiece(2)->position().distance(puzzle()->target(2)), 0.1f) << "moved under the paused game";
    tap("ZUB_btn_no.png");
    wait(0.1);
    EXPECT_FALSE(puzzle()->isDragging());
    EXPECT_EQ(puzzle()->placedCount(), 1) << "dropped where the finger was when the game paused";
    EXPECT_TRUE(engine::director().eventDispatcher().isEnabled());
}

// Two placements in one frame (the sixth and the seventh) leave one pending check: the puzzle pops
// once and the toy repair stays running, its toy repaired.
TEST_F(PuzzleTest, TwoPlacementsInOneFramePopThePuzzleOnce) {
    const int asked = area()->askedToy();
    openAsked();
    solve({1, 2, 3, 4, 5});
    const size_t m = game().mark();
    placePiece(6);
    placePiece(7);   // no frame in between
    EXPECT_EQ(puzzle()->placedCount(), 7);
    wait(0.25);
    puzzle()->View_Done();   // a second check arriving late changes nothing either
    wait(4);
    EXPECT_EQ(pops(m), 1);
    EXPECT_EQ(timesPlayed("cheer.mp3", m), 1);
    EXPECT_EQ(engine::director().stackDepth(), 1u);
    EXPECT_EQ(game().sceneTitle(), "Puzzle_PlayArea");
    wait(1.5);
    EXPECT_TRUE(area()->isRepaired(asked));
}

}  // namespace
}  // namespace toystest
