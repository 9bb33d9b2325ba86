// The scene skeleton through the demo activity: the set-up's ad calls, gate, layer scale and
// banner refresh; any key opening the exit popup; the one-touch listener delivering down, move and
// up in the layer's space; a popup pushed over the activity suspending it and handing its result
// back; the layer-keyboard variant; and Particle called 10,000 times keeping the scene's size flat.
#include <gtest/gtest.h>

#include <functional>

#include "common_fixture.h"
#include "demo_activity.h"
#include "game/common/exit_popup.h"

using namespace engine;
using commontest::GameTest;

namespace {

class Skeleton : public GameTest {
protected:
    Demo_View* open() {
        director().runWithScene(Demo_View::createScene());
        return runningLayer<Demo_View>();
    }
    size_t popups() const {
        size_t n = 0;
        visitInDrawOrder(director().runningScene(), [&](Node* x) {
            n += dynamic_cast<Exit_PopUp_Ad_View*>(x) != nullptr;
            return true;
        });
        return n;
    }
};

TEST_F(Skeleton, SetUpAsksForTheTopBannerClosesInputAndRefreshesTheBannerEverySecond) {
    Demo_View* demo = open();
    ASSERT_NE(demo, nullptr);
    const auto calls = ads();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "rectangleBannerHide");
    EXPECT_EQ(calls[1], "bannerAdTop");
    EXPECT_EQ(calls[2], "bannerHeight");
    EXPECT_FALSE(director().eventDispatcher().isEnabled());
    EXPECT_EQ(demo->scaleY(), IPHONESCALE);
    const size_t from = mark();
    run(3.02);
    const auto later = ads(from);
    EXPECT_EQ(std::count(later.begin(), later.end(), "bannerHeight"), 3);
}

TEST_F(Skeleton, AnyKeyOpensTheExitPopup) {
    for (int code : {kKeyBack, 0, 59, 140}) {
        SCOPED_TRACE(code);
        TearDown();
        SetUp();
        open();
        run(3.1);
        key(code);
        EXPECT_EQ(popups(), 1u);
        EXPECT_EQ(open_check, 1);
    }
}

TEST_F(Skeleton, AKeyBeforeTheGateOpensIsDropped) {
    open();
    run(0.5);
    key();
    EXPECT_EQ(popups(), 0u);
    EXPECT_EQ(open_check, 0);
}

TEST_F(Skeleton, TouchesArriveInTheLayersSpace) {
    Demo_View* demo = open();
    demo->setPosition(100, 0);  // so that layer space and world space differ
    run(1.1);
    down({300, 300});
    move({310, 320});
    up({320, 340});
    ASSERT_EQ(demo->downs.size(), 1u);
    ASSERT_EQ(demo->moves.size(), 1u);
    ASSERT_EQ(demo->ups.size(), 1u);
    EXPECT_EQ(demo->downs[0], (Vec2{200, 300}));
    EXPECT_EQ(demo->moves[0], (Vec2{210, 320}));
    EXPECT_EQ(demo->ups[0], (Vec2{220, 340}));
    EXPECT_EQ(demo->lastLocation(), (Vec2{220, 340}));
}

TEST_F(Skeleton, APopupSuspendsTheActivityAndHandsItsResultBack) {
    Demo_View* demo = open();
    run(1.1);
    View_Done_Check = true;  // left over from an earlier request
    const float x = demo->toy->positionX();
    demo->Open_Popup();
    EXPECT_FALSE(View_Done_Check);
    run(2);
    EXPECT_EQ(demo->toy->positionX(), x);  // suspended from the push on
    EXPECT_EQ(demo->returns, 0);
    auto* popup = runningLayer<Demo_Popup>();
    ASSERT_NE(popup, nullptr);
    tap(popup->done->position());
    EXPECT_TRUE(View_Done_Check);
    EXPECT_EQ(director().runningScene()->title(), "Demo_View");
    frame();
    frame();
    EXPECT_EQ(demo->returns, 1);
    EXPECT_TRUE(demo->lastResult);
    EXPECT_FALSE(View_Done_Check);  // read and cleared by the return, ready for the next request
    EXPECT_TRUE(demo->panel->nextItem()->isVisible());
    EXPECT_GT(demo->toy->positionX(), x);  // and the slide goes on
}

TEST_F(Skeleton, AKeyInThePopupSceneOpensTheExitPopupThere) {
    Demo_View* demo = open();
    run(1.1);
    demo->Open_Popup();
    run(1.1);
    key();
    EXPECT_EQ(popups(), 1u);
    EXPECT_EQ(director().runningScene()->title(), "Demo_Popup");
}

// The same skeleton with the layer's own keyboard handling: keys wait for Touch_Enable.
class Layer_Keys : public ActivityScene {
public:
    Layer_Keys()
        : ActivityScene({.name = "Layer_Keys", .keys = ActivitySetup::Keys::Layer,
                         .gate = ActivitySetup::Gate::TouchEnable, .gateDelay = 2.0}) {}

protected:
    bool Build() override { return true; }
};

TEST_F(Skeleton, LayerKeyHandlingWaitsForTouchEnable) {
    director().runWithScene(makeScene<Layer_Keys>("Layer_Keys"));
    auto* layer = runningLayer<Layer_Keys>();
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->isKeyboardEnabled());
    run(2.05);
    EXPECT_TRUE(layer->isKeyboardEnabled());
    key(3);
    EXPECT_EQ(popups(), 1u);
}

