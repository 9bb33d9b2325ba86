// The kit's progress bar for a screen whose bar says by its name where it is, leaves a while after
// its tool is done and empties once gone: the wait, the emptying, and a call back in during the
// wait, which must keep it on screen.
#include <gtest/gtest.h>

#include "common_fixture.h"
#include "engine/scene/layer.h"
#include "game/common/progress_bar.h"

using namespace engine;

namespace {

class LateLeavingBar : public commontest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        auto scene = Scene::create();
        layer = scene->addChild(Layer::create());
        director().runWithScene(std::move(scene));
        bar.build(layer, {.out = {1500, 683}, .in = {701, 683}, .slide = 0.2, .fillWhenOut = false,
                          .nameIsState = true, .outAfter = 1.0, .emptyWhenOut = true});
    }
    Layer* layer = nullptr;
    kit::ProgressBar bar;
};

TEST_F(LateLeavingBar, WaitsBeforeLeavingAndEmptiesOnceGone) {
    EXPECT_EQ(bar.back()->name(), "OUT");
    bar.slideIn();
    EXPECT_EQ(bar.back()->name(), "IN");
    run(0.25);
    EXPECT_EQ(bar.back()->position(), Vec2(701, 683));
    bar.set(84);
    bar.slideOut();
    EXPECT_EQ(bar.back()->name(), "OUT");
    EXPECT_FLOAT_EQ(bar.percent(), 84) << "kept, not filled";
    run(0.95);
    EXPECT_EQ(bar.back()->position(), Vec2(701, 683)) << "left before its wait was over";
    run(0.3);
    EXPECT_EQ(bar.back()->position(), Vec2(1500, 683));
    EXPECT_FLOAT_EQ(bar.percent(), 0);
}

TEST_F(LateLeavingBar, CalledBackInWhileItWaitsToLeaveItStays) {
    bar.slideIn();
    run(0.25);
    bar.slideOut();
    run(0.5);
    bar.slideIn();
    run(1.5);
    EXPECT_TRUE(bar.isIn());
    EXPECT_EQ(bar.back()->position(), Vec2(701, 683));
}

}  // namespace
