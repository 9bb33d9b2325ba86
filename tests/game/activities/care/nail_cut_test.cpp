// The nail popup, opened the way a child opens it: the care scene's nail tool on a hand. One nail
// per clipper snap, the rings on the nails still to cut, the clipper's return, the end and the
// hand-back to the care scene, and input in the popup whatever the care scene was doing.
#include <gtest/gtest.h>

#include "game/common/hand_indication.h"
#include "tests/game/activities/care/care_fixture.h"

namespace caretest {
namespace {

class NailPopupTest : public CareTest {
protected:
    void SetUp() override {
        CareTest::SetUp();
        playTo(Nail);
        nailTool(1);
        ASSERT_NE(popup(), nullptr) << "the nail tool did not open the popup";
    }
    void takeClipper() { game().down(popup()->trayClipper()->position()); }
    int cut() {
        int n = 0;
        for (int i = 1; i <= nail::kNails; ++i) n += popup()->nail(i)->opacity() == nail::kCut;
        return n;
    }
    bool ringOn(int i) { return hnd_CV_Nail[i]->ring1()->position() != Hand_Indication::kPark; }
};

TEST_F(NailPopupTest, AFastMoveOverTwoNailsCutsOnlyTheFirst) {
    takeClipper();
    game().move(bladesOn(1));
    game().move(bladesOn(2));   // in the same frame: the clipper is still shut
    EXPECT_EQ(popup()->nail(1)->opacity(), nail::kCut);
    EXPECT_EQ(popup()->nail(1)->pictureName(), "Care_NailCut_NailCut_1.png");
    EXPECT_EQ(popup()->nail(2)->opacity(), nail::kUncut);
    EXPECT_EQ(plays("nail_clipper.mp3"), 1);
    wait(0.1);
    game().move(bladesOn(2));
    EXPECT_EQ(popup()->nail(2)->opacity(), nail::kUncut) << "0.1 s after a cut the clipper is still shut";
    wait(0.15);
    game().move(bladesOn(1));   // over the cut nail again: nothing
    EXPECT_EQ(plays("nail_clipper.mp3"), 1);
    EXPECT_EQ(popup()->cutNails(), 1);
    wait(0.25);
    game().move(bladesOn(2));
    EXPECT_EQ(popup()->nail(2)->opacity(), nail::kCut);
    EXPECT_EQ(popup()->cutNails(), 2);
}

TEST_F(NailPopupTest, ALetGoClipperGoesHomeAndOnlyUncutNailsRingAgain) {
    takeClipper();
    wait(0.3);
    for (int i = 1; i <= nail::kNails; ++i) EXPECT_TRUE(ringOn(i)) << "nail " << i;
    game().move(bladesOn(3));
    EXPECT_FALSE(ringOn(3));
    game().up(bladesOn(3));
    EXPECT_FALSE(inputOpen());
    for (int i = 1; i <= nail::kNails; ++i) EXPECT_FALSE(ringOn(i)) << "nail " << i;
    wait(0.3);
    EXPECT_EQ(popup()->clipper()->opacity(), 0);
    EXPECT_EQ(popup()->trayClipper()->opacity(), 255);
    wait(0.5);
    takeClipper();
    EXPECT_TRUE(popup()->isCarrying());
    wait(0.3);
    for (int i = 1; i <= nail::kNails; ++i) EXPECT_EQ(ringOn(i), i != 3) << "nail " << i;
}

TEST_F(NailPopupTest, AfterTheFifthNailTheClipperStaysAwayAndThePopupCloses) {
    cutAll();
    EXPECT_EQ(popup()->cutNails(), nail::kNails);
    EXPECT_FALSE(popup()->isCarrying());
    wait(1.3);
    EXPECT_EQ(popup()->trayClipper()->opacity(), nail::kTrayDone);
    takeClipper();
    EXPECT_FALSE(popup()->isCarrying());
    game().up(popup()->trayClipper()->position());
    wait(1.0);
    EXPECT_EQ(game().sceneTitle(), "Care_View") << "the popup closes 2.5 s after the fifth nail";
    EXPECT_EQ(engine::director().stackDepth(), 1u);
    // The care scene goes on where it stood: the nail tool back to the table, the other hand next.
    wait(1.8);
    EXPECT_EQ(view()->handTarget(1)->opacity(), 0);
    EXPECT_EQ(view()->handTarget(2)->opacity(), kHandToDo);
    EXPECT_EQ(view()->tableTool(Nail)->opacity(), 255);
    EXPECT_TRUE(inputOpen());
}

TEST_F(NailPopupTest, TheExitPopupOpensOverItAndNoGoesOnWhereTheChildWas) {
    takeClipper();
    game().move(bladesOn(1));
    key(6);
    EXPECT_EQ(open_check, 1);
    wait(0.5);
    tap("ZUB_btn_no.png");
    EXPECT_EQ(open_check, 0);
    wait(0.3);
    game().up(bladesOn(1));
    wait(0.8);
    takeClipper();
    wait(0.25);
    game().move(bladesOn(2));
    EXPECT_EQ(popup()->cutNails(), 2);
    game().up(bladesOn(2));
    wait(0.8);
    key(6);
    wait(0.2);
    tap("ZUB_btn_yes.png");
    wait(0.5);
    EXPECT_EQ(game().sceneTitle(), "ZUB_Level_Screen");
    EXPECT_EQ(engine::director().stackDepth(), 1u) << "nothing of the care scene is left behind";
}

}  // namespace

// The care scene's own Tool_End (input off for 0.7 s) must not land while the popup is up: it
// waits, with the rest of the nail tool's sequence, until the popup has closed. However long the
// child holds the tool on the hand, the popup takes its touches 1 s after it opened.
class NailPopupInput : public CareTest, public ::testing::WithParamInterface<double> {};

TEST_P(NailPopupInput, ThePopupTakesTouchesWhateverTheCareSceneWasDoing) {
    playTo(Nail);
    pick(Nail);
    const Vec2 onHand = fingerFor(Nail, view()->handTarget(1)->position());
    game().move(onHand);
    const size_t before = mark();
    const double hold = GetParam();
    wait(hold);
    game().up(onHand);
    // The press lasts 0.8 s; the popup is pushed then and opens its input 1 s later.
    wait(std::max(0.0, 0.8 - hold) + 1.1);
    ASSERT_FALSE(events("scene", "op", "push", before).empty());
    ASSERT_NE(popup(), nullptr);
    EXPECT_TRUE(inputOpen());
    EXPECT_EQ(view()->useTool(Nail)->opacity(), 255) << "the nail tool waits on the hand";
    wait(1.5);
    EXPECT_TRUE(inputOpen()) << "nothing of the care scene shut input under the popup";
    game().down(popup()->trayClipper()->position());
    EXPECT_TRUE(popup()->isCarrying());
}

INSTANTIATE_TEST_SUITE_P(Care, NailPopupInput, ::testing::Values(0.0, 0.5, 1.0, 1.5, 2.5), [](const auto& i) {
    return "HeldFor" + std::to_string(static_cast<int>(i.param * 1000)) + "ms";
});

}  // namespace caretest
