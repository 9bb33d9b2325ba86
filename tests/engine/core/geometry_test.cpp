// Geometry: rectangle tests with edges, bounding boxes under scale and rotation, the layer squeeze,
// and the view → design → node conversion under exact fit.
#include <gtest/gtest.h>

#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "engine_fixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// Checks rectangles, node transforms and drawing order against numbers worked out by hand. Nodes
// are placed in a running scene, given an anchor, scale, rotation or parent, and their bounding
// boxes or converted points are compared, with a small tolerance where float arithmetic is
// involved. Plain nodes and layers are tested apart because the anchor acts differently on them:
// it shifts a plain node's box relative to its position, while a layer keeps its lower-left corner
// there and uses the anchor only as the fixed point for scaling and turning.
void expectRect(const Rect& r, float x, float y, float w, float h, const char* what) {
    EXPECT_NEAR(r.origin.x, x, 1e-3) << what;
    EXPECT_NEAR(r.origin.y, y, 1e-3) << what;
    EXPECT_NEAR(r.size.width, w, 1e-3) << what;
    EXPECT_NEAR(r.size.height, h, 1e-3) << what;
}

TEST(Rects, EdgesAreInside) {
    Rect r(10, 20, 30, 40);
    EXPECT_TRUE(r.containsPoint({10, 20}));
    // The far corner, 10 + 30 = 40 and 20 + 40 = 60, belongs to the rectangle.
    EXPECT_TRUE(r.containsPoint({40, 60}));
    EXPECT_FALSE(r.containsPoint({40.01f, 60}));
    EXPECT_TRUE(r.intersectsRect(Rect(40, 60, 5, 5)));   // touching corners intersect
    EXPECT_FALSE(r.intersectsRect(Rect(40.5f, 60, 5, 5)));
    // The first rectangle ends at (394, 635), just where the second begins. In the next check the
    // x ranges still touch, but y 600 to 610 lies below 630.
    EXPECT_TRUE(Rect(389, 630, 5, 5).intersectsRect(Rect(394, 635, 10, 10)));
    EXPECT_FALSE(Rect(389, 630, 5, 5).intersectsRect(Rect(394, 600, 10, 10)));
}

class Geometry : public EngineTest {};

TEST_F(Geometry, BoundingBoxFollowsAnchorScaleAndRotation) {
    Scene* sc = runScene();
    Node* n = sc->addChild(Node::create());
    n->setContentSize({100, 50});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(200, 300);
    // The anchor is the centre, so the corner is (200 - 50, 300 - 25).
    expectRect(n->boundingBox(), 150, 275, 100, 50, "plain");
    n->setScale(2, 0.5f);
    // Scaled to 200 by 25 around the same centre: 200 - 100 = 100 and 300 - 12.5 = 287.5.
    expectRect(n->boundingBox(), 100, 287.5f, 200, 25, "scaled");
    n->setScale(1);
    n->setRotation(90);  // clockwise quarter turn: width and height swap around the anchor
    expectRect(n->boundingBox(), 175, 250, 50, 100, "rotated");
    n->setAnchorPoint({0, 0});
    // With the corner as anchor, a clockwise quarter turn takes (x, y) to (y, -x). The 100 by 50
    // box then covers x 200 to 250 and y 200 to 300.
    n->setRotation(90);
    // a clockwise turn in y-up space sends +x to -y
    expectRect(n->boundingBox(), 200, 200, 50, 100, "rotated about the corner");
    n->setScale(0);
    expectRect(n->boundingBox(), 200, 300, 0, 0, "scale 0 is a point at the position");
}

TEST_F(Geometry, BoundingBoxIsInTheParentsSpaceOnly) {
    Scene* sc = runScene();
    Node* parent = sc->addChild(Node::create());
    parent->setPosition(1000, 1000);
    parent->setScale(3);
    Node* child = parent->addChild(Node::create());
    child->setContentSize({10, 10});
    child->setPosition(5, 5);
    expectRect(child->boundingBox(), 5, 5, 10, 10, "parent space");
    // World space adds the parent's transform: 1000 + 3 * 5 = 1015, and 10 * 3 = 30 for the size.
    expectRect(child->worldBoundingBox(), 1015, 1015, 30, 30, "world");
}

