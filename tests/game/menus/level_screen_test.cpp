// The activity chooser: the buttons' entry and the 3 s input gate, picking an activity (and what
// happens while it is not built), the back button's latch, the back key and more games.
#include <gtest/gtest.h>

#include "engine/input/events.h"
#include "game/activities/activities.h"
#include "game/menus/level_screen.h"
#include "tests/game/menus/menu_fixture.h"

namespace {

// Puts the launched game on the activity chooser, moves time on by hand, taps nodes or presses
// keys, and reads what happened back from the event trace. A test takes a mark first and then
// looks only at the sounds, ad calls and scene changes logged after it. Tests that need a working
// button first wait 3.2 s, past the input gate. The later tests leave the screen out: one reads
// the two numbering tables directly, the others call openActivity from the launched game. The
// chosen number is shared through the global isSelectedLevel.
class Chooser : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        launch();
        // Raised before the scene is created, so that finding it false afterwards proves the
        // chooser's set-up cleared it.
        DressupButton = true;
        engine::director().replaceScene(ZUB_Level_Screen::createScene());
        chooser_ = screen<ZUB_Level_Screen>();
        ASSERT_NE(chooser_, nullptr);
        start_ = now();
    }
    // Belongs to the running scene, so it must not be used once a replaced chooser has been
    // destroyed.
    ZUB_Level_Screen* chooser_ = nullptr;
    double start_ = 0;
};

TEST_F(Chooser, SetUpClearsTheDressUpFlagAndPutsTheTopBannerBack) {
    EXPECT_FALSE(DressupButton);
    const std::vector<std::string> ads = adCalls();
    // Without this guard, stepping back two from the end of a shorter list would be undefined.
    // Only the last two calls are compared, so ad calls made during the launch do not matter.
    ASSERT_GE(ads.size(), 2u);
    EXPECT_EQ((std::vector<std::string>(ads.end() - 2, ads.end())),
              (std::vector<std::string>{"rectangleBannerHide", "bannerAdTop"}));
}

TEST_F(Chooser, ButtonsFlyInOneAfterAnotherAndTheLastArrivesAt3_1s) {
    // Button n is expected at targets[n - 1]; button 7, the last to arrive, is at targets[6].
    const engine::Vec2 targets[] = {{173, 675}, {146, 400}, {590, 675}, {390, 400},
                                    {641, 400}, {174, 124}, {590, 124}};
    wait(3.0);
    EXPECT_NE(chooser_->activityButton(7)->position(), targets[6]);
    // Time moves in whole frames, so one extra frame makes sure 3.1 s has really been passed.
    wait(0.1 + kFrame);
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(chooser_->activityButton(n)->position(), targets[n - 1]) << n;
    const std::vector<std::string> played = effectsPlayed();
    EXPECT_EQ(std::count(played.begin(), played.end(), "Tool_Exit.mp3"), 7);
}

TEST_F(Chooser, IgnoresTouchesAndKeysForThreeSeconds) {
    wait(2.9);
    const size_t m = mark();
    tapNode(chooser_->backButton());
    tapNode(chooser_->moreGamesButton());
    key(engine::kKeyBack);
    EXPECT_TRUE(effectsPlayed(m).empty());
    EXPECT_TRUE(adCalls(m).empty());
    EXPECT_EQ(firstScene("replace", m), nullptr);
    // 2.9 + 0.15 = 3.05 s, just past the gate; the taps and the key above were dropped, not kept
    // for later.
    wait(0.15);
    EXPECT_TRUE(engine::director().eventDispatcher().isEnabled());
    EXPECT_TRUE(chooser_->isKeyboardEnabled());
}

