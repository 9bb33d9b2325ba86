// The exit popup over the demo activity: the opening protocol and its trace, a key while open doing
// nothing, no resuming exactly where the actions were and the closed popup going away, a second key
// opening a fresh popup, yes from a popup scene leaving the chooser as the only scene, buttons acting
// on touch down, and no touch reaching the scene below while the popup is open.
#include <gtest/gtest.h>

#include <algorithm>

#include "common_fixture.h"
#include "demo_activity.h"
#include "game/common/exit_popup.h"

using namespace engine;
using commontest::GameTest;

namespace {

// Opens the exit popup over a running Demo_View with simulated keys and presses its buttons at the
// three points below. Results are read from the director, the sound state, the open_check flag and
// the events recorded after a mark(). The fixture waits out the demo's input gate first, so a test
// can send a key at once. Resuming is checked straight after the touch, while removal and scene
// changes are checked after a further frame.
constexpr Vec2 kYes{132, 80}, kNo{636, 80}, kMore{387, 80};

// Walks the whole tree below n, parents before their children; n itself is not tested. The search
// has to go deep because the popup hangs under the activity layer, not directly under the scene.
std::vector<Exit_PopUp_Ad_View*> popupsUnder(Node* n) {
    std::vector<Exit_PopUp_Ad_View*> out;
    for (const auto& c : n->children()) {
        if (auto* p = dynamic_cast<Exit_PopUp_Ad_View*>(c.get())) out.push_back(p);
        auto deeper = popupsUnder(c.get());
        out.insert(out.end(), deeper.begin(), deeper.end());
    }
    return out;
}

class ExitPopup : public GameTest {
protected:
    // The wait is 3.1 s, just past the 3 s gate. The toy's 2 s slide has run out by then, so a
    // test that needs motion has to start its own.
    void SetUp() override {
        GameTest::SetUp();
        director().runWithScene(Demo_View::createScene());
        demo = runningLayer<Demo_View>();
        ASSERT_NE(demo, nullptr);
        run(Demo_View::kOwnGate + 0.1);  // input open
    }
    // Null stands for no popup or for more than one, so a non-null result also proves that there
    // is no duplicate.
    Exit_PopUp_Ad_View* only() {
        auto all = popupsUnder(director().runningScene());
        return all.size() == 1 ? all[0] : nullptr;
    }
    Demo_View* demo = nullptr;
};

TEST_F(ExitPopup, AKeyReleaseOpensItPausedWithTheRectangleBanner) {
    const size_t from = mark();
    key();
    Exit_PopUp_Ad_View* popup = only();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->parent(), demo);
    EXPECT_EQ(popup->localZOrder(), 200);
    EXPECT_EQ(open_check, 1);
    EXPECT_TRUE(director().isPaused());
    EXPECT_TRUE(sound().musicPaused());
    std::vector<std::string> order;
    // Keeps three kinds of event and skips the rest, so other records in the trace do not disturb
    // the order compared below.
    for (size_t i = from; i < events.size(); ++i) {
        const auto& e = events[i];
        if (e.ev == "sound") order.push_back(e.str("op"));
        if (e.ev == "engine") order.push_back(e.str("op"));
        if (e.ev == "ad") order.push_back(e.str("method"));
    }
    // The order is part of the check: sounds and music stop before the director pauses, and the
    // banner swap comes last.
    EXPECT_EQ(order, (std::vector<std::string>{"pauseAll", "musicPause", "pause", "hideBanner", "showRectangleBanner"}));
    for (Node* n : {static_cast<Node*>(popup->blocker()), static_cast<Node*>(popup->dialog()),
                    static_cast<Node*>(popup->yesButton()), static_cast<Node*>(popup->noButton()),
                    static_cast<Node*>(popup->moreButton())})
        EXPECT_EQ(n->globalZOrder(), 1.0f);
    EXPECT_EQ(popup->dialog()->position(), (Vec2{378.999146f, 323.000122f - 130}));
    // 170 - 90 gives y 80, the height at which kNo presses.
    EXPECT_EQ(popup->noButton()->position(), (Vec2{635.999023f, 170.000183f - 90}));
}

