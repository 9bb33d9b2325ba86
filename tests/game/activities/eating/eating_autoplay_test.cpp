// The meal's autoplay script, played in the headless host after the menus' autoplay (title to
// chooser) as the autoplay tool plays it: five requests, the three popups and the wipes, to the next
// button; on a plain frame and on a stretched tablet frame under a banner. Then a sixth request.
#include "game/common/setting_panel.h"
#include "tests/game/activities/eating/eating_fixture.h"
#include "tests/support/script_text.h"

namespace eatingtest {
namespace {

struct Frame {
    const char* name;
    int w, h, banner;
};

class EatingAutoplay : public EatingTest, public ::testing::WithParamInterface<Frame> {
protected:
    headless::Config config() override {
        headless::Config c;
        c.frameW = GetParam().w;
        c.frameH = GetParam().h;
        c.bannerHeight = GetParam().banner;
        c.screenshots = shots_.str();
        return c;
    }
    void SetUp() override { GameFixture::SetUp(); }
    headless::TempDir shots_;
};

TEST_P(EatingAutoplay, PlaysTheWholeMealFromTheChooserToTheNextButtonAndTheRequestsGoOn) {
    const std::string menus = headless::sourceFile("tools/autoplay/menus.script");
    const std::string meal = headless::sourceFile("game/activities/eating/autoplay.script");
    ASSERT_FALSE(menus.empty());
    ASSERT_FALSE(meal.empty()) << "no autoplay script";
    play(menus);
    ASSERT_EQ(game().sceneTitle(), "ZUB_Level_Screen");
    play(headless::Session::canRender() ? meal : headless::withoutScreenshots(meal));

    ASSERT_EQ(game().sceneTitle(), "Eating_View");
    ASSERT_NE(ev(), nullptr);
    for (int tool = 1; tool <= kToolCount; ++tool) EXPECT_TRUE(ev()->toolDone(tool)) << tool;
    EXPECT_TRUE(ev()->isCompleted());
    EXPECT_TRUE(EV_stn->nextMenu()->isVisible());
    for (const char* popup : {"Juice_Popup", "Banana_Juice", "Apple_Popup"})
        EXPECT_TRUE(game().has("scene", "scene", popup)) << popup << " was not played";

    // a sixth request, whatever it is, is served like the others
    ASSERT_EQ(ev()->askIndex(), 7);
    const size_t from = mark();
    serve();
    EXPECT_EQ(ev()->askIndex(), 8);
    EXPECT_GE(timesPlayed("Eat.mp3", from) + timesPlayed("Drink.mp3", from), 1) << "the sixth request was not fed";
    EXPECT_GE(timesPlayed("Tissue_SFX.mp3", from), 1) << "nor wiped";
    EXPECT_EQ(timesPlayed("cheer.mp3", from), 0);
}

INSTANTIATE_TEST_SUITE_P(Frames, EatingAutoplay,
                         ::testing::Values(Frame{"Plain", 768, 1024, 0}, Frame{"TabletUnderABanner", 1536, 2048, 100}),
                         [](const ::testing::TestParamInfo<Frame>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace eatingtest