TEST_F(Chooser, APressLocksInputAndActsAfterTheBounce) {
    wait(3.2);
    const size_t m = mark();
    const double pressed = now();
    tapNode(chooser_->activityButton(1));
    // The number is stored at the press itself, while the scene change waits for the bounce to
    // end.
    EXPECT_EQ(isSelectedLevel, 1);
    EXPECT_EQ(effectsPlayed(m), std::vector<std::string>{"button_press.mp3"});
    EXPECT_FALSE(engine::director().eventDispatcher().isEnabled());
    EXPECT_FALSE(chooser_->isKeyboardEnabled());

    tapNode(chooser_->activityButton(2));  // locked: no second choice
    EXPECT_EQ(isSelectedLevel, 1);

    const ActivityEntry* bath = chooserActivity(1);
    // The action is due 0.4 s after the press: at 0.35 s nothing may have happened yet, and at
    // 0.45 s it must have.
    wait(0.35);
    EXPECT_EQ(sceneTitle(), "ZUB_Level_Screen") << "nothing happens during the bounce";
    wait(0.1);
    // Follows the table, so the test holds whether or not the activity has a create function.
    if (bath->create) {
        const engine::TraceEvent* replaced = firstScene("replace", m);
        ASSERT_NE(replaced, nullptr);
        EXPECT_EQ(replaced->str("scene"), "Bath_View");
        EXPECT_EQ(replaced->str("transition"), "none");
        // The change can only fall on a frame, hence a tolerance of one and a half frames around
        // 0.4 s.
        EXPECT_NEAR(replaced->t - pressed, 0.4, 1.5 * kFrame);
        // The chooser's three calls come first; the activity's own set-up asks for its banners after them.
        std::vector<std::string> ads = adCalls(m);
        ASSERT_GE(ads.size(), 3u);
        ads.resize(3);
        EXPECT_EQ(ads, (std::vector<std::string>{"bannerAdTop", "rectangleBannerHide", "interstitialAd"}));
    } else {
        // Not built yet: the chooser stays and takes input again.
        EXPECT_EQ(sceneTitle(), "ZUB_Level_Screen");
        EXPECT_TRUE(engine::director().eventDispatcher().isEnabled());
        EXPECT_TRUE(chooser_->isKeyboardEnabled());
        EXPECT_TRUE(adCalls(m).empty());
        // A second press that moves the number from 1 to 5 shows that input really works again,
        // beyond the two flags.
        tapNode(chooser_->activityButton(5));
        EXPECT_EQ(isSelectedLevel, 5);
    }
}

TEST_F(Chooser, EachButtonSetsItsOwnNumber) {
    wait(3.2);
    for (int n = 1; n <= 7; ++n) {
        if (chooserActivity(n)->create) continue;  // would leave the chooser
        tapNode(chooser_->activityButton(n));
        EXPECT_EQ(isSelectedLevel, n);
        // Longer than the 0.4 s bounce, so input is open again before the next button is tapped.
        wait(0.45);
    }
}

TEST_F(Chooser, TheBackButtonReactsOnceAndFadesToTheTitle) {
    wait(3.2);
    const size_t m = mark();
    const double pressed = now();
    tapNode(chooser_->backButton());
    // The press shows in the opacity at once, before the bounce has run.
    EXPECT_EQ(chooser_->backButton()->opacity(), 250);
    // Another screen's gate could open the shared dispatch during the bounce; the latch holds.
    engine::director().eventDispatcher().setEnabled(true);
    tapNode(chooser_->backButton());
    EXPECT_EQ(effectsPlayed(m), std::vector<std::string>{"button_press.mp3"});
    wait(0.45);
    // Counted by hand because firstScene returns a single event and would not reveal a second
    // replace.
    int replaces = 0;
    for (const engine::TraceEvent& e : since(m)) replaces += e.ev == "scene" && e.str("op") == "replace";
    EXPECT_EQ(replaces, 1);
    const engine::TraceEvent* replaced = firstScene("replace", m);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->str("scene"), "ZUB_Main_Screen");
    EXPECT_EQ(replaced->str("transition"), "fade");
    EXPECT_DOUBLE_EQ(replaced->num("duration"), 1.0);
    EXPECT_NEAR(replaced->t - pressed, 0.4, 1.5 * kFrame);
}

TEST_F(Chooser, OnlyTheBackKeyLeavesForTheTitle) {
    wait(3.2);
    size_t m = mark();
    key(42);
    // A neighbouring key code, to catch a comparison that is not exact.
    key(engine::kKeyBack + 1);
    EXPECT_EQ(firstScene("replace", m), nullptr);
    EXPECT_TRUE(engine::director().eventDispatcher().isEnabled());

    m = mark();
    key(engine::kKeyBack);
    EXPECT_FALSE(engine::director().eventDispatcher().isEnabled());
    // No wait comes before this: the back key leaves at once, while the back button leaves 0.4 s
    // after its press.
    const engine::TraceEvent* replaced = firstScene("replace", m);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->str("scene"), "ZUB_Main_Screen");
    EXPECT_EQ(replaced->str("transition"), "fade");
    EXPECT_FALSE(engine::director().hasEnded());
}

