// The shared event dispatch: priority by drawing order, swallowing, one claimed touch per listener,
// the on/off gate, keys, and no delivery to covered scenes or during transitions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/layer.h"
#include "engine/scene/widgets.h"
#include "engine_fixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// Feeds touches and keys into the event dispatcher and checks who receives them, in what order,
// and who is kept from them. Plain listeners write their callbacks to log, while buttons and menu
// items record what they report; a scene-wide listener underneath often shows whether a touch was
// swallowed. A touch goes through began, moved and ended under one id, and a listener must claim
// it at began to get the rest. Later tests combine widgets with a scrolling strip, a paused
// director and a second finger.
class Input : public EngineTest {
protected:
    // design point → view point for the default 768x1024 frame
    static Vec2 view(float x, float y) { return {x, 1024 - y}; }
    // The callbacks copy name and claim, since they outlive this call. The returned pointer refers
    // to the listener now held by the dispatcher, so a test can change it after registration.
    TouchListener* listen(Node* n, const std::string& name, bool claim, bool swallow) {
        TouchListener l;
        l.swallow = swallow;
        l.onBegan = [this, name, claim](Touch&) {
            log.push_back(name + ".began");
            return claim;
        };
        l.onMoved = [this, name](Touch&) { log.push_back(name + ".moved"); };
        l.onEnded = [this, name](Touch&) { log.push_back(name + ".ended"); };
        return director().eventDispatcher().addTouchListener(n, std::move(l));
    }
    EventDispatcher& ev() { return director().eventDispatcher(); }
    std::vector<std::string> log;
};

TEST_F(Input, TopmostIsAskedFirstAndASwallowingClaimHidesTheTouch) {
    Scene* s = runScene();
    Node* below = s->addChild(Node::create(), 0);
    Node* above = s->addChild(Node::create(), 5);
    Node* overlay = s->addChild(Node::create(), 0);
    overlay->setGlobalZOrder(1);
    listen(below, "below", true, false);
    listen(above, "above", true, false);
    // Swallows but does not claim. A swallow flag counts only together with a claim, so the first
    // touch passes on to both listeners below.
    TouchListener* top = listen(overlay, "overlay", false, true);
    ev().touchBegan(1, view(10, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"overlay.began", "above.began", "below.began"}));
    ev().touchMoved(1, view(12, 10));
    ev().touchEnded(1, view(12, 10));
    // Both lower listeners claimed without swallowing, so both follow the touch to its end, the
    // topmost first.
    EXPECT_EQ(log.back(), "below.ended");
    log.clear();
    // Replaces the callback of a listener that is already registered. Now it claims, and its
    // swallow flag keeps the next touch from the others.
    top->onBegan = [this](Touch&) {
        log.push_back("overlay.began");
        return true;
    };
    ev().touchBegan(2, view(10, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"overlay.began"}));
}

TEST_F(Input, AOneTouchListenerHoldsOneTouchAtATime) {
    Scene* s = runScene();
    listen(s, "scene", true, false);
    ev().touchBegan(1, view(10, 10));
    ev().touchBegan(2, view(300, 300));   // second finger: not delivered
    ev().touchMoved(2, view(310, 300));
    ev().touchEnded(2, view(310, 300));
    ev().touchMoved(1, view(20, 10));
    ev().touchEnded(1, view(20, 10));
    // Only finger 1 shows up. The second finger's end must not release the claim held for the
    // first.
    EXPECT_EQ(log, (std::vector<std::string>{"scene.began", "scene.moved", "scene.ended"}));
}

TEST_F(Input, TheGateDropsEverythingWhileOffAndReportsEachSwitch) {
    Scene* s = runScene();
    listen(s, "scene", true, false);
    ev().touchBegan(1, view(10, 10));
    ev().setEnabled(false);
    // Lost for good: moves made while the gate is off are not delivered later, so the log shows a
    // single move.
    ev().touchMoved(1, view(11, 10));
    ev().touchBegan(2, view(10, 10));
    ev().setEnabled(true);
    ev().touchMoved(1, view(12, 10));   // the claim made before stays
    ev().touchEnded(2, view(10, 10));   // began while off: never claimed
    EXPECT_EQ(log, (std::vector<std::string>{"scene.began", "scene.moved"}));
    int switches = 0;
    for (const auto& e : events)
        if (e.ev == "input") ++switches;
    EXPECT_EQ(switches, 2);
    ev().setEnabled(true);  // no change, no event
    // The events list still holds the earlier entries, so this subtracts the same 2 and ends at 0.
    // A third event from the repeated call would give -1.
    for (const auto& e : events)
        if (e.ev == "input") --switches;
    EXPECT_EQ(switches, 0);
}

