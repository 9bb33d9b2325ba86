// The fixture on the real game: it launches, its trace starts with the launch, and a touch in
// design units reaches the title's play button through the view-coordinate path.
#include "tests/support/game_fixture.h"

namespace headless {
namespace {

class NurseryLaunch : public GameFixture {};

TEST_F(NurseryLaunch, LaunchRunsTheTitleAndAsksForTheBanner) {
    EXPECT_EQ(game().sceneTitle(), "ZUB_Main_Screen");
    EXPECT_TRUE(game().has("ad", "method", "bannerAdTop"));
    EXPECT_TRUE(game().has("sound", "op", "music"));
}

TEST_F(NurseryLaunch, PlayButtonLeadsToTheChooser) {
    wait(2.5);
    tap("ZUB_MS_Play.png");
    wait(3);
    EXPECT_EQ(game().sceneTitle(), "ZUB_Level_Screen");
    EXPECT_TRUE(game().has("sound", "file", "button_press.mp3"));
}

TEST_F(NurseryLaunch, SecondLaunchFindsTheFirstLaunchRecorded) {
    EXPECT_TRUE(game().has("store", "key", "FIRST_TIME"));
    relaunch();
    EXPECT_FALSE(game().has("store", "key", "FIRST_TIME"));
}

}  // namespace
}  // namespace headless
