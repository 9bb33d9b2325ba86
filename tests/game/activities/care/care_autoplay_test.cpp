// The care activity's autoplay script, played in the headless host after the menus' autoplay (title
// to chooser) as the autoplay tool plays it, to the next button: on the design-sized frame, and on
// a tablet frame under a top banner, where every point it steers by must still land.
#include "game/activities/care/care_view.h"
#include "game/app/state.h"
#include "game/common/setting_panel.h"
#include "tests/support/game_fixture.h"
#include "tests/support/script_text.h"

namespace {

struct Frame {
    const char* name;
    int width, height, banner;
};

class CareAutoplay : public headless::GameFixture, public ::testing::WithParamInterface<Frame> {
protected:
    headless::Config config() override {
        headless::Config c;
        c.frameW = GetParam().width;
        c.frameH = GetParam().height;
        c.bannerHeight = GetParam().banner;
        return c;
    }
};

TEST_P(CareAutoplay, PlaysEveryToolAndBothNailPopupsToTheNextButton) {
    const std::string menus = headless::sourceFile("tools/autoplay/menus.script");
    const std::string care = headless::sourceFile("game/activities/care/autoplay.script");
    ASSERT_FALSE(care.empty()) << "no autoplay script";
    play(menus);
    ASSERT_EQ(game().sceneTitle(), "ZUB_Level_Screen");
    play(headless::withoutScreenshots(care));

    ASSERT_EQ(game().sceneTitle(), "Care_View");
    ASSERT_NE(stn_CareView, nullptr);
    EXPECT_TRUE(stn_CareView->nextMenu()->isVisible());
    // Every stage in its order: the follow-up steps after the towel, the tissue, the fresh nappy
    // and the oil bottle, the others one after another.
    std::vector<std::pair<int, int>> stages;
    for (const auto* e : events("stage", "scene", "Care_View"))
        stages.emplace_back(static_cast<int>(e->num("from")), static_cast<int>(e->num("to")));
    const std::vector<std::pair<int, int>> order = {{1, 11}, {11, 2}, {2, 12}, {12, 3}, {3, 13}, {13, 4}, {4, 5},
                                                    {5, 6},  {6, 16}, {16, 7}, {7, 8},  {8, 9}};
    EXPECT_EQ(stages, order);
    EXPECT_EQ(events("scene", "scene", "CV_NailCut_View").size(), 4u) << "pushed and popped once per hand";

    // Next leads through the loading screen to activity 4.
    tap("ZUB_btn_next.png");
    wait(0.5);
    EXPECT_EQ(game().sceneTitle(), "Loading_AD");
    EXPECT_EQ(isSelectedLevel, 4);
}

INSTANTIATE_TEST_SUITE_P(Care, CareAutoplay,
                         ::testing::Values(Frame{"Design", 768, 1024, 0}, Frame{"TabletUnderABanner", 1536, 2048, 100}),
                         [](const auto& i) { return std::string(i.param.name); });

// After the bath (activity 1) the loading screen's number 2 is the care.
class AfterTheBath : public headless::GameFixture {
protected:
    headless::Config config() override {
        headless::Config c;
        c.start = 1;
        return c;
    }
};

TEST_F(AfterTheBath, TheLoadingScreenOpensTheCare) {
    wait(1.1);
    ASSERT_NE(BV_stn, nullptr);
    BV_stn->NextAction();
    EXPECT_EQ(isSelectedLevel, 2);
    wait(0.5);
    EXPECT_EQ(game().sceneTitle(), "Loading_AD");
    wait(7.5);   // the bar fills from 2 s to about 7 s
    EXPECT_EQ(game().sceneTitle(), "Care_View");
}

}  // namespace