TEST_F(Chooser, MoreGamesAndEmptyTaps) {
    wait(3.2);
    size_t m = mark();
    tapNode(chooser_->moreGamesButton());
    EXPECT_EQ(effectsPlayed(m), std::vector<std::string>{"button_press.mp3"});
    EXPECT_EQ(adCalls(m), std::vector<std::string>{"moreApps"});
    EXPECT_TRUE(engine::director().eventDispatcher().isEnabled()) << "no other button lies there";

    m = mark();
    tapWorld({384, 560});  // between the rows of buttons
    EXPECT_TRUE(effectsPlayed(m).empty());
    EXPECT_TRUE(adCalls(m).empty());
    EXPECT_TRUE(engine::director().eventDispatcher().isEnabled());
}

// ---- the table ---------------------------------------------------------------------------------------

TEST(ActivityTable, ChooserAndLoadingScreenNumbering) {
    struct Case {
        int n;
        const char* chooser;  // nullptr: none
        const char* loading;
    };
    // Numbers 2 and 3 are crossed: 2 is Eating_View from the chooser but Care_View from the
    // loading screen. Number 1 has no loading entry, and 0, 8 and -1 test both ends of the range.
    const Case cases[] = {
        {0, nullptr, nullptr},
        {1, "Bath_View", nullptr},
        {2, "Eating_View", "Care_View"},
        {3, "Care_View", "Eating_View"},
        {4, "Doctore_View", "Doctore_View"},
        {5, "Dressup_View", "Dressup_View"},
        {6, "Room_Cleaning_View", "Room_Cleaning_View"},
        {7, "Puzzle_PlayArea", "Puzzle_PlayArea"},
        {8, nullptr, nullptr},
        {-1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const ActivityEntry* chosen = chooserActivity(c.n);
        const ActivityEntry* loaded = loadingActivity(c.n);
        if (c.chooser) {
            // Stops the test before the null entry would be read on the next line.
            ASSERT_NE(chosen, nullptr);
            EXPECT_STREQ(chosen->sceneName, c.chooser);
            EXPECT_EQ(chosen->number, c.n);
        } else {
            EXPECT_EQ(chosen, nullptr);
        }
        if (c.loading) {
            ASSERT_NE(loaded, nullptr);
            EXPECT_STREQ(loaded->sceneName, c.loading);
        } else {
            EXPECT_EQ(loaded, nullptr);
        }
    }
}

class OpenActivity : public MenuTest {};

TEST_F(OpenActivity, OutOfRangeOpensNothingAndKeepsTheNumber) {
    launch();
    // A valid number that differs from both arguments below, so a stray write of 0 or 8 would
    // show.
    isSelectedLevel = 3;
    const size_t m = mark();
    EXPECT_FALSE(openActivity(0));
    EXPECT_FALSE(openActivity(8));
    EXPECT_EQ(isSelectedLevel, 3);
    EXPECT_EQ(firstScene("replace", m), nullptr);
    EXPECT_TRUE(adCalls(m).empty());
}

TEST_F(OpenActivity, OpensBuiltActivitiesWithoutATransition) {
    launch();
    for (int n = 1; n <= kActivityCount; ++n) {
        SCOPED_TRACE(n);
        const ActivityEntry* entry = chooserActivity(n);
        // A fresh mark each turn, or firstScene would find the replace of an earlier activity.
        const size_t m = mark();
        const bool opened = openActivity(n);
        // The number is stored even when the activity has no create function and the call returns
        // false; only a number out of range leaves it alone.
        EXPECT_EQ(isSelectedLevel, n);
        EXPECT_EQ(opened, entry->create != nullptr);
        if (!opened) {
            EXPECT_EQ(firstScene("replace", m), nullptr);
            continue;
        }
        const engine::TraceEvent* replaced = firstScene("replace", m);
        ASSERT_NE(replaced, nullptr);
        EXPECT_EQ(replaced->str("scene"), entry->sceneName) << "the scene's title is its class name";
        EXPECT_EQ(replaced->str("transition"), "none");
        // Lets the new scene run a few frames before the next turn replaces it.
        wait(0.1);
    }
}

}  // namespace
