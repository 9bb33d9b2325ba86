// The doctor's autoplay script, played in the headless host after the menus' autoplay (title to
// chooser), as the autoplay tool plays it, to the next button: on the phone's frame, and on a
// tablet's frame with the top banner squeezing every screen.
#include <fstream>
#include <sstream>

#include "game/activities/doctor/doctor_view.h"
#include "game/app/state.h"
#include "game/common/setting_panel.h"
#include "tests/support/game_fixture.h"

namespace {

struct Frame {
    const char* name;
    int w, h, banner;
};

class DoctorAutoplay : public headless::GameFixture, public ::testing::WithParamInterface<Frame> {
protected:
    headless::Config config() override {
        headless::Config c;
        c.frameW = GetParam().w;
        c.frameH = GetParam().h;
        c.bannerHeight = GetParam().banner;
        c.screenshots = shots_.str();
        return c;
    }
    headless::TempDir shots_;
};

// Without the compositor there is nothing to photograph; the play itself is what is tested.
std::string withoutScreenshots(const std::string& script) {
    std::istringstream in(script);
    std::string out, line;
    while (std::getline(in, line))
        if (line.rfind("screenshot", 0) != 0) out += line + "\n";
    return out;
}

std::string readScript(const char* relative) {
    std::ifstream in(std::string(NURSERY_SOURCE_DIR) + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_P(DoctorAutoplay, PlaysTheWholeDoctorAndItsJigsawFromTheChooserToTheNextButton) {
    const std::string menus = readScript("tools/autoplay/menus.script");
    const std::string doctor = readScript("game/activities/doctor/autoplay.script");
    ASSERT_FALSE(menus.empty());
    ASSERT_FALSE(doctor.empty()) << "no autoplay script";
    play(menus);
    ASSERT_EQ(game().sceneTitle(), "ZUB_Level_Screen");
    const size_t m = game().mark();
    play(headless::Session::canRender() ? doctor : withoutScreenshots(doctor));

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

INSTANTIATE_TEST_SUITE_P(Frames, DoctorAutoplay,
                         ::testing::Values(Frame{"Phone", 768, 1024, 0}, Frame{"TabletUnderBanner", 1536, 2048, 100}),
                         [](const ::testing::TestParamInfo<Frame>& i) { return std::string(i.param.name); });

}  // namespace
