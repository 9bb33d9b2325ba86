// The fixture of an activity's autoplay test: the game launched on a frame (the phone's, or a
// tablet's with the top banner squeezing every screen), the menus' autoplay played to the chooser,
// then the activity's own game/activities/<folder>/autoplay.script, photographed where the
// compositor is built in (without it the screenshot lines are left out; the play is what counts).
//
//   class RoomAutoplay : public headless::AutoplayFixture {};
//   TEST_P(RoomAutoplay, PlaysToTheNextButton) {
//       const size_t m = playActivity("room");
//       EXPECT_EQ(game().sceneTitle(), "Room_Cleaning_View");
//   }
//   INSTANTIATE_TEST_SUITE_P(Frames, RoomAutoplay, headless::autoplayFrames(), headless::autoplayFrameName);
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_fixture.h"
#include "tests/support/script_text.h"

namespace headless {

struct AutoplayFrame {
    const char* name;
    int w, h, banner;
};
inline constexpr AutoplayFrame kPhoneFrame{"Phone", 768, 1024, 0};
inline constexpr AutoplayFrame kTabletUnderABanner{"TabletUnderABanner", 1536, 2048, 100};
inline auto autoplayFrames() { return ::testing::Values(kPhoneFrame, kTabletUnderABanner); }
inline std::string autoplayFrameName(const ::testing::TestParamInfo<AutoplayFrame>& i) { return i.param.name; }
inline void PrintTo(const AutoplayFrame& f, std::ostream* out) { *out << f.name; }

class AutoplayFixture : public GameFixture, public ::testing::WithParamInterface<AutoplayFrame> {
protected:
    Config config() override {
        Config c;
        c.frameW = GetParam().w;
        c.frameH = GetParam().h;
        c.bannerHeight = GetParam().banner;
        c.screenshots = shots_.str();
        return c;
    }

    // The menus to the chooser, then the activity's script; the trace mark where the latter began.
    size_t playActivity(const std::string& folder) {
        const std::string menus = sourceFile("tools/autoplay/menus.script");
        const std::string activity = sourceFile("game/activities/" + folder + "/autoplay.script");
        EXPECT_FALSE(menus.empty());
        EXPECT_FALSE(activity.empty()) << "no autoplay script for " << folder;
        play(menus);
        EXPECT_EQ(game().sceneTitle(), "ZUB_Level_Screen");
        const size_t mark = game().mark();
        play(Session::canRender() ? activity : withoutScreenshots(activity));
        return mark;
    }

    TempDir shots_;
};

}  // namespace headless