TEST_F(Input, CoveredScenesAndTransitionsReceiveNothing) {
    Scene* s = runScene();
    listen(s, "below", true, false);
    auto popup = Scene::create();
    // Taken before the scene is moved into the director, which owns it from then on.
    Scene* p = popup.get();
    listen(p, "popup", true, false);
    director().pushScene(std::move(popup), Transition::fade(1));
    // The 1 s fade has not advanced yet. Neither the old scene nor the new one may get this touch.
    ev().touchBegan(1, view(1, 1));
    ev().touchEnded(1, view(1, 1));
    EXPECT_TRUE(log.empty());
    run(1);
    // The fade is over. Only the popup hears the touch, although the listener of the covered scene
    // is still registered.
    ev().touchBegan(2, view(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"popup.began"}));
}

TEST_F(Input, KeysReachTheLayersKeyboardHandlingWhileItIsOn) {
    struct KeyLayer : Layer {
        std::vector<int> released;
        void onKeyReleased(int code) override { released.push_back(code); }
    };
    Scene* s = runScene();
    KeyLayer* layer = s->addChild(std::make_unique<KeyLayer>());
    // Four releases are sent, and only the second arrives: the first comes before the keyboard is
    // enabled, the third while the gate is off and the fourth after the keyboard is disabled
    // again.
    ev().keyReleased(kKeyBack);
    layer->setKeyboardEnabled(true);
    ev().keyReleased(kKeyBack);
    ev().setEnabled(false);
    ev().keyReleased(30);
    ev().setEnabled(true);
    layer->setKeyboardEnabled(false);
    ev().keyReleased(31);
    EXPECT_EQ(layer->released, (std::vector<int>{kKeyBack}));
}

TEST_F(Input, AMenuItemActsOnReleaseOverItselfAndSwallows) {
    Scene* s = runScene();
    listen(s, "scene", true, false);
    int presses = 0;
    auto item = MenuItem::create("", "", [&](MenuItem*) { ++presses; });
    // The item has no picture to take a size from, so it gets one by hand; without a size it could
    // not be touched.
    item->setContentSize({100, 100});
    auto menu = Menu::create(std::move(item));
    menu->setPosition(200, 200);
    Menu* m = s->addChild(std::move(menu), 10);
    ev().touchBegan(1, view(200, 200));
    EXPECT_TRUE(log.empty());  // swallowed by the menu
    // Moved a little since began but still on the item, so it counts as a press.
    ev().touchEnded(1, view(210, 210));
    EXPECT_EQ(presses, 1);
    ev().touchBegan(2, view(200, 200));
    ev().touchMoved(2, view(500, 500));
    ev().touchEnded(2, view(500, 500));   // released elsewhere: no action
    EXPECT_EQ(presses, 1);
    m->setVisible(false);
    ev().touchBegan(3, view(200, 200));   // a hidden menu takes no touches
    ev().touchEnded(3, view(200, 200));
    EXPECT_EQ(presses, 1);
    // The log was empty up to the third touch, so its first entry proves that the hidden menu let
    // that touch through to the scene.
    EXPECT_EQ(log.front(), "scene.began");
}

TEST_F(Input, AButtonReportsTouchDownAndSwallowsTouchesOnItsPicture) {
    Scene* s = runScene();
    listen(s, "scene", true, false);
    std::vector<Button::TouchEvent> got;
    Button* b = s->addChild(Button::create(""), 1);
    b->setContentSize({80, 80});
    b->setPosition(400, 400);
    b->addTouchEventListener([&](Button*, Button::TouchEvent e) { got.push_back(e); });
    ev().touchBegan(1, view(400, 400));
    // The button reports at touch down, before the finger is lifted.
    EXPECT_EQ(got, (std::vector<Button::TouchEvent>{Button::TouchEvent::Began}));
    EXPECT_TRUE(log.empty());
    // Let go far from the button: reported as Canceled, not Ended, so code acting on Ended does
    // not run.
    ev().touchEnded(1, view(600, 600));
    EXPECT_EQ(got.back(), Button::TouchEvent::Canceled);
    ev().touchBegan(2, view(100, 100));   // off the picture: the scene gets it
    EXPECT_EQ(log, (std::vector<std::string>{"scene.began"}));
}

struct UntappableCase {
    const char* what;
    Size size;
    float scale;
    Vec2 touch;
};

