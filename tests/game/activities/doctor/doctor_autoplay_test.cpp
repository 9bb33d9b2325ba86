// The doctor's autoplay script, played in the headless host after the menus' autoplay (title to
// chooser), as the autoplay tool plays it, to the next button: on the phone's frame, and on a
// tablet's frame with the top banner squeezing every screen.
#include "game/activities/doctor/doctor_view.h"
#include "game/app/state.h"
#include "game/common/setting_panel.h"
#include "tests/support/autoplay_fixture.h"

namespace {

class DoctorAutoplay : public headless::AutoplayFixture {};

TEST_P(DoctorAutoplay, PlaysTheWholeDoctorAndItsJigsawFromTheChooserToTheNextButton) {
    const size_t m = playActivity("doctor");

    ASSERT_EQ(game().sceneTitle(), "Doctore_View");
    EXPECT_EQ(scenes(m), (std::vector<std::string>{"Doctore_View", "Doctore_View_Jigsaw", "Doctore_View_Jigsaw"}))
        << "opened, the jigsaw pushed and popped";
    // every step in its order, as the trace tells it
    std::vector<int> steps;
    for (const auto* e : game().find("stage", "scene", "Doctore_View", m)) steps.push_back(static_cast<int>(e->num("to")));
    EXPECT_EQ(steps, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    ASSERT_NE(stn_DoctoreView, nullptr);
    EXPECT_TRUE(stn_DoctoreView->nextMenu()->isVisible());
    if (headless::Session::canRender()) {
        EXPECT_EQ(game().find("screenshot").size(), 13u);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, DoctorAutoplay, headless::autoplayFrames(), headless::autoplayFrameName);

}  // namespace
