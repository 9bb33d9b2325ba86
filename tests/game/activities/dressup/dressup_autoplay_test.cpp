// The dress-up's autoplay script, played after the menus' autoplay (title to chooser) as the
// autoplay tool plays it, to the next button: on a phone-sized frame, and on a tablet frame with
// the top banner squeezing the screen.
#include "game/activities/dressup/dressup_view.h"
#include "game/app/state.h"
#include "game/common/setting_panel.h"
#include "tests/support/autoplay_fixture.h"

namespace {

class DressupAutoplay : public headless::AutoplayFixture {};

TEST_P(DressupAutoplay, DressesTheBabyFromTheChooserToTheNextButton) {
    playActivity("dressup");

    ASSERT_EQ(game().sceneTitle(), "Dressup_View");
    EXPECT_TRUE(DV_stn->nextMenu()->isVisible());
    for (int k = 1; k <= 6; ++k) EXPECT_NE(Dressup_Maintain[k], 0) << "category " << k << " left undressed";
    if (headless::Session::canRender()) {
        EXPECT_EQ(game().find("screenshot").size(), 6u);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, DressupAutoplay, headless::autoplayFrames(), headless::autoplayFrameName);

}  // namespace
