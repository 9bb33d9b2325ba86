// The dress-up's autoplay script, played after the menus' autoplay (title to chooser) as the
// autoplay tool plays it, to the next button: on a phone-sized frame, and on a tablet frame with
// the top banner squeezing the screen.
#include <fstream>
#include <sstream>

#include "game/activities/dressup/dressup_view.h"
#include "game/app/state.h"
#include "game/common/setting_panel.h"
#include "tests/support/game_fixture.h"

namespace {

struct Frame {
    const char* what;
    int w, h, banner;
};

class DressupAutoplay : public headless::GameFixture, public ::testing::WithParamInterface<Frame> {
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

TEST_P(DressupAutoplay, DressesTheBabyFromTheChooserToTheNextButton) {
    const std::string menus = readScript("tools/autoplay/menus.script");
    const std::string dressup = readScript("game/activities/dressup/autoplay.script");
    ASSERT_FALSE(dressup.empty()) << "no autoplay script";
    play(menus);
    ASSERT_EQ(game().sceneTitle(), "ZUB_Level_Screen");
    play(headless::Session::canRender() ? dressup : withoutScreenshots(dressup));

    ASSERT_EQ(game().sceneTitle(), "Dressup_View");
    EXPECT_TRUE(DV_stn->nextMenu()->isVisible());
    for (int k = 1; k <= 6; ++k) EXPECT_NE(Dressup_Maintain[k], 0) << "category " << k << " left undressed";
    if (headless::Session::canRender()) {
        EXPECT_EQ(game().find("screenshot").size(), 6u);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, DressupAutoplay,
                         ::testing::Values(Frame{"phone", 768, 1024, 0}, Frame{"tablet_with_banner", 1536, 2048, 100}),
                         [](const ::testing::TestParamInfo<Frame>& i) { return std::string(i.param.what); });

}  // namespace
