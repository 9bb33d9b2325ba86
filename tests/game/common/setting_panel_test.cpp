// The settings panel in the demo activity: next hidden until completion and never in activity 7,
// next raising isSelectedLevel and opening the loading screen, home opening the exit popup on the
// panel, the dress-up lift, and the panel's part of the input gate (input after 1 s even though
// the scene's own gate is later; keys after 2 s).
#include <gtest/gtest.h>

#include "common_fixture.h"
#include "demo_activity.h"
#include "game/common/exit_popup.h"

using namespace engine;
using commontest::GameTest;

namespace {

constexpr Vec2 kHome{54, 896}, kNext{712, 896};

class Panel : public GameTest {
protected:
    void open() {
        director().runWithScene(Demo_View::createScene());
        demo = runningLayer<Demo_View>();
        ASSERT_NE(demo, nullptr);
        panel = demo->panel;
    }
    Demo_View* demo = nullptr;
    ZUB_Setting_Panal* panel = nullptr;
};

TEST_F(Panel, NextIsShownOnCompletionExceptInTheSeventhActivity) {
    struct Case {
        int level;
        bool shown;
    };
    for (const Case& c : {Case{1, true}, Case{6, true}, Case{7, false}}) {
        SCOPED_TRACE(c.level);
        TearDown();
        SetUp();
        isSelectedLevel = c.level;
        open();
        EXPECT_FALSE(panel->nextItem()->isVisible());
        EXPECT_FALSE(panel->nextMenu()->isVisible());
        panel->Level_Complatestn();
        panel->Level_Complatestn();  // a second call changes nothing
        EXPECT_EQ(panel->nextItem()->isVisible(), c.shown);
        EXPECT_EQ(panel->nextMenu()->isVisible(), c.shown);
    }
}

TEST_F(Panel, AHiddenNextTakesNoTouch) {
    open();
    run(1.1);
    tap(kNext);
    EXPECT_EQ(director().runningScene()->title(), "Demo_View");
    EXPECT_EQ(isSelectedLevel, 1);
    EXPECT_EQ(demo->downs.size(), 1u);  // it went to the scene instead
}

TEST_F(Panel, NextRaisesTheActivityAndOpensTheLoadingScreen) {
    struct Case {
        int from, to;
    };
    for (const Case& c : {Case{1, 2}, Case{2, 3}, Case{6, 7}}) {
        SCOPED_TRACE(c.from);
        TearDown();
        SetUp();
        isSelectedLevel = c.from;
        open();
        run(1.1);
        panel->Level_Complatestn();
        const size_t from = mark();
        down(kNext);
        EXPECT_EQ(isSelectedLevel, c.from);  // a menu item acts on release
        up(kNext);
        EXPECT_EQ(isSelectedLevel, c.to);
        EXPECT_EQ(director().runningScene()->title(), "Loading_AD");
        EXPECT_EQ(director().stackDepth(), 1u);
        ASSERT_FALSE(played(from).empty());
        EXPECT_EQ(played(from).front(), "button_press.mp3");
        EXPECT_EQ(events[from].ev, "sound");
        EXPECT_EQ(events[from].str("op"), "stopAll");
    }
}

// A finger already on next when the pause dialog opens (back key): its release must not leave
// for the loading screen under the paused engine, where nothing would ever move again.
TEST_F(Panel, NextReleasedUnderTheExitPopupOnlyClicks) {
    isSelectedLevel = 2;
    open();
    run(Demo_View::kOwnGate + 0.1);
    panel->Level_Complatestn();
    down(kNext);
    key();
    ASSERT_EQ(open_check, 1);
    const size_t from = mark();
    up(kNext);
    EXPECT_EQ(played(from), std::vector<std::string>{"button_press.mp3"});
    EXPECT_EQ(isSelectedLevel, 2);
    EXPECT_EQ(director().runningScene()->title(), "Demo_View");
    down({636, 80});  // no
    up({636, 80});
    EXPECT_FALSE(director().isPaused());
    tap(kNext);
    EXPECT_EQ(isSelectedLevel, 3);
    EXPECT_EQ(director().runningScene()->title(), "Loading_AD");
}

TEST_F(Panel, NextInTheLastActivityStaysAtSeven) {
    isSelectedLevel = 7;
    open();
    panel->NextAction();
    EXPECT_EQ(isSelectedLevel, 7);
    EXPECT_EQ(director().runningScene()->title(), "Loading_AD");
}

TEST_F(Panel, HomeOpensTheExitPopupOnThePanel) {
    open();
    run(1.1);
    const size_t from = mark();
    down(kHome);
    EXPECT_EQ(open_check, 0);
    up(kHome);
    EXPECT_EQ(open_check, 1);
    EXPECT_TRUE(director().isPaused());
    ASSERT_FALSE(played(from).empty());
    EXPECT_EQ(played(from).front(), "button_press.mp3");
    Exit_PopUp_Ad_View* popup = nullptr;
    for (const auto& c : panel->children())
        if (auto* p = dynamic_cast<Exit_PopUp_Ad_View*>(c.get())) popup = p;
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->localZOrder(), 200);
    EXPECT_TRUE(demo->downs.empty());  // the menu swallowed the press
}

