// The title screen: its input gate, the mute switch and its latch, play's way to the chooser,
// more games, the key that ends the game, and the squeeze under a real banner.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/input/events.h"
#include "game/menus/main_screen.h"
#include "tests/game/menus/menu_fixture.h"

namespace {

// The title screen is launched anew for each test and then driven with taps, keys and game time.
// Results are read from the trace, the global sound flag, the audio volumes and the nodes
// themselves. Since input is refused during the first second, tests that press something wait past
// it first and set their trace mark after that, which keeps the entry sounds out of their lists.
// The banner test uses a fixture of its own because it needs another frame size.
class TitleScreen : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        launch();
        title_ = screen<ZUB_Main_Screen>();
        ASSERT_NE(title_, nullptr);
    }
    ZUB_Main_Screen* title_ = nullptr;
};

TEST_F(TitleScreen, IgnoresTouchesAndKeysForTheFirstSecond) {
    wait(0.9);
    const size_t m = mark();
    tapNode(title_->playButton());
    key(engine::kKeyBack);
    EXPECT_TRUE(effectsPlayed(m).empty());
    EXPECT_FALSE(engine::director().hasEnded());

    // Together with the 0.9 s above this makes 1.1 s, just past the gate, so the two halves of the
    // test lie on either side of it.
    wait(0.2);
    key(42);  // not only the back key
    EXPECT_TRUE(engine::director().hasEnded());
    EXPECT_EQ(count("exit"), 1);
}

TEST_F(TitleScreen, TheButtonsArriveWithTheEntrySound) {
    wait(1.05);
    EXPECT_EQ(title_->moreGamesButton()->position(), engine::Vec2(632, 324));
    EXPECT_EQ(title_->soundToggle()->position(), engine::Vec2(637, 158));
    std::vector<std::string> entry;
    for (const std::string& f : effectsPlayed()) entry.push_back(f);
    // The count runs over the whole trace since launch, as no mark is passed.
    EXPECT_EQ(std::count(entry.begin(), entry.end(), "Panel_Entry.mp3"), 2);
}

