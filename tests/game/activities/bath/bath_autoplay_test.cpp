// The bath's autoplay script, played in the headless host after the menus' autoplay (title to
// chooser), as the autoplay tool plays it, to the next button.
#include <sstream>

#include "game/activities/bath/bath_view.h"
#include "game/app/state.h"
#include "game/common/setting_panel.h"
#include "tests/support/autoplay_fixture.h"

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

using headless::withoutScreenshots;
std::string readScript(const char* relative) { return headless::sourceFile(relative); }

TEST_F(BathAutoplay, PlaysTheWholeBathFromTheChooserToTheNextButton) {
    const std::string menus = readScript("tools/autoplay/menus.script");
    const std::string bath = readScript("game/activities/bath/autoplay.script");
    ASSERT_FALSE(menus.empty());
    ASSERT_FALSE(bath.empty()) << "no autoplay script";
    play(menus);
    ASSERT_EQ(game().sceneTitle(), "ZUB_Level_Screen");
    play(headless::Session::canRender() ? bath : withoutScreenshots(bath));

    ASSERT_EQ(game().sceneTitle(), "Bath_View");
    ASSERT_NE(BV_stn, nullptr);
    EXPECT_TRUE(BV_stn->nextMenu()->isVisible());
    if (headless::Session::canRender()) {
        EXPECT_EQ(game().find("screenshot").size(), 10u);
    }
}

// The bath script's part of the autoplay trace as it was recorded before the bath moved onto the
// activity kit (autoplay_trace.jsonl: `nursery --headless --script` on the menus' script and then
// the bath's, without their screenshot lines, keeping what came after the menus' part): moving
// the bath onto the shared pieces must change nothing a child sees or hears. Only the kit's
// "stage" events are new. (The launch's preloads, which other activities extend, lie before it.)
TEST_F(BathAutoplay, PlaysExactlyAsRecordedButForTheStageEvents) {
    std::istringstream recorded(readScript("tests/game/activities/bath/autoplay_trace.jsonl"));
    std::vector<std::string> want;
    for (std::string line; std::getline(recorded, line);) want.push_back(line);
    ASSERT_GT(want.size(), 1000u) << "the recorded trace is missing";

    play(withoutScreenshots(readScript("tools/autoplay/menus.script")));
    const size_t bathFrom = game().mark();
    play(withoutScreenshots(readScript("game/activities/bath/autoplay.script")));
    std::vector<std::string> got;
    for (size_t i = bathFrom; i < game().events().size(); ++i)
        if (game().events()[i].ev != "stage") got.push_back(game().events()[i].toJson());
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], want[i]) << "first difference at line " << i + 1;
    // and the stages, in the one order they can come
    std::vector<int> path = {-1};
    for (const auto& c : stages("Bath_View", bathFrom)) {
        EXPECT_EQ(c.from, path.back());
        path.push_back(c.to);
    }
    EXPECT_EQ(path, (std::vector<int>{-1, 1, 2, 3, 4, 5, 6, 7, 5, 10}));
}

}  // namespace
