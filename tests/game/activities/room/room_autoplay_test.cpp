// The room's autoplay script, played in the headless host after the menus' autoplay (title to
// chooser), as the autoplay tool plays it: on a phone-sized frame without a banner, and on a tablet
// frame under a 100-pixel banner that squeezes the room and its popups.
#include <fstream>
#include <string>
#include <vector>
#include <sstream>

#include "game/activities/room/room_view.h"
#include "game/app/state.h"
#include "game/common/setting_panel.h"
#include "tests/support/game_fixture.h"
#include "tests/support/trace_query.h"

namespace {

struct Screen {
    const char* what;
    int frameW, frameH, banner;
};
void PrintTo(const Screen& s, std::ostream* out) { *out << s.what; }

class RoomAutoplay : public headless::GameFixture, public ::testing::WithParamInterface<Screen> {
protected:
    headless::Config config() override {
        headless::Config c;
        c.frameW = GetParam().frameW;
        c.frameH = GetParam().frameH;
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

TEST_P(RoomAutoplay, PlaysTheWholeRoomWithItsThreePopupsToTheNextButton) {
    const std::string menus = readScript("tools/autoplay/menus.script");
    const std::string room = readScript("game/activities/room/autoplay.script");
    ASSERT_FALSE(menus.empty());
    ASSERT_FALSE(room.empty()) << "no autoplay script";
    play(menus);
    ASSERT_EQ(game().sceneTitle(), "ZUB_Level_Screen");
    play(headless::Session::canRender() ? room : withoutScreenshots(room));

    ASSERT_EQ(game().sceneTitle(), "Room_Cleaning_View");
    ASSERT_NE(RCV_stn, nullptr);
    EXPECT_TRUE(RCV_stn->nextMenu()->isVisible());
    // Each popup came back done, and the room shows what it mended.
    EXPECT_EQ(scenes(), (std::vector<std::string>{"ZUB_Main_Screen", "ZUB_Level_Screen", "Room_Cleaning_View",
                                                  "Wire_Popup", "Wire_Popup", "Lamp_Popup", "Lamp_Popup",
                                                  "Cleaning_Popup", "Cleaning_Popup"}));
    auto* view = dynamic_cast<Room_Cleaning_View*>(game().scene()->children().front().get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->wire()->pictureName(), room::kRepairWire);
    EXPECT_EQ(view->lamp()->pictureName(), room::kLampMended);
    EXPECT_EQ(view->lightSwitch()->pictureName(), room::kSwitchOn);
    EXPECT_FALSE(view->windowDust()->isVisible());
    // The eight stages came one after another, in their fixed order.
    std::vector<int> stages;
    for (const auto& change : trace::stages(game().events(), "Room_Cleaning_View")) stages.push_back(change.to);
    EXPECT_EQ(stages, (std::vector<int>{room::Toys, room::Cobwebs, room::Floor_Dust, room::Stains, room::Wire,
                                        room::Lamp, room::Window, room::Finished}));
    if (headless::Session::canRender()) {
        EXPECT_EQ(game().find("screenshot").size(), 16u);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, RoomAutoplay,
                         ::testing::Values(Screen{"phone", 768, 1024, 0}, Screen{"tabletUnderABanner", 1536, 2048, 100}),
                         [](const ::testing::TestParamInfo<Screen>& i) { return std::string(i.param.what); });

}  // namespace