TEST_F(TitleScreen, TwoQuickTapsOnTheSoundToggleMuteOnce) {
    wait(1.1);
    const size_t m = mark();
    tapNode(title_->soundToggle());
    // Three frames later the toggle's bounce is still running. Without the latch the second tap
    // would switch the sound back on and add a second press sound.
    wait(0.05);
    tapNode(title_->soundToggle());  // finds the latch at 250 and falls through to nothing
    EXPECT_FALSE(isSound);
    EXPECT_EQ(title_->soundToggle()->pictureName(), "ZUB_MS_sound_off.png");
    EXPECT_FLOAT_EQ(engine::audio().backgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(engine::audio().effectsVolume(), 0.0f);
    EXPECT_EQ(effectsPlayed(m), std::vector<std::string>{"button_press.mp3"});
    EXPECT_TRUE(engine::audio().isBackgroundMusicPlaying()) << "muted, not stopped";

    wait(0.2);  // the bounce is over: armed again
    EXPECT_EQ(title_->soundToggle()->opacity(), 255);
    tapNode(title_->soundToggle());
    EXPECT_TRUE(isSound);
    EXPECT_EQ(title_->soundToggle()->pictureName(), "ZUB_MS_sound_on.png");
    // Unmuting brings the music back to 0.2, not to full volume; only the effects return to 1.
    EXPECT_FLOAT_EQ(engine::audio().backgroundMusicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(engine::audio().effectsVolume(), 1.0f);
}

TEST_F(TitleScreen, TheMuteSurvivesAReturnToThisScreen) {
    wait(1.1);
    tapNode(title_->soundToggle());
    ASSERT_FALSE(isSound);
    engine::audio().setBackgroundMusicVolume(0.2f);  // as if something had touched the volumes
    engine::audio().setEffectsVolume(1.0f);
    // With both volumes raised by hand, the zeros below can only come from the new screen applying
    // isSound again, not from values left over.
    engine::director().replaceScene(ZUB_Main_Screen::createScene());
    auto* again = screen<ZUB_Main_Screen>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->soundToggle()->pictureName(), "ZUB_MS_sound_off.png");
    EXPECT_FLOAT_EQ(engine::audio().backgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(engine::audio().effectsVolume(), 0.0f);
    // The once-a-second check does not restart the silent music.
    const size_t m = mark();
    // Long enough for the once-a-second check to come round at least twice.
    wait(2.5);
    for (const engine::TraceEvent& e : since(m)) EXPECT_NE(e.str("op"), "music");
}

TEST_F(TitleScreen, PlayJumpsAndFadesToTheChooser) {
    wait(1.1);
    const size_t m = mark();
    const double pressed = now();
    tapNode(title_->playButton());
    EXPECT_EQ(effectsPlayed(m), (std::vector<std::string>{"button_press.mp3", "Correct Put.mp3"}));
    // Two separate switches are expected to be off: the dispatcher that carries the taps and keys,
    // and the screen's own keyboard flag.
    EXPECT_FALSE(engine::director().eventDispatcher().isEnabled());
    EXPECT_FALSE(title_->isKeyboardEnabled());

    // Nothing is accepted while the play button jumps.
    tapNode(title_->moreGamesButton());
    key(engine::kKeyBack);
    EXPECT_TRUE(adCalls(m).empty());
    EXPECT_FALSE(engine::director().hasEnded());

    wait(1.05);
    const engine::TraceEvent* replaced = firstScene("replace", m);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->str("scene"), "ZUB_Level_Screen");
    EXPECT_EQ(replaced->str("transition"), "fade");
    EXPECT_DOUBLE_EQ(replaced->num("duration"), 1.0);
    // The replace is recorded when the fade begins, one second after the tap, so the fade itself
    // is still running when this is checked.
    EXPECT_NEAR(replaced->t - pressed, 1.0, 1.5 * kFrame);
}

TEST_F(TitleScreen, MoreGamesOpensTheAdServicePage) {
    wait(1.1);
    const size_t m = mark();
    tapNode(title_->moreGamesButton());
    EXPECT_EQ(effectsPlayed(m), std::vector<std::string>{"button_press.mp3"});
    EXPECT_EQ(adCalls(m), std::vector<std::string>{"moreApps"});
}

TEST_F(TitleScreen, ATapOnTheTitlePlaysItsEmptyVoiceOnce) {
    wait(1.6);  // the title has scaled in
    const size_t m = mark();
    tapNode(title_->title());
    tapNode(title_->title());
    EXPECT_EQ(effectsPlayed(m), std::vector<std::string>{""});
    // The opacity is the latch here too: at 250 the second tap adds nothing, and a quarter of a
    // second later the title is back at 255 and can answer again.
    EXPECT_EQ(title_->title()->opacity(), 250);
    wait(0.25);
    EXPECT_EQ(title_->title()->opacity(), 255);
}

TEST_F(TitleScreen, AToyHopsEveryThreeSeconds) {
    wait(2.9);
    for (int n = 1; n <= 3; ++n) EXPECT_FALSE(title_->toy(n)->isRunningAnyAction());
    wait(0.2);
    int hopping = 0;
    // The toys are summed because the test does not care which one hops, only that a single one
    // moves. The waits of 2.9 s and 3.1 s enclose the three-second beat.
    for (int n = 1; n <= 3; ++n) hopping += title_->toy(n)->isRunningAnyAction();
    EXPECT_EQ(hopping, 1);
}

// Launching is left to the test, since the frame size has to be chosen before the game starts.
class TitleUnderBanner : public MenuTest {};

TEST_F(TitleUnderBanner, IsSqueezedOnceWhenTheBannerReportsItsHeight) {
    launch({1536, 2048});
    auto* title = screen<ZUB_Main_Screen>();
    ASSERT_NE(title, nullptr);
    EXPECT_FLOAT_EQ(title->scaleY(), 1.0f) << "no banner height yet";

    // The height is supplied only after the launch, so the screen has to pick it up while already
    // running, as with a banner that loads late.
    setBannerHeight(100);
    wait(1.05);
    // For a 100 pixel banner on a 2048 pixel frame this is about 0.951. A second squeeze would
    // give about 0.905, which the later check would catch.
    const float squeezed = 1.0f - 100.0f / 2048.0f;
    EXPECT_FLOAT_EQ(title->scaleY(), squeezed);
    // With the anchor at the bottom centre, shrinking leaves the lower edge in place and draws the
    // upper edge down.
    EXPECT_EQ(title->anchorPoint(), engine::Vec2(0.5f, 0.0f));
    wait(3.0);
    EXPECT_FLOAT_EQ(title->scaleY(), squeezed) << "squeezed once only";

    // The squeezed layer still takes taps where its buttons are drawn.
    const size_t m = mark();
    tapNode(title->moreGamesButton());
    EXPECT_EQ(adCalls(m), std::vector<std::string>{"moreApps"});
}

}  // namespace
