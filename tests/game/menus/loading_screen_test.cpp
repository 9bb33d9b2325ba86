// The loading screen: the banners it swaps, the percent label's texts, the moment the next
// activity opens and which one, and more games while the bar fills.
#include <gtest/gtest.h>

#include "engine/input/events.h"
#include "engine/scene/sprite.h"
#include "game/activities/activities.h"
#include "game/menus/loading_screen.h"
#include "tests/game/menus/menu_fixture.h"

namespace {

// Each test opens the loading screen over a freshly launched game, moves the frame clock by hand
// and judges the screen by its labels and by the recorded trace. The fixture notes the trace
// position and the clock just before the scene change, and later searches start from that mark.
// Most of what is checked is timing: the bar starts at 2.1 s, climbs to 100 % and hands over at
// about 7.1 s.
TEST(LoadingPercentText, PadsTheWholeNumberToThreeCharacters) {
    struct Case {
        float percent;
        const char* text;
    };
    // Each text is three characters and the sign, so the label keeps its length from 2 to 100. The
    // 2.4 case shows that a fraction never reaches the text.
    const Case cases[] = {{0, "  0%"}, {2, "  2%"}, {10, " 10%"}, {98, " 98%"}, {100, "100%"}, {2.4f, "  2%"}};
    for (const Case& c : cases) EXPECT_EQ(Loading_AD::percentText(c.percent), c.text) << c.percent;
}

class LoadingScreen : public MenuTest {
protected:
    void open(int level) {
        launch();
        wait(1.1);
        isSelectedLevel = level;
        // Set to true beforehand so that finding it false later proves the loading screen cleared
        // it.
        DressupButton = true;
        // The mark and the start time are taken before the scene change, because the banner calls
        // made while the screen is built must count as its own.
        mark_ = mark();
        start_ = now();
        engine::director().replaceScene(Loading_AD::createScene());
        loading_ = screen<Loading_AD>();
        ASSERT_NE(loading_, nullptr);
    }
    // The scene the loading screen hands over to.
    const engine::TraceEvent* handOver() const {
        // The replace that opened Loading_AD also lies after the mark, so it is skipped by name.
        // The result points into events_, which may move its storage when another event is
        // recorded, so use it before advancing further.
        for (size_t i = mark_; i < events_.size(); ++i)
            if (events_[i].ev == "scene" && events_[i].str("op") == "replace" &&
                events_[i].str("scene") != "Loading_AD")
                return &events_[i];
        return nullptr;
    }
    Loading_AD* loading_ = nullptr;
    size_t mark_ = 0;
    double start_ = 0;
};

TEST_F(LoadingScreen, ShowsTheRectangleBannerInsteadOfTheTopOne) {
    open(2);
    EXPECT_EQ(adCalls(mark_), (std::vector<std::string>{"hideBanner", "showRectangleBanner"}));
    EXPECT_FALSE(DressupButton);
    for (size_t i = mark_; i < events_.size(); ++i) {
        if (events_[i].str("method") == "showRectangleBanner") {
            // The list check above already demands one such call, so this loop cannot pass just by
            // finding none.
            EXPECT_EQ(events_[i].num("arg"), 1);
        }
    }
}

TEST_F(LoadingScreen, CountsUpInStepsOfTwoAndOpensTheNextActivityAfterSevenSeconds) {
    open(2);
    std::vector<std::string> texts;
    std::string last = loading_->percentLabel()->text();
    EXPECT_FALSE(loading_->percentLabel()->isVisible());
    EXPECT_FALSE(loading_->titleLabel()->isVisible());
    wait(2.05);
    EXPECT_FALSE(loading_->percentLabel()->isVisible()) << "the bar starts filling at 2.1 s";
    EXPECT_FLOAT_EQ(loading_->bar()->percentage(), 0);

    // The ten-second limit ends the loop when no hand-over ever comes.
    while (!handOver() && now() - start_ < 10) {
        engine::director().advance(kFrame);
        // The frame just advanced may have replaced the screen, after which loading_ must not be
        // read.
        if (handOver()) break;
        const std::string t = loading_->percentLabel()->text();
        if (t != last) texts.push_back(last = t);
        // The labels stay hidden until the first step changes the text, so visibility is checked
        // only from then on.
        if (texts.empty()) continue;
        EXPECT_TRUE(loading_->percentLabel()->isVisible());
        EXPECT_TRUE(loading_->titleLabel()->isVisible());
    }
    std::vector<std::string> want;
    for (int p = 2; p <= 100; p += 2) want.push_back(Loading_AD::percentText(static_cast<float>(p)));
    EXPECT_EQ(texts, want);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(want.front(), "  2%");
    EXPECT_EQ(want.back(), "100%");

    const engine::TraceEvent* next = handOver();
    ASSERT_NE(next, nullptr);
    // Five seconds of filling after the start at 2.1 s. Events fall on whole frames, hence the
    // tolerance of one and a half frames, 0.025 s.
    EXPECT_NEAR(next->t - start_, 7.1, 1.5 * kFrame);
    EXPECT_EQ(next->str("transition"), "none");
    const std::vector<std::string> ads = adCalls(mark_);
    // The slice below reads entries 2 to 4, after the two banner calls made on opening, so five
    // must exist.
    ASSERT_GE(ads.size(), 5u);
    EXPECT_EQ((std::vector<std::string>(ads.begin() + 2, ads.begin() + 5)),
              (std::vector<std::string>{"rectangleBannerHide", "bannerAdTop", "interstitialAd"}));
}

TEST_F(LoadingScreen, TheLabelsDisappearAsTheActivityOpens) {
    open(2);
    // The steps are called directly, without the clock: the first progress_done takes the bar from
    // 98 to 100, the second opens the activity.
    loading_->progressbar_fill_start();
    loading_->bar()->setPercentage(98);
    loading_->progress_done();
    EXPECT_TRUE(loading_->percentLabel()->isVisible());
    EXPECT_EQ(loading_->percentLabel()->text(), "100%");
    EXPECT_EQ(handOver(), nullptr) << "100 % is shown for one step first";
    loading_->progress_done();
    // The screen is still alive until the frame ends.
    EXPECT_FALSE(loading_->percentLabel()->isVisible());
    EXPECT_FALSE(loading_->titleLabel()->isVisible());
    EXPECT_FALSE(loading_->isScheduled("progress_done"));
    EXPECT_NE(handOver(), nullptr);
}

// After the bath comes care, after care the eating; an activity not built yet, or a number the
// loading table does not list, leads back to the chooser instead of a screen that never ends.
TEST_F(LoadingScreen, OpensTheActivityOfItsOwnTable) {
    for (int level : {1, 2, 3, 4, 7, 9}) {
        SCOPED_TRACE(level);
        // Every level needs a fresh game. The framework has already run SetUp once, so the loop
        // tears down first, and the framework's own TearDown then matches the last SetUp. events_
        // keeps the earlier rounds, which the new mark excludes.
        TearDown();
        SetUp();
        open(level);
        wait(7.2);
        const engine::TraceEvent* next = handOver();
        ASSERT_NE(next, nullptr);
        const ActivityEntry* entry = loadingActivity(level);
        // A missing entry and an entry without a create function both count as not built.
        const bool built = entry && entry->create;
        EXPECT_EQ(next->str("scene"), built ? entry->sceneName : "ZUB_Level_Screen");
        EXPECT_EQ(isSelectedLevel, level);
    }
}

TEST_F(LoadingScreen, MoreGamesAnswersEveryTapWhileTheBarKeepsFilling) {
    open(2);
    wait(2.5);
    const float before = loading_->bar()->percentage();
    const size_t m = mark();
    for (int i = 0; i < 3; ++i) {
        tapNode(loading_->moreGamesButton());
        wait(0.1);
    }
    EXPECT_EQ(adCalls(m), (std::vector<std::string>{"moreApps", "moreApps", "moreApps"}));
    EXPECT_TRUE(effectsPlayed(m).empty()) << "no sound on this screen's button";
    EXPECT_GT(loading_->bar()->percentage(), before);
}

TEST_F(LoadingScreen, TheBackKeyDoesNothing) {
    open(2);
    // Three seconds is well before the hand-over at 7.1 s, so a replace found here could only come
    // from the key.
    wait(3.0);
    const size_t m = mark();
    key(engine::kKeyBack);
    EXPECT_FALSE(engine::director().hasEnded());
    EXPECT_EQ(firstScene("replace", m), nullptr);
    EXPECT_EQ(sceneTitle(), "Loading_AD");
}

}  // namespace