TEST_F(Geometry, ALayerSqueezedUnderTheBannerKeepsItsBottomEdge) {
    Scene* sc = runScene();
    Layer* layer = sc->addChild(Layer::create());
    layer->setAnchorPoint({0.5f, 0});
    // The factor is about 0.951, which brings the top edge from 1024 down to 974. With the anchor
    // at y = 0 the bottom edge is the fixed line.
    layer->setScaleY(1.0f - 100.0f / 2048.0f);
    Vec2 top = layer->convertToWorldSpace({384, 1024});
    Vec2 bottom = layer->convertToWorldSpace({384, 0});
    EXPECT_NEAR(bottom.y, 0, 1e-3);
    EXPECT_NEAR(top.y, 1024 * (1 - 100.0 / 2048), 1e-2);
    EXPECT_NEAR(top.x, 384, 1e-3);
    EXPECT_EQ(layer->position(), Vec2(0, 0));
}

struct LayerPivotCase {
    const char* what;
    Vec2 anchor;
    float sx, sy, rotation;
    Rect box;  // the layer's bounding box in its parent
};

// Worked example for half size about the centre: the pivot is (100 + 384, 50 + 512) = (484, 562),
// and a 384 by 512 box around it starts at (292, 306). For double height about the top, the top
// edge stays at 1074 and the bottom falls to 1074 - 2048 = -974.
TEST_F(Geometry, ALayerScalesAndTurnsAroundItsAnchorWithoutMoving) {
    // The layer sits with its lower-left corner at (100, 50); the anchor is the fixed point.
    const LayerPivotCase cases[] = {
        {"unscaled: the anchor does not move the layer", {0.5f, 0.5f}, 1, 1, 0, Rect(100, 50, 768, 1024)},
        {"half size about the centre", {0.5f, 0.5f}, 0.5f, 0.5f, 0, Rect(292, 306, 384, 512)},
        {"half width about the right edge", {1, 0}, 0.5f, 1, 0, Rect(484, 50, 384, 1024)},
        {"quarter turn about the centre", {0.5f, 0.5f}, 1, 1, 90, Rect(-28, 178, 1024, 768)},
        {"double height about the top", {0, 1}, 1, 2, 0, Rect(100, -974, 768, 2048)},
    };
    for (const auto& c : cases) {
        // A fresh director for each case; runScene below then builds a new scene.
        SetUp();
        Scene* sc = runScene();
        Layer* layer = sc->addChild(Layer::create());
        layer->setPosition(100, 50);
        layer->setAnchorPoint(c.anchor);
        layer->setScale(c.sx, c.sy);
        layer->setRotation(c.rotation);
        expectRect(layer->boundingBox(), c.box.origin.x, c.box.origin.y, c.box.size.width, c.box.size.height, c.what);
        // Where the anchor lies in the unscaled, unturned layer. Scaling and turning must map it
        // onto itself.
        const Vec2 pivot{100 + c.anchor.x * 768, 50 + c.anchor.y * 1024};
        const Vec2 at = layer->convertToWorldSpace({c.anchor.x * 768, c.anchor.y * 1024});
        EXPECT_NEAR(at.x, pivot.x, 1e-2) << c.what;
        EXPECT_NEAR(at.y, pivot.y, 1e-2) << c.what;
    }
}

struct FrameCase {
    float w, h;
};

TEST_F(Geometry, ViewToDesignToNodeUnderExactFit) {
    // Exact fit stretches each axis on its own. For 1080 by 1920 the factors are 1.40625 and
    // 1.875, so a single common factor would fail there while passing on the first two frames.
    for (FrameCase f : {FrameCase{768, 1024}, FrameCase{1536, 2048}, FrameCase{1080, 1920}}) {
        Director& d = director();
        d.setFrameSize({f.w, f.h});
        EXPECT_EQ(d.winSize(), Size(768, 1024));
        // (382, 857) design lands at the same relative place of every frame
        Vec2 view{382.0f / 768 * f.w, (1 - 857.0f / 1024) * f.h};
        Vec2 gl = d.convertToGL(view);
        EXPECT_NEAR(gl.x, 382, 1e-2) << f.w;
        EXPECT_NEAR(gl.y, 857, 1e-2) << f.w;
        Vec2 back = d.convertToUI(gl);
        EXPECT_NEAR(back.x, view.x, 1e-2);
        EXPECT_NEAR(back.y, view.y, 1e-2);
    }
    Scene* sc = runScene();
    Node* n = sc->addChild(Node::create());
    n->setPosition(100, 200);
    n->setScale(2);
    // Undoes position and scale: (120 - 100) / 2 = 10 and (240 - 200) / 2 = 20.
    Vec2 local = n->convertToNodeSpace({120, 240});
    EXPECT_NEAR(local.x, 10, 1e-4);
    EXPECT_NEAR(local.y, 20, 1e-4);
}