TEST_F(Panel, MoreGamesClicksAndAsksForTheMoreGamesPage) {
    open();
    run(1.1);
    const size_t from = mark();
    tap(panel->moreItem()->parent()->position());
    EXPECT_EQ(played(from), std::vector<std::string>{"button_press.mp3"});
    EXPECT_EQ(ads(from), std::vector<std::string>{"moreApps"});
}

TEST_F(Panel, TheDressupLiftRaisesHomeAndMoreButNotNext) {
    open();
    const Vec2 home = panel->homeItem()->parent()->position(), more = panel->moreItem()->parent()->position(),
               next = panel->nextMenu()->position();
    EXPECT_EQ(home, kHome);
    EXPECT_EQ(more, (Vec2{149 + 30, 896}));
    EXPECT_EQ(next, kNext);
    TearDown();
    SetUp();
    DressupButton = true;
    open();
    EXPECT_EQ(panel->homeItem()->parent()->position(), (home + Vec2{0, 50}));
    EXPECT_EQ(panel->moreItem()->parent()->position(), (more + Vec2{0, 50}));
    EXPECT_EQ(panel->nextMenu()->position(), next);
}

TEST_F(Panel, MoreAndNextPulseForever) {
    open();
    run(0.5);
    EXPECT_NEAR(panel->moreItem()->scale(), 0.9f, 1e-3);
    EXPECT_NEAR(panel->nextItem()->scale(), 0.9f, 1e-3);
    run(600.5);
    EXPECT_NEAR(panel->moreItem()->scale(), 1.0f, 1e-3);
    EXPECT_TRUE(panel->nextItem()->isRunningAnyAction());
}

TEST_F(Panel, InputOpensOneSecondAfterThePanelEvenWhenTheScenesGateIsLater) {
    open();
    EXPECT_FALSE(director().eventDispatcher().isEnabled());
    run(0.95);
    tap({400, 300});
    EXPECT_TRUE(demo->downs.empty());
    run(0.1);
    EXPECT_TRUE(director().eventDispatcher().isEnabled());
    tap({400, 300});
    ASSERT_EQ(demo->downs.size(), 1u);
    EXPECT_EQ(demo->downs[0], (Vec2{400, 300}));
    // the scene's own, later gate is still pending
    EXPECT_TRUE(demo->isScheduled(kTouchEnableKey));
}

TEST_F(Panel, ThePanelsKeyHandlingComesOnWithItsGateAndAgainAtTwoSeconds) {
    open();
    EXPECT_FALSE(panel->isKeyboardEnabled());
    run(1.05);
    EXPECT_TRUE(panel->isKeyboardEnabled());  // Touch_Enable switches keys and dispatch together
    panel->Touch_Disable();
    run(0.9);
    EXPECT_TRUE(panel->isScheduled(kKeyBackOnKey));
    EXPECT_FALSE(panel->isKeyboardEnabled());
    run(0.1);
    EXPECT_TRUE(panel->isKeyboardEnabled());
    EXPECT_FALSE(director().eventDispatcher().isEnabled());  // KeyBackON leaves the dispatch alone
}

}  // namespace
