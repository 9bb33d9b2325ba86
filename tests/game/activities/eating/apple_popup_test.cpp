// The apple popup played over a stand-in for the meal: the three strokes and the fourth, the pieces
// onto the plate, the steps refusing to run out of order, and no fifth slice however fast the drags.
#include "game/activities/eating/apple_popup.h"

#include <algorithm>

#include <tuple>

#include "tests/game/activities/eating/kitchen_popup_fixture.h"

namespace kitchentest {
namespace {

using namespace kitchen::apple;

class AppleTest : public KitchenPopupTest<Apple_Popup> {
protected:
    Apple_Popup* apple() { return popup(); }
    engine::Node* part(int n) { return named("apple_part_" + std::to_string(n)); }

    // Takes the knife and brings it onto the cut line in one move.
    void cut() {
        game().down(centre("knife"));
        const Vec2 line = centre("cut_line");
        game().move(line);
        game().up(line);
    }
    // Where a finger takes each piece: part 5 from its middle up, part 6 on its lower edge (below
    // part 5's area, so that it is taken even while part 5 lies over it).
    Vec2 pieceFinger(int n) {
        const engine::Rect box = part(n)->worldBoundingBox();
        return n == 5 ? Vec2{box.midX(), box.midY() + 20} : Vec2{box.midX(), box.minY() + 10};
    }
    void dropPiece(int n) { carry(pieceFinger(n), centre("plate")); }
    // A throw at the plate's nearest on-screen edge, for a plate on its way out; none while the
    // piece is still off the screen.
    void throwPiece(int n) {
        const Vec2 from = pieceFinger(n);
        const engine::Rect plate = named("plate")->worldBoundingBox();
        if (from.x < 0 || plate.minX() > 740) return;
        carry(from, {std::min(plate.midX(), plate.minX() + 20), plate.midY()});
    }
    int slicesShown() {
        int shown = 0;
        for (int i = 1; i <= kSliceCount; ++i) shown += named("plate_slice_" + std::to_string(i))->isVisible();
        return shown;
    }