TEST_F(ExitPopup, AKeyWhileOpenDoesNothing) {
    key();
    const size_t from = mark();
    key(kKeyBack);
    key(42);
    EXPECT_NE(only(), nullptr);
    // mark() is a position in the event list, so an equal value means the two keys recorded
    // nothing at all.
    EXPECT_EQ(from, mark());
}

TEST_F(ExitPopup, NoResumesExactlyWhereTheActionsWereAndThePopupGoes) {
    // the toy slides 100 in 2 s from the set-up on; the gate wait took 3.1 s of that already, so
    // restart it for a clean measurement
    demo->toy->stopAllActions();
    demo->toy->setPosition(100, 500);
    demo->toy->runAction(act::moveBy(2.0, {100, 0}));
    run(0.5);
    const float before = demo->toy->positionX();
    EXPECT_NEAR(before, 125, 0.5);
    // Counted before the popup opens; the same count after closing shows that it took its
    // listeners with it.
    const size_t listeners = director().eventDispatcher().listenerCount();
    key();
    run(5);
    // Compared exactly: five seconds of paused frames must not move the toy by even a fraction.
    EXPECT_EQ(demo->toy->positionX(), before);
    const size_t from = mark();
    down(kNo);
    EXPECT_EQ(open_check, 0);
    EXPECT_FALSE(director().isPaused());
    EXPECT_FALSE(sound().musicPaused());
    EXPECT_EQ(played(from), std::vector<std::string>{"button_press.mp3"});
    EXPECT_EQ(ads(from), (std::vector<std::string>{"rectangleBannerHide", "bannerAdTop"}));
    up(kNo);
    frame();
    EXPECT_EQ(only(), nullptr);  // removed, not parked
    EXPECT_EQ(director().eventDispatcher().listenerCount(), listeners);
    // One frame has already run since the resume, so this completes the second half second. At 50
    // units a second the toy goes from 125 to 150; time counted during the pause would have
    // carried it to 200.
    run(0.5 - 1.0 / 60);
    EXPECT_NEAR(demo->toy->positionX(), 150, 0.5);
}

TEST_F(ExitPopup, ASecondKeyOpensAFreshPopup) {
    key();
    Exit_PopUp_Ad_View* first = only();
    down(kNo);
    up(kNo);
    frame();
    key();
    // Do not compare this with the first pointer: that popup has been removed, and a new one may
    // get the same address.
    Exit_PopUp_Ad_View* second = only();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isOpen());
    EXPECT_EQ(open_check, 1);
    EXPECT_TRUE(director().isPaused());
    (void)first;
    // and many pauses leave nothing behind
    for (int i = 0; i < 50; ++i) {
        // A round closes the popup and opens another, so the loop ends with one open, and only()
        // would return null if an earlier one had stayed behind.
        down(kNo);
        up(kNo);
        frame();
        key();
    }
    EXPECT_NE(only(), nullptr);
}

TEST_F(ExitPopup, YesFromAPopupSceneLeavesTheChooserAsTheOnlyScene) {
    demo->Open_Popup();
    // Long enough for both the 0.5 s slide and the popup scene's own 0.5 s gate, so the key
    // arrives with input open.
    run(1.0);
    ASSERT_EQ(director().stackDepth(), 2u);
    key();
    ASSERT_NE(only(), nullptr);
    const size_t from = mark();
    down(kYes);
    EXPECT_EQ(open_check, 0);
    EXPECT_FALSE(director().isPaused());
    frame();
    EXPECT_EQ(director().stackDepth(), 1u);
    EXPECT_EQ(director().runningScene()->title(), "ZUB_Level_Screen");
    std::vector<std::string> sounds;
    for (size_t i = from; i < events.size(); ++i)
        if (events[i].ev == "sound") sounds.push_back(events[i].str("op"));
    // Guards the begin() + 4 below. Further sounds may follow, and just the first four are
    // compared.
    ASSERT_GE(sounds.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(sounds.begin(), sounds.begin() + 4),
              (std::vector<std::string>{"stopAll", "resumeAll", "musicResume", "play"}));
}