TEST_F(Input, AWidgetWithNoSizeOrScaledToNothingTakesNoTouch) {
    // Each widget sits at (400, 400); the touch would be swallowed if the widget took it.
    const UntappableCase cases[] = {
        {"no picture, touched on its very position", {0, 0}, 1, {400, 400}},
        {"popping in from scale 0, touched on it", {80, 80}, 0, {400, 400}},
        {"popping in from scale 0, touched far away", {80, 80}, 0, {10, 1000}},
    };
    // Edges count as inside a rectangle, so an empty box would still contain its own position.
    // Scale 0 has no inverse, so turning the touch into the widget's own space could yield any
    // point, which is why a touch far away is tried too.
    for (const auto& c : cases) {
        for (bool asMenu : {false, true}) {
            SetUp();
            // SetUp renews the director but leaves log alone; without this, entries of the
            // previous case would spoil the comparison.
            log.clear();
            Scene* s = runScene();
            listen(s, "scene", true, false);
            bool acted = false;
            if (asMenu) {
                auto item = MenuItem::create("", "", [&](MenuItem*) { acted = true; });
                item->setContentSize(c.size);
                auto menu = Menu::create(std::move(item));
                menu->setPosition(400, 400);
                // Here the scale sits on the menu, not on its item, so the hit test has to take
                // the parent's scale into account.
                menu->setScale(c.scale);
                s->addChild(std::move(menu), 1);
            } else {
                Button* b = s->addChild(Button::create(""), 1);
                b->setContentSize(c.size);
                b->setPosition(400, 400);
                b->setScale(c.scale);
                b->addTouchEventListener([&](Button*, Button::TouchEvent) { acted = true; });
            }
            ev().touchBegan(1, view(c.touch.x, c.touch.y));
            ev().touchEnded(1, view(c.touch.x, c.touch.y));
            EXPECT_FALSE(acted) << c.what << (asMenu ? " (menu item)" : " (button)");
            // The scene gets the whole touch, so the widget neither acted on it nor swallowed it.
            EXPECT_EQ(log, (std::vector<std::string>{"scene.began", "scene.ended"})) << c.what;
        }
    }
}

TEST_F(Input, DraggingTheStripFromOneOfItsButtonsScrollsItAndCancelsTheButton) {
    Scene* s = runScene();
    ScrollView* strip = s->addChild(ScrollView::create());
    strip->setContentSize({680, 150});
    strip->setPosition(45, 18);
    // Twice the visible width, so there is room to scroll sideways.
    strip->setInnerContainerSize({1360, 0});
    std::vector<Button::TouchEvent> got;
    Button* b = strip->container()->addChild(Button::create(""));
    b->setContentSize({100, 100});
    b->setPosition(100, 75);
    b->addTouchEventListener([&](Button*, Button::TouchEvent e) { got.push_back(e); });

    // The button's position (100, 75) in the container plus the strip's corner (45, 18) gives
    // (145, 93) on the screen.
    ev().touchBegan(1, view(145, 93));   // a tap on the button
    // A move of 1 unit is still a tap, not a drag.
    ev().touchEnded(1, view(146, 93));
    EXPECT_EQ(got.back(), Button::TouchEvent::Ended);
    EXPECT_EQ(strip->container()->positionX(), 0);

    got.clear();
    ev().touchBegan(2, view(145, 93));   // a drag that starts on it
    ev().touchMoved(2, view(95, 93));
    ev().touchMoved(2, view(45, 93));
    ev().touchEnded(2, view(45, 93));
    // The strip follows the whole way from touch down, 45 - 145 = -100; the distance needed to
    // recognise the drag is not taken off.
    EXPECT_EQ(strip->container()->positionX(), -100);
    // Two moves and a release follow, yet the button is cancelled just once and never reports
    // Ended.
    EXPECT_EQ(got, (std::vector<Button::TouchEvent>{Button::TouchEvent::Began, Button::TouchEvent::Canceled}));
    EXPECT_FALSE(strip->isDragging());
}

// A finger already on a strip button (or on the strip) when the engine pauses: what it does while
// paused must wait, since a button that acts on release may shut input with nothing left running
// to open it again. The let-go is delivered in the first frame after resume.
struct HeldReleaseCase {
    const char* what;
    Vec2 down, move, up;
    Button::TouchEvent delivered;   // to the button after resume
    // When false, the finger goes down on the strip itself. The button then hears nothing and the
    // delivered value is not looked at.
    bool onButton;
};

