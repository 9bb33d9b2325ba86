// The bath's autoplay script, played from launch in the headless host to the next button.
#include <fstream>
#include <sstream>

#include "game/activities/bath/bath_view.h"
#include "game/app/state.h"
#include "game/common/setting_panel.h"
#include "tests/support/game_fixture.h"

namespace {

class BathAutoplay : public headless::GameFixture {
protected:
    headless::Config config() override {
        headless::Config c;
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

TEST_F(BathAutoplay, PlaysTheWholeBathFromTheChooserToTheNextButton) {
    std::ifstream in(NURSERY_SOURCE_DIR "/game/activities/bath/autoplay.script");
    ASSERT_TRUE(in) << "no autoplay script";
    std::stringstream text;
    text << in.rdbuf();
    play(headless::Session::canRender() ? text.str() : withoutScreenshots(text.str()));

    ASSERT_EQ(game().sceneTitle(), "Bath_View");
    ASSERT_NE(BV_stn, nullptr);
    EXPECT_TRUE(BV_stn->nextMenu()->isVisible());
    if (headless::Session::canRender()) {
        EXPECT_EQ(game().find("screenshot").size(), 10u);
    }
}

}  // namespace