// A tool that follows the finger and, let go, shuts input for 0.7 s while it goes home (the care
// and nail scenes' tool end).
class Drag_Tool : public ActivityScene {
public:
    Drag_Tool() : ActivityScene({.name = "Drag_Tool", .gate = ActivitySetup::Gate::Panel}) {}
    engine::Sprite* tool = nullptr;
    std::vector<Vec2> ups;

protected:
    bool Build() override {
        tool = addChild(engine::Sprite::create("Hand_Indication.png"), 1);
        tool->setPosition(300, 300);
        Add_Hand(5);
        Add_Panel(10);
        return true;
    }
    void Touch_Move(Vec2 p, engine::Touch&) override { tool->setPosition(p); }
    void Touch_Up(Vec2 p, engine::Touch&) override {
        ups.push_back(p);
        Touch_Disable();
        gateInputFor(0.7);
    }
};

// A finger still dragging when the dialog opens (back key, or a second finger on home): the tool
// stands still under the dialog, and the let-go waits until no has resumed the game, so input can
// never be shut while the engine is paused.
TEST_F(Skeleton, ADragUnderTheExitPopupWaitsForIt) {
    struct Case {
        const char* opener;
        std::function<void()> open;
    };
    const std::vector<Case> table = {
        {"back key", [this] { key(); }},
        {"second finger on home", [this] { tap({54, 896}, 2); }},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.opener);
        TearDown();
        SetUp();
        director().runWithScene(makeScene<Drag_Tool>("Drag_Tool"));
        auto* scene = runningLayer<Drag_Tool>();
        ASSERT_NE(scene, nullptr);
        run(1.1);
        down({300, 300});
        move({320, 300});
        c.open();
        ASSERT_EQ(open_check, 1);
        move({400, 200});
        EXPECT_EQ(scene->tool->position(), (Vec2{320, 300}));  // no movement under the dialog
        up({400, 200});
        EXPECT_TRUE(scene->ups.empty());
        EXPECT_TRUE(director().eventDispatcher().isEnabled());
        down({636, 80});  // no
        up({636, 80});
        EXPECT_EQ(open_check, 0);
        frame();
        ASSERT_EQ(scene->ups.size(), 1u);
        EXPECT_EQ(scene->ups[0], (Vec2{320, 300}));  // let go where the tool was left
        run(0.8);
        EXPECT_TRUE(director().eventDispatcher().isEnabled());
        key();
        EXPECT_EQ(open_check, 1);  // and the dialog can be opened again
    }
}

// Squeezed under a banner, the dialog's blocker leaves the top strip free; a touch there while the
// let-go is still held must not end the drag under the paused engine.
TEST_F(Skeleton, ATouchBesideTheBlockerWaitsForTheHeldLetGo) {
    director().runWithScene(makeScene<Drag_Tool>("Drag_Tool"));
    auto* scene = runningLayer<Drag_Tool>();
    ASSERT_NE(scene, nullptr);
    scene->setAnchorPoint({0.5f, 0});
    scene->setScaleY(0.9f);
    run(1.1);
    down({300, 300});
    key();
    up({300, 300});
    down({384, 1010});
    up({384, 1010});
    EXPECT_TRUE(scene->ups.empty());
    EXPECT_TRUE(director().eventDispatcher().isEnabled());
    down({636, 80 * 0.9f});  // no
    EXPECT_EQ(open_check, 0);
    frame();
    EXPECT_EQ(scene->ups.size(), 1u);
}

class Gives_Up : public ActivityScene {
public:
    Gives_Up() : ActivityScene({.name = "Gives_Up"}) {}

protected:
    bool Build() override { return false; }
};

TEST_F(Skeleton, AFailedBuildLeavesTheSceneEmpty) {
    auto scene = makeScene<Gives_Up>("Gives_Up");
    EXPECT_TRUE(scene->children().empty());
}

TEST_F(Skeleton, ScalePulseWaitsCallsThenPressesCountTimes) {
    Demo_View* demo = open();
    int calls = 0;
    demo->toy->stopAllActions();
    demo->toy->runAction(Scale_Pulse(0.5, 2, [&] { ++calls; }));
    run(0.45);
    EXPECT_EQ(calls, 0);
    run(0.55);  // 0.5 s into the first press: down at 0.9
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(demo->toy->scale(), 0.9f, 1e-3);
    run(1.5);
    EXPECT_NEAR(demo->toy->scale(), 1.0f, 1e-3);
    EXPECT_FALSE(demo->toy->isRunningAnyAction());
}

// Dress-up bursts a completion effect on every tap; none of them may stay behind.
TEST_F(Skeleton, TenThousandParticleCallsKeepTheSceneFlat) {
    Demo_View* demo = open();
    run(1.1);
    auto census = [&] {
        struct {
            size_t nodes, onHint, schedules, actions;
        } c{commontest::countNodes(director().runningScene()), demo->hint->children().size(),
            director().scheduler().size(), director().actionManager().totalRunning()};
        return c;
    };
    for (int i = 0; i < 100; ++i) {
        demo->hint->Particle({300, 300}, 0, false);
        run(0.1);
    }
    run(5);
    const auto before = census();
    size_t peakOnHint = 0;
    for (int i = 0; i < 10000; ++i) {
        demo->hint->Particle({300.0f + i % 7, 300}, i % 3 == 0 ? 0.0f : 0.3f, i % 5 == 0);
        frame();
        peakOnHint = std::max(peakOnHint, demo->hint->children().size());
    }
    run(5);
    const auto after = census();
    EXPECT_EQ(after.nodes, before.nodes + 1);  // the cheer effect joined
    EXPECT_EQ(after.onHint, before.onHint + 1);
    EXPECT_EQ(after.schedules, before.schedules + 1);  // its own emitter update
    EXPECT_EQ(after.actions, before.actions);
    // while tapping, only the bursts still playing out are kept: about a second's worth
    EXPECT_LT(peakOnHint, before.onHint + 200);
}

}  // namespace