TEST_F(Geometry, ParkedNodesStayFarAway) {
    Scene* sc = runScene();
    Sprite* s = sc->addChild(Sprite::create());
    s->setContentSize({100, 100});
    // A float holds this value exactly, though its neighbours are 8 apart at that size. Corner
    // arithmetic is therefore coarse here, but must not bring the box back near the screen.
    s->setPosition(100000000, 100000000);
    EXPECT_FALSE(s->worldBoundingBox().intersectsRect(Rect(0, 0, 768, 1024)));
    EXPECT_EQ(s->position().x, 100000000.0f);
}

TEST_F(Geometry, ChildrenSortByZThenOrderOfAddition) {
    Scene* sc = runScene();
    // Added with z 1, 0, 1, -1. Sorted, that gives d, b, a, c: a stays ahead of c because it was
    // added first.
    Node* a = sc->addChild(Node::create(), 1);
    Node* b = sc->addChild(Node::create(), 0);
    Node* c = sc->addChild(Node::create(), 1);
    Node* d = sc->addChild(Node::create(), -1);
    ASSERT_EQ(sc->children().size(), 4u);
    EXPECT_EQ(sc->children()[0].get(), d);
    EXPECT_EQ(sc->children()[1].get(), b);
    EXPECT_EQ(sc->children()[2].get(), a);
    EXPECT_EQ(sc->children()[3].get(), c);
    // Setting the z a node already has is not a no-op: a moves behind c.
    a->setLocalZOrder(1);  // re-set: last among equals
    EXPECT_EQ(sc->children()[3].get(), a);
    auto order = drawOrder(sc, false);
    EXPECT_EQ(order.front(), d);  // negative z below the parent
    EXPECT_EQ(order[1], sc);
    // The global z outranks the local order, so b, with local z 0, is now drawn after both nodes
    // with z 1.
    b->setGlobalZOrder(1);
    EXPECT_EQ(drawOrder(sc, false).back(), b);
}

TEST_F(Geometry, ReparentKeepsTheNodeAlive) {
    Scene* sc = runScene();
    Node* a = sc->addChild(Node::create());
    Node* b = sc->addChild(Node::create());
    Node* moving = a->addChild(Node::create());
    // Started under the old parent and finished under the new one, so reparent must keep running
    // actions as well as the node.
    moving->runAction(act::moveTo(1, {10, 10}));
    moving->reparent(b, 3);
    EXPECT_EQ(moving->parent(), b);
    EXPECT_EQ(moving->localZOrder(), 3);
    run(1);
    EXPECT_EQ(moving->position(), Vec2(10, 10));
}

TEST_F(Geometry, OpacityIsTheNodesOwnUnlessItsParentCascades) {
    Scene* sc = runScene();
    Node* parent = sc->addChild(Node::create());
    Node* child = parent->addChild(Node::create());
    parent->setOpacity(254);
    child->setOpacity(128);
    EXPECT_EQ(child->opacity(), 128);
    EXPECT_EQ(child->displayedOpacity(), 128);
    // From here the parent's opacity reaches what the child displays, while the child's own value
    // stays 128.
    parent->setCascadeOpacity(true);
    parent->setOpacity(0);
    EXPECT_EQ(child->displayedOpacity(), 0);
    EXPECT_EQ(child->opacity(), 128);
    // Out of range: cut to 255, not wrapped around to 44.
    child->setOpacity(300);
    EXPECT_EQ(child->opacity(), 255);
}

}  // namespace
