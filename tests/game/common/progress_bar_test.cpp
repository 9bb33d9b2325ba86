// The progress bar's two ways of sliding: the plain one (in at 0 %, out full, every call a slide)
// and the one that toggles by its state, as a screen that names its bar "IN" and "OUT" uses it.
#include <gtest/gtest.h>

#include "common_fixture.h"
#include "engine/scene/layer.h"
#include "game/common/progress_bar.h"

using namespace engine;

namespace {

class Bar : public commontest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        auto scene = std::make_unique<Scene>();
        host = scene.get();
        director().runWithScene(std::move(scene));
    }
    Node* host = nullptr;
    kit::ProgressBar bar;
};

TEST_F(Bar, APlainBarComesInEmptyAndGoesOutFull) {
    bar.build(host, {.out = {1500, 500}, .in = {700, 500}});
    bar.add(40);
    bar.slideIn();
    EXPECT_FLOAT_EQ(bar.percent(), 0);
    run(0.5);
    EXPECT_EQ(bar.back()->position(), Vec2(700, 500));
    bar.add(30);
    bar.slideOut();
    EXPECT_FLOAT_EQ(bar.percent(), 100);
    run(0.5);
    EXPECT_EQ(bar.back()->position(), Vec2(1500, 500));
    EXPECT_EQ(bar.back()->name(), "progress_back");
}

TEST_F(Bar, AToggledBarSlidesOnlyFromTheOtherSideAndEmptiesOnceGone) {
    bar.build(host, {.out = {1500, 683}, .in = {701, 683}, .slide = 0.2, .nameIsState = true, .toggles = true,
                     .outDelay = 1.0});
    EXPECT_EQ(bar.back()->name(), "OUT");
    bar.slideIn();
    run(0.1);
    bar.slideIn();   // already in: the slide under way goes on
    run(0.2);
    EXPECT_EQ(bar.back()->position(), Vec2(701, 683));
    EXPECT_EQ(bar.back()->name(), "IN");
    bar.add(30);
    bar.slideOut();
    bar.slideOut();   // already going: nothing new
    EXPECT_FLOAT_EQ(bar.percent(), 100);
    run(0.9);
    EXPECT_EQ(bar.back()->position(), Vec2(701, 683)) << "it waits a second before leaving";
    run(0.4);
    EXPECT_EQ(bar.back()->position(), Vec2(1500, 683));
    EXPECT_FLOAT_EQ(bar.percent(), 0) << "empty once it is gone";
    EXPECT_EQ(bar.back()->name(), "OUT");
}

TEST_F(Bar, AToggledBarCalledBackInWhileLeavingStaysInWithWhatItHas) {
    bar.build(host, {.nameIsState = true, .toggles = true, .outDelay = 1.0});
    bar.slideIn();
    run(0.5);
    bar.slideOut();
    run(0.5);
    bar.slideIn();
    run(1.5);
    EXPECT_TRUE(bar.isIn());
    EXPECT_EQ(bar.back()->position(), Vec2(700, 500));
    EXPECT_FLOAT_EQ(bar.percent(), 100);
}

}  // namespace