TEST_F(Input, ALetGoOnAStripWhileThePauseHoldsWaitsForResume) {
    const HeldReleaseCase cases[] = {
        {"tap on a button", {145, 93}, {146, 93}, {146, 93}, Button::TouchEvent::Ended, true},
        {"a drag that would scroll the strip", {145, 93}, {45, 93}, {45, 93}, Button::TouchEvent::Canceled, true},
        {"let go off the button", {145, 93}, {145, 93}, {600, 600}, Button::TouchEvent::Canceled, true},
        {"a drag on the strip beside the buttons", {500, 93}, {400, 93}, {400, 93}, Button::TouchEvent::Began, false},
    };
    for (const auto& c : cases) {
        // Also undoes what the previous case left in the director. The widgets are built anew
        // below, so no held touch carries over.
        SetUp();
        Scene* s = runScene();
        ScrollView* strip = s->addChild(ScrollView::create());
        strip->setContentSize({680, 150});
        strip->setPosition(45, 18);
        strip->setInnerContainerSize({1360, 0});
        std::vector<Button::TouchEvent> got;
        Button* b = strip->container()->addChild(Button::create(""));
        b->setContentSize({100, 100});
        b->setPosition(100, 75);
        b->addTouchEventListener([&](Button*, Button::TouchEvent e) { got.push_back(e); });

        ev().touchBegan(1, view(c.down.x, c.down.y));
        // The pause falls between touch down and the rest, so the claim exists but its outcome has
        // to wait.
        director().pause();
        ev().touchMoved(1, view(c.move.x, c.move.y));
        ev().touchEnded(1, view(c.up.x, c.up.y));
        // A frame that passes during the pause must not deliver the release either.
        frame();
        EXPECT_EQ(strip->container()->positionX(), 0) << c.what << ": the strip moved under the pause";
        // One event is the Began from before the pause; more would mean that the button reacted
        // too early.
        EXPECT_EQ(got.size(), c.onButton ? 1u : 0u) << c.what << ": the button acted under the pause";
        // The release is kept by the widget that claimed the touch: the button if the finger
        // landed on it, otherwise the strip.
        EXPECT_TRUE(c.onButton ? b->holdsRelease() : strip->holdsRelease()) << c.what;
        director().resume();
        // One frame is enough to hand over the release and clear the held state on both widgets.
        frame();
        EXPECT_FALSE(b->holdsRelease() || strip->holdsRelease()) << c.what;
        if (c.onButton) {
            // Exactly two events: the release is delivered once, and the moves made during the
            // pause add nothing of their own.
            EXPECT_EQ(got, (std::vector<Button::TouchEvent>{Button::TouchEvent::Began, c.delivered})) << c.what;
        }
        EXPECT_FALSE(strip->isDragging()) << c.what;
        // the next touch works as ever
        got.clear();
        // A claim left over from finger 1 would block this new finger, so a complete tap shows
        // that it was given up.
        ev().touchBegan(2, view(145, 93));
        ev().touchEnded(2, view(145, 93));
        EXPECT_EQ(got.back(), Button::TouchEvent::Ended) << c.what;
    }
}

TEST_F(Input, ASecondFingerOnAHeldSwallowingWidgetStaysAwayFromTheScene) {
    // A dialog's full-screen blocker and a small menu item, each already held by a first finger.
    Scene* s = runScene();
    listen(s, "scene", true, false);
    Button* blocker = s->addChild(Button::create(""), 1);
    blocker->setContentSize({768, 1024});
    blocker->setPosition(384, 512);
    // Puts the blocker above everything with global z 0, whatever the local order.
    blocker->setGlobalZOrder(1);
    ev().touchBegan(1, view(100, 100));
    // The blocker already holds finger 1 and cannot claim a second touch, but it must still
    // swallow it. Otherwise the scene would react underneath an open dialog.
    ev().touchBegan(2, view(600, 900));
    ev().touchEnded(2, view(600, 900));
    EXPECT_TRUE(log.empty()) << "a touch on the blocker reached the scene";
    ev().touchEnded(1, view(100, 100));
    // Has to go before the menu part, or the full-screen blocker would take those touches first.
    blocker->removeFromParent();
    frame();

    auto item = MenuItem::create("", "", [](MenuItem*) {});
    item->setContentSize({100, 100});
    auto menu = Menu::create(std::move(item));
    menu->setPosition(200, 200);
    s->addChild(std::move(menu), 10);
    ev().touchBegan(3, view(190, 190));
    ev().touchBegan(4, view(210, 210));   // on the held item: swallowed
    ev().touchEnded(4, view(210, 210));
    EXPECT_TRUE(log.empty());
    // Finger 3 still holds the item, but only touches on the item are swallowed; this one lies
    // outside it.
    ev().touchBegan(5, view(600, 600));   // elsewhere: the scene's own
    EXPECT_EQ(log, (std::vector<std::string>{"scene.began"}));
}

}  // namespace
