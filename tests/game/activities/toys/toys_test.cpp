// The toy repair scene: the baby dressed from Dressup_Maintain, the asks, a tap on the asked toy
// (and on no other) opening its puzzle, the repaired toy's return and the end after the fifth.
#include <algorithm>
#include <array>

#include "game/common/dressed_baby.h"
#include "game/common/setting_panel.h"
#include "tests/game/activities/toys/toys_fixture.h"

namespace toystest {
namespace {

// The baby wears what the dress-up left in Dressup_Maintain, and nothing when it is empty.
TEST_F(ToysTest, TheBabyWearsWhatTheDressupLeft) {
    const std::array<int, 10> cases[] = {
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 3, 1, 4, 1, 5, 7, 0, 0, 0},
        {0, 0, 2, 0, 6, 0, 0, 0, 0, 0},
    };
    for (const auto& worn : cases) {
        std::copy(worn.begin(), worn.end(), Dressup_Maintain);
        engine::director().replaceScene(Puzzle_PlayArea::createScene());
        frame();
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(area()->clothing(k)->pictureName(), Clothing_Picture(k, worn[k])) << "category " << k;
    }
}

TEST_F(ToysTest, OpensWithFiveBrokenToysAndTheFirstAskInTheBubble) {
    const int asked = area()->askedToy();
    ASSERT_GE(asked, 1);
    ASSERT_LE(asked, 5);
    EXPECT_EQ(area()->previousAsk(), 0);
    EXPECT_EQ(area()->bubble()->pictureName(), "PV_Thinking_Popup_" + std::to_string(asked) + ".png");
    EXPECT_EQ(area()->bubble()->scaleX(), 1);
    EXPECT_EQ(area()->bubble()->anchorPoint(), Vec2(0, 0));
    for (int n = 1; n <= 5; ++n) {
        EXPECT_FALSE(area()->isRepaired(n));
        EXPECT_EQ(area()->toy(n)->pictureName(), "PVP_Damage_Toy_" + std::to_string(n) + ".png");
    }
    EXPECT_FALSE(View_Done_Check);
}

// A tap on a toy that the bubble does not show does nothing, not even a sound.
TEST_F(ToysTest, ATapOnAToyTheBubbleDoesNotShowDoesNothing) {
    const int asked = area()->askedToy();
    const size_t m = game().mark();
    for (int n = 1; n <= 5; ++n) {
        if (n == asked) continue;
        tapToy(n);
        wait(0.5);
    }
    EXPECT_TRUE(played(m).empty());
    EXPECT_EQ(engine::director().stackDepth(), 1u);
    EXPECT_EQ(Selected_Puzzle, 0);
    EXPECT_TRUE(engine::director().eventDispatcher().isEnabled());
    // each touch up still prints its line, numbered from 2
    const auto lines = logLines(m);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("Toys[2]->setPosition(Vec2(POSX*", 0), 0u) << lines[0];
    EXPECT_EQ(lines[3].rfind("Toys[5]->", 0), 0u) << lines[3];
}

TEST_F(ToysTest, ATapOnTheAskedToySlidesItsPuzzleInFromTheRight) {
    const int asked = area()->askedToy();
    const size_t m = game().mark();
    tapToy(asked);
    EXPECT_EQ(Selected_Puzzle, asked);
    EXPECT_EQ(played(m), std::vector<std::string>{"button_press.mp3"});
    EXPECT_FALSE(engine::director().eventDispatcher().isEnabled());
    wait(0.25);
    EXPECT_EQ(engine::director().stackDepth(), 1u);
    wait(0.1);
    const auto pushes = events("scene", "op", "push", m);
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0]->str("scene"), "Puzzle_View");
    EXPECT_EQ(pushes[0]->str("transition"), "slideInR");
    EXPECT_EQ(pushes[0]->num("duration"), 0.5);
    wait(0.6);
    ASSERT_NE(puzzle(), nullptr);
    EXPECT_EQ(puzzle()->outline()->pictureName(), "PV_Puzzle_Shadow_" + std::to_string(asked) + ".png");
}