TEST_F(ExitPopup, MoreGamesLeavesItOpenAndPaused) {
    key();
    const size_t from = mark();
    down(kMore);
    EXPECT_EQ(ads(from), std::vector<std::string>{"moreApps"});
    EXPECT_EQ(played(from), std::vector<std::string>{"button_press.mp3"});
    up(kMore);
    EXPECT_EQ(open_check, 1);
    EXPECT_TRUE(director().isPaused());
    EXPECT_NE(only(), nullptr);
}

TEST_F(ExitPopup, ButtonsActOnTouchDownNotOnRelease) {
    struct Case {
        const char* name;
        Vec2 at;
        const char* ad;   // what the touch down alone must already have asked for
    };
    for (const Case& c : {Case{"yes", kYes, "bannerAdTop"}, Case{"no", kNo, "bannerAdTop"},
                          Case{"more games", kMore, "moreApps"}}) {
        SCOPED_TRACE(c.name);
        // Undoes the fixture's own SetUp, or that of the previous case, so a case starts with a
        // fresh demo. The last SetUp is matched by the framework's TearDown.
        TearDown();
        SetUp();
        key();
        const size_t from = mark();
        down(c.at);
        const auto calls = ads(from);
        // Searches instead of comparing the whole list, because a button may ask for more than one
        // ad call: no also hides the rectangle banner.
        EXPECT_NE(std::find(calls.begin(), calls.end(), c.ad), calls.end());
        // a touch that only ends on a button does nothing
        const size_t later = mark();
        // Drags 300 up, to y 380, and lets go there; the release must add no ad call to those made
        // on touch down.
        move(c.at + Vec2{0, 300});
        up(c.at + Vec2{0, 300});
        EXPECT_TRUE(ads(later).empty());
    }
}

TEST_F(ExitPopup, NoTouchReachesTheSceneBelowWhileItIsOpen) {
    key();
    // The demo appends to downs in Touch_Down, so an unchanged size shows that none of the five
    // touches got through.
    const size_t downs = demo->downs.size();
    const size_t from = mark();
    for (Vec2 p : {Vec2{384, 700}, Vec2{54, 896}, Vec2{712, 896}, Vec2{100, 500}, Vec2{5, 5}}) {
        down(p);
        move(p + Vec2{10, 10});
        up(p + Vec2{10, 10});
    }
    EXPECT_EQ(demo->downs.size(), downs);
    EXPECT_TRUE(played(from).empty());  // not even the panel's click
    EXPECT_TRUE(director().isPaused());
}

TEST_F(ExitPopup, HomeWhileItIsOpenOnlyClicks) {
    key();
    const size_t from = mark();
    // Called directly, since a touch on the panel would be swallowed by the open popup. It must
    // neither stack a second popup nor ask for an ad.
    demo->panel->levelAction();
    EXPECT_EQ(played(from), std::vector<std::string>{"button_press.mp3"});
    EXPECT_EQ(popupsUnder(director().runningScene()).size(), 1u);
    EXPECT_TRUE(ads(from).empty());
}

TEST_F(ExitPopup, OpenCheckStaysRightWhenThePopupGoesWithItsScene) {
    key();
    ASSERT_EQ(open_check, 1);
    // No button is pressed here, so the flag has to be cleared by the popup going away with its
    // scene. Afterwards demo belongs to the replaced scene and must not be used.
    director().replaceScene(Demo_View::createScene());
    frame();
    EXPECT_EQ(open_check, 0);
}

}  // namespace
