// The toy repair's autoplay script, played after the menus' autoplay (title to chooser) as the
// autoplay tool plays it, to the cheer after the fifth toy: on a phone-sized frame, and on a tablet frame with
// the top banner squeezing the screen.
#include <fstream>
#include <sstream>

#include "game/activities/toys/puzzle_playarea.h"
#include "game/app/state.h"
#include "game/common/setting_panel.h"
#include "tests/support/game_fixture.h"

namespace {

struct Frame {
    const char* what;
    int w, h, banner;
};

class ToysAutoplay : public headless::GameFixture, public ::testing::WithParamInterface<Frame> {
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

TEST_P(ToysAutoplay, RepairsAllFiveToysFromTheChooserToTheCheer) {
    const std::string menus = readScript("tools/autoplay/menus.script");
    const std::string toys = readScript("game/activities/toys/autoplay.script");
    ASSERT_FALSE(toys.empty()) << "no autoplay script";
    play(menus);
    ASSERT_EQ(game().sceneTitle(), "ZUB_Level_Screen");
    play(headless::Session::canRender() ? toys : withoutScreenshots(toys));

    ASSERT_EQ(game().sceneTitle(), "Puzzle_PlayArea");
    EXPECT_TRUE(PVP_stn != nullptr && !PVP_stn->nextMenu()->isVisible());
    EXPECT_EQ(game().find("scene", "op", "pop").size(), 5u);
    if (headless::Session::canRender()) {
        EXPECT_EQ(game().find("screenshot").size(), 7u);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, ToysAutoplay,
                         ::testing::Values(Frame{"phone", 768, 1024, 0}, Frame{"tablet_with_banner", 1536, 2048, 100}),
                         [](const ::testing::TestParamInfo<Frame>& i) { return std::string(i.param.what); });

}  // namespace