// After a repair: the toy is shown repaired with a sparkle and jumps three times; no toy reacts
// until the next bubble is up; the next ask is another broken toy.
TEST_F(ToysTest, TheRepairedToyJumpsAndTheBabyAsksForAnother) {
    const int first = area()->askedToy();
    openAsked();
    solve(kInOrder);
    wait(0.2 + 3);   // the check and the pop
    ASSERT_EQ(engine::director().stackDepth(), 1u);
    const float y = area()->toy(first)->positionY();
    size_t m = game().mark();
    wait(2.05);      // the return step
    EXPECT_TRUE(area()->isRepaired(first));
    EXPECT_EQ(area()->toy(first)->pictureName(), "PVP_Repair_Toy_" + std::to_string(first) + ".png");
    EXPECT_TRUE(engine::director().eventDispatcher().isEnabled());
    wait(0.1);
    EXPECT_EQ(timesPlayed("Sparkle_SFx.mp3", m), 1);
    EXPECT_GT(area()->toy(first)->positionY(), y) << "not jumping";
    m = game().mark();
    for (int n = 1; n <= 5; ++n) tapToy(n);   // the bubble shrinks, the toy jumps: nothing reacts
    wait(0.6);
    for (int n = 1; n <= 5; ++n) tapToy(n);
    EXPECT_EQ(engine::director().stackDepth(), 1u);
    EXPECT_EQ(timesPlayed("button_press.mp3", m), 0);
    wait(1.2);
    EXPECT_EQ(area()->toy(first)->positionY(), y);
    const int next = area()->askedToy();
    EXPECT_NE(next, first);
    EXPECT_FALSE(area()->isRepaired(next));
    EXPECT_EQ(area()->previousAsk(), next);
    EXPECT_EQ(area()->bubble()->pictureName(), "PV_Thinking_Popup_" + std::to_string(next) + ".png");
    EXPECT_EQ(timesPlayed("popup_on.mp3", m), 1);
}

TEST_F(ToysTest, CompleteAfterTheFifthToyWithNoNextButton) {
    std::vector<int> asks;
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_FALSE(area()->isDone());
        asks.push_back(area()->askedToy());
        repairAsked();
        EXPECT_EQ(area()->repairedCount(), round);
    }
    std::sort(asks.begin(), asks.end());
    EXPECT_EQ(asks, (std::vector<int>{1, 2, 3, 4, 5})) << "a toy was asked twice";
    EXPECT_TRUE(area()->isDone());
    EXPECT_EQ(timesPlayed("cheer.mp3"), 5) << "the end's cheer comes a second after the last jump";
    wait(1.0);
    EXPECT_EQ(timesPlayed("cheer.mp3"), 5 + 1) << "one per puzzle and the end";
    ASSERT_NE(PVP_Hand->cheerParticle(), nullptr);
    EXPECT_EQ(PVP_Hand->cheerParticle()->position(), Vec2(384, 512));
    EXPECT_FALSE(PVP_stn->nextMenu()->isVisible());
    EXPECT_FALSE(area()->isScheduled("update")) << "the asks go on after the last toy";
    const size_t m = game().mark();
    for (int n = 1; n <= 5; ++n) tapToy(n);
    wait(20);
    EXPECT_EQ(engine::director().stackDepth(), 1u);
    EXPECT_EQ(timesPlayed("button_press.mp3", m), 0);
    EXPECT_EQ(timesPlayed("popup_on.mp3", m), 0);
    EXPECT_FALSE(PVP_stn->nextMenu()->isVisible());
    EXPECT_EQ(game().sceneTitle(), "Puzzle_PlayArea");
}

// The pause dialog over the puzzle: no goes back to the pieces, yes leaves the whole activity.
TEST_F(ToysTest, ThePauseDialogOverThePuzzle) {
    openAsked();
    placePiece(1);
    back();
    ASSERT_EQ(open_check, 1);
    tap("ZUB_btn_no.png");
    wait(0.2);
    placePiece(2);
    EXPECT_EQ(puzzle()->placedCount(), 2);
    wait(0.3);
    back();
    tap("ZUB_btn_yes.png");
    wait(0.1);
    EXPECT_EQ(game().sceneTitle(), "ZUB_Level_Screen");
    EXPECT_EQ(engine::director().stackDepth(), 1u);
}

}  // namespace
}  // namespace toystest
