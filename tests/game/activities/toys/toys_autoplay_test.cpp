// The toy repair's autoplay script, played after the menus' autoplay (title to chooser) as the
// autoplay tool plays it, to the cheer after the fifth toy: on a phone-sized frame, and on a tablet frame with
// the top banner squeezing the screen.
#include "game/activities/toys/puzzle_playarea.h"
#include "game/app/state.h"
#include "game/common/setting_panel.h"
#include "tests/support/autoplay_fixture.h"

namespace {

class ToysAutoplay : public headless::AutoplayFixture {};

TEST_P(ToysAutoplay, RepairsAllFiveToysFromTheChooserToTheCheer) {
    playActivity("toys");

    ASSERT_EQ(game().sceneTitle(), "Puzzle_PlayArea");
    EXPECT_TRUE(PVP_stn != nullptr && !PVP_stn->nextMenu()->isVisible());
    EXPECT_EQ(game().find("scene", "op", "pop").size(), 5u);
    if (headless::Session::canRender()) {
        EXPECT_EQ(game().find("screenshot").size(), 7u);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, ToysAutoplay, headless::autoplayFrames(), headless::autoplayFrameName);

}  // namespace
