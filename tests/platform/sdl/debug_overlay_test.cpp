// The F1 debug view: node boxes in frame pixels through the exact-fit stretch, hidden and
// parked nodes left out, and the boxes drawn onto the frame.
#include "platform/sdl/debug_overlay.h"

#include <gtest/gtest.h>

#include "engine/director/director.h"
#include "engine/scene/layer.h"

namespace {

class DebugOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetDirector();
        engine::director().setFrameSize({384, 256});  // half as wide, a quarter as tall: non-uniform
        auto scene = engine::Scene::create();
        scene_ = scene.get();
        engine::director().runWithScene(std::move(scene));
    }
    void TearDown() override { engine::resetDirector(); }
    engine::Node* box(engine::Vec2 at, engine::Size size) {
        engine::Node* n = scene_->addChild(engine::Node::create());
        n->setAnchorPoint({0, 0});
        n->setContentSize(size);
        n->setPosition(at);
        return n;
    }
    engine::Scene* scene_ = nullptr;
};

TEST_F(DebugOverlayTest, BoxesAreInFramePixelsWithTheTopLeftOrigin) {
    box({100, 24}, {200, 400});  // design (100..300, 24..424)
    const auto boxes = host::debugBoxes(scene_);
    ASSERT_EQ(boxes.size(), 2u);
    // The scene itself covers the frame.
    EXPECT_EQ(boxes[0].x, 0);
    EXPECT_EQ(boxes[0].y, 0);
    EXPECT_EQ(boxes[0].w, 384);
    EXPECT_EQ(boxes[0].h, 256);
    EXPECT_EQ(boxes[1].x, 50);
    EXPECT_EQ(boxes[1].y, (1024 - 424) / 4);
    EXPECT_EQ(boxes[1].w, 100);
    EXPECT_EQ(boxes[1].h, 100);
}

TEST_F(DebugOverlayTest, HiddenEmptyAndParkedNodesHaveNoBox) {
    box({0, 0}, {10, 10})->setVisible(false);
    box({0, 0}, {0, 0});
    box({10000, 10000}, {50, 50});
    box({100000000, 100000000}, {50, 50});
    box({-5, -5}, {10, 10});  // partly on screen: kept
    EXPECT_EQ(host::debugBoxes(scene_).size(), 2u) << "the scene and the partly visible node";
    EXPECT_TRUE(host::debugBoxes(nullptr).empty());
}

TEST_F(DebugOverlayTest, DrawsOntoTheFrame) {
    box({0, 0}, {768, 1024});
    engine::Image frame;
    frame.width = 384;
    frame.height = 256;
    frame.pixels.assign(384 * 256, 0xff000000u);
    host::drawDebugOverlay(frame, scene_);
    EXPECT_NE(frame.at(0, 128), 0xff000000u) << "the box's left edge";
    EXPECT_NE(frame.at(383, 128), 0xff000000u) << "the box's right edge";
    EXPECT_EQ(frame.at(100, 60), 0xff000000u) << "inside the box is left alone";
}

}  // namespace