    void firstHalfCut() {
        cut();
        wait(0.6);
        cut();
        wait(3.6);   // the stroke, the wait after it; the first half has slid in meanwhile
        cut();
        wait(1.2);   // the stroke, then the plate comes up
    }
    void firstHalfOnPlate() {
        dropPiece(5);
        dropPiece(6);
        wait(1.4);   // the plate leaves and the second half slides in
    }
    void secondHalf() {
        cut();
        wait(1.2);
        dropPiece(5);
        dropPiece(6);
    }
};

TEST_F(AppleTest, OpensWithTheKnifeComingInAndItsHint) {
    EXPECT_EQ(apple()->cutTag(), -1);
    EXPECT_EQ(apple()->knifePhase(), kCutting);
    EXPECT_EQ(named("knife")->scaleX(), 1);
    EXPECT_TRUE(game().has("sound", "file", "popup_on.mp3"));
    EXPECT_EQ(named("plate")->position(), Vec2(1550, 714));
    EXPECT_EQ(slicesShown(), 0);
}

TEST_F(AppleTest, EachStrokeDoesItsPartOfTheApple) {
    cut();
    wait(0.8);
    EXPECT_EQ(apple()->cutTag(), 0);
    EXPECT_FALSE(part(2)->isVisible()) << "the first stroke takes part 2 away";
    cut();
    wait(0.1);
    EXPECT_EQ(apple()->cutTag(), 1);
    wait(1.0);
    EXPECT_EQ(part(3)->pictureName(), "EVA_Apple_Part_7.png");
    EXPECT_EQ(part(4)->pictureName(), "EVA_Apple_Part_8.png");
    wait(2.5);
    EXPECT_LT(onScreen(part(3)).x, 0) << "the body has left to the left";
    EXPECT_EQ(part(5)->position(), Vec2(373, 400)) << "the first half has slid in";
    EXPECT_EQ(apple()->knifePhase(), kCutting);
    cut();
    wait(1.2);
    EXPECT_EQ(apple()->cutTag(), 2);
    EXPECT_EQ(apple()->knifePhase(), kPiecesReady);
    EXPECT_EQ(part(5)->position(), Vec2(373, 405)) << "the pieces move apart";
    EXPECT_EQ(named("plate")->position(), Vec2(550, 714));
    EXPECT_EQ(timesPlayed("Knife_Move.mp3"), 3);
}

TEST_F(AppleTest, PlaysToItsPopWithFourSlicesOnThePlate) {
    firstHalfCut();
    dropPiece(5);
    EXPECT_EQ(apple()->slicesOnPlate(), 1);
    dropPiece(6);
    EXPECT_EQ(apple()->slicesOnPlate(), 2);
    wait(1.4);
    EXPECT_EQ(apple()->cutTag(), 1) << "the second half needs only the last cut";
    EXPECT_EQ(apple()->knifePhase(), kCutting);
    secondHalf();
    EXPECT_EQ(apple()->slicesOnPlate(), 4);
    EXPECT_EQ(slicesShown(), 4);
    wait(2.0);
    EXPECT_EQ(named("plate")->position(), Vec2(371, 380)) << "the full plate moves to the middle";
    EXPECT_FALSE(popped());
    wait(0.6);
    EXPECT_TRUE(popped());
    EXPECT_TRUE(View_Done_Check);
    EXPECT_EQ(timesPlayed("Knife_Move.mp3"), 4);
    // the cuts as traced: three, then the second half starts again after the second one
    EXPECT_EQ(stagesTraced("Apple_Popup"), (std::vector<int>{0, 1, 2, 1, 2}));
}

TEST_F(AppleTest, TheStepsRefuseToRunOutOfOrder) {
    // Pieces cannot be taken while cutting: the first half is on the board after two strokes.
    cut();
    wait(0.6);
    cut();
    wait(3.6);
    game().down(pieceFinger(5));
    EXPECT_FALSE(apple()->isDragging()) << "a piece taken while the knife cuts";
    game().up(pieceFinger(5));
    cut();
    wait(1.2);
    // The knife cannot be taken once the pieces are ready.
    game().down(centre("knife"));
    EXPECT_FALSE(apple()->isDragging()) << "the knife taken while the pieces are ready";
    game().up(centre("knife"));
    // A piece let go off the plate goes back to the board.
    carry(pieceFinger(5), {150, 150});
    EXPECT_TRUE(part(5)->isVisible());
    EXPECT_EQ(apple()->slicesOnPlate(), 0);
    // A knife let go off the line would not cut: in the second half, before the slide ends.
    firstHalfOnPlate();
    carry(centre("knife"), {150, 900});
    EXPECT_EQ(apple()->cutTag(), 1);
    EXPECT_TRUE(named("knife")->isVisible());
}

TEST_F(AppleTest, TouchesWaitForTheSecondStrokeAndItsPause) {
    cut();
    wait(0.6);
    cut();
    for (double t = 0; t < 2.9; t += 0.5) {
        wait(0.5);
        game().down(centre("knife"));
        EXPECT_FALSE(apple()->isDragging()) << "after " << t + 0.5 << " s";
        game().up(centre("knife"));
    }
}

// A child who grabs each piece of the second half the moment it slides in, and throws it at the
// plate while the plate is still leaving, must not get a slice onto it early: the second half is
// not takeable until it has arrived, so the plate never gets a fifth slice.
TEST_F(AppleTest, NoFifthSliceHoweverFastTheDrags) {
    firstHalfCut();
    dropPiece(5);
    dropPiece(6);
    int most = 0;
    for (int frame = 0; frame < 90; ++frame) {   // the plate's exit and the half's slide
        for (int n : {5, 6})
            if (part(n)->isVisible()) throwPiece(n);
        most = std::max(most, apple()->slicesOnPlate());
        game().frame();
    }
    EXPECT_EQ(most, 2) << "a piece of the arriving half reached the leaving plate";
    secondHalf();
    // Keep throwing everything at the plate until the popup has gone.
    for (int frame = 0; frame < 200 && !popped(); ++frame) {
        for (int n : {5, 6})
            if (part(n)->isVisible()) throwPiece(n);
        most = std::max(most, apple()->slicesOnPlate());
        game().frame();
    }
    EXPECT_EQ(most, 4);
    EXPECT_TRUE(popped());
}

// The knife held when the pause dialog opens cuts nothing under the paused game; after no, its
// let-go puts it back and the next stroke cuts.
TEST_F(AppleTest, AKnifeHeldWhenThePauseDialogOpensCutsNothingUnderIt) {
    game().down(centre("knife"));
    back();
    ASSERT_EQ(open_check, 1);
    const Vec2 line = centre("cut_line");
    game().move(line);
    game().up(line);
    wait(0.5);
    EXPECT_EQ(apple()->cutTag(), -1) << "cut under the paused game";
    tap("ZUB_btn_no.png");
    wait(0.2);
    EXPECT_FALSE(apple()->isDragging());
    EXPECT_TRUE(named("knife")->isVisible());
    EXPECT_TRUE(engine::director().eventDispatcher().isEnabled());
    cut();
    EXPECT_EQ(apple()->cutTag(), 0);
}

// Should a piece still be on the board when the plate holds four (no play reaches that now), the
// plate takes no fifth: the piece goes back when it is let go, and the popup ends as it would.
TEST_F(AppleTest, APlateWithFourSlicesTakesNoMore) {
    firstHalfCut();
    firstHalfOnPlate();
    secondHalf();
    ASSERT_EQ(apple()->slicesOnPlate(), 4);
    part(5)->setVisible(true);   // a piece left over, by hand
    dropPiece(5);
    EXPECT_EQ(apple()->slicesOnPlate(), 4);
    EXPECT_EQ(slicesShown(), 4);
    EXPECT_TRUE(part(5)->isVisible()) << "the piece let go goes back to the board";
    wait(2.6);
    EXPECT_TRUE(popped());
}

TEST_F(AppleTest, EveryTouchUpLogsItsPoint) {
    size_t m = game().mark();
    game().tap({100.5f, 200.25f});
    auto logs = events("log", {}, {}, m);
    ASSERT_FALSE(logs.empty());
    EXPECT_EQ(logs.back()->str("text"), "X=100.50,Y=200.25");
}

// The popup's own script plays it to its pop, also squeezed under a banner on a tall frame: the
// meal's autoplay takes its steps from it.
TEST_F(AppleTest, ItsScriptPlaysItToItsPopOnAnyFrame) {
    for (auto [w, h, banner] : {std::tuple{768, 1024, 0}, std::tuple{1536, 2048, 100}}) {
        relaunchOn(w, h, banner);
        wait(1.1);   // the banner squeezes the popup once its height is known
        playScript("apple_popup.script");
        EXPECT_TRUE(popped()) << w << "x" << h << " under a banner of " << banner;
        EXPECT_TRUE(View_Done_Check);
    }
}

}  // namespace
}  // namespace kitchentest
