// The room's autoplay script, played in the headless host after the menus' autoplay (title to
// chooser), as the autoplay tool plays it, through its three popups to the next button: on the
// phone's frame, and on a tablet's frame under a 100-pixel banner that squeezes the room and its
// popups.
#include <string>
#include <vector>

#include "game/activities/room/room_view.h"
#include "game/app/state.h"
#include "game/common/setting_panel.h"
#include "tests/support/autoplay_fixture.h"
#include "tests/support/trace_query.h"

namespace {

class RoomAutoplay : public headless::AutoplayFixture {};

TEST_P(RoomAutoplay, PlaysTheWholeRoomWithItsThreePopupsToTheNextButton) {
    const size_t mark = playActivity("room");

    ASSERT_EQ(game().sceneTitle(), "Room_Cleaning_View");
    ASSERT_NE(RCV_stn, nullptr);
    EXPECT_TRUE(RCV_stn->nextMenu()->isVisible());
    // Each popup came back done, and the room shows what it mended.
    EXPECT_EQ(scenes(mark), (std::vector<std::string>{"Room_Cleaning_View", "Wire_Popup", "Wire_Popup", "Lamp_Popup",
                                                      "Lamp_Popup", "Cleaning_Popup", "Cleaning_Popup"}));
    auto* view = dynamic_cast<Room_Cleaning_View*>(game().scene()->children().front().get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->wire()->pictureName(), room::kRepairWire);
    EXPECT_EQ(view->lamp()->pictureName(), room::kLampMended);
    EXPECT_EQ(view->lightSwitch()->pictureName(), room::kSwitchOn);
    EXPECT_FALSE(view->windowDust()->isVisible());
    // The eight stages came one after another, in their fixed order.
    std::vector<int> stages;
    for (const auto& change : trace::stages(game().events(), "Room_Cleaning_View", mark)) stages.push_back(change.to);
    EXPECT_EQ(stages, (std::vector<int>{room::Toys, room::Cobwebs, room::Floor_Dust, room::Stains, room::Wire,
                                        room::Lamp, room::Window, room::Finished}));
    if (headless::Session::canRender()) {
        EXPECT_EQ(game().find("screenshot", {}, {}, mark).size(), 16u);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, RoomAutoplay, headless::autoplayFrames(), headless::autoplayFrameName);

}  // namespace
