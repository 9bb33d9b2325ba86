// Desktop input to engine input: the mouse as one touch, fingers as their own touches, no tap
// delivered twice, ad overlays taking their taps, the back key, and the kiosk key filter.
#include "platform/sdl/input_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/director.h"
#include "engine/input/events.h"
#include "engine/scene/layer.h"

namespace {

// Writes what the map delivers as text in one list, so that a test compares kind, touch id,
// position and order across touches and keys at once.
struct Recorder : host::InputSink {
    std::vector<std::string> log;
    void put(const char* what, int id, engine::Vec2 v) {
        // The casts cut off the fraction, so a position such as 10.24 would be logged as 10.
        log.push_back(std::string(what) + " " + std::to_string(id) + " " + std::to_string(static_cast<int>(v.x)) +
                      "," + std::to_string(static_cast<int>(v.y)));
    }
    void touchBegan(int id, engine::Vec2 v) override { put("began", id, v); }
    void touchMoved(int id, engine::Vec2 v) override { put("moved", id, v); }
    void touchEnded(int id, engine::Vec2 v) override { put("ended", id, v); }
    void touchCancelled(int id, engine::Vec2 v) override { put("cancelled", id, v); }
    void keyPressed(int code) override { log.push_back("press " + std::to_string(code)); }
    void keyReleased(int code) override { log.push_back("release " + std::to_string(code)); }
};

// The which value tells a real mouse, 0 here, from the one SDL makes up out of touches,
// SDL_TOUCH_MOUSEID.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event mouseMove(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels like the
// mouse's. The device tells a touch screen from SDL_MOUSE_TOUCHID, a finger made out of a mouse.
SDL_Event finger(Uint32 type, SDL_FingerID f, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = f;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event key(Uint32 type, SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = k;
    return e;
}

class InputMapTest : public ::testing::Test {
protected:
    // Window 384x512 and frame 768x1024, so mouse positions double: a click at 100,50 arrives as
    // 200,100.
    void SetUp() override { map.setSizes(384, 512, 768, 1024); }  // a half-size window
    // The time is in seconds and matters only to the held Escape of kiosk mode; the other tests
    // leave it at 0.
    void feed(const SDL_Event& e, double now = 0) { map.handle(e, now, rec); }
    host::InputMap map;
    Recorder rec;
};

// The mouse has touch id 0, and its motion counts only between the left button's press and
// release, so the moves before and after leave no entry.
TEST_F(InputMapTest, MouseIsOneTouchInFramePixels) {
    feed(mouseMove(10, 10));  // hovering touches nothing
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
    feed(mouseMove(110, 60));
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 110, 60, 0, SDL_BUTTON_RIGHT));  // another button: ignored
    feed(mouseButton(SDL_MOUSEBUTTONUP, 120, 70));
    feed(mouseMove(130, 80));
    EXPECT_EQ(rec.log, (std::vector<std::string>{"began 0 200,100", "moved 0 220,120", "ended 0 240,140"}));
}

TEST_F(InputMapTest, ResizedWindowStillCoversTheWholeFrame) {
    // The axes scale separately: 1000 * 768 / 1000 = 768 across and 500 * 1024 / 500 = 1024 down.
    // The window's far corner therefore maps to the frame size itself.
    map.setSizes(1000, 500, 768, 1024);  // stretched landscape: exact fit, no borders
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 1000, 500));
    feed(mouseButton(SDL_MOUSEBUTTONUP, 500, 250));
    EXPECT_EQ(rec.log, (std::vector<std::string>{"began 0 768,1024", "ended 0 384,512"}));
}

TEST_F(InputMapTest, FingerTapIsDeliveredOnce) {
    // What SDL sends for one tap on a touch screen when it also makes a mouse of it.
    feed(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    // This and the next two events are the mouse's copy of the finger's tap; let through, they
    // would be a second tap with id 0.
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 192, 128, SDL_TOUCH_MOUSEID));
    feed(mouseMove(192, 130, SDL_TOUCH_MOUSEID));
    feed(mouseButton(SDL_MOUSEBUTTONUP, 192, 130, SDL_TOUCH_MOUSEID));
    feed(finger(SDL_FINGERUP, 7, 0.5f, 0.25f));
    // And a mouse that SDL dressed as a finger.
    feed(finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
    feed(finger(SDL_FINGERUP, 1, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
    ASSERT_EQ(rec.log.size(), 2u);
    // SDL's finger id 7 becomes touch id 1, at 0.5 * 768 = 384 and 0.25 * 1024 = 256.
    EXPECT_EQ(rec.log[0], "began 1 384,256");
    EXPECT_EQ(rec.log[1], "ended 1 384,256");
}

// Ids are given out in the order the fingers go down, starting at 1, whatever SDL calls them.
// Finger 100 gets 1 at first and 3 when it returns, although 1 is free by then, so an old touch
// cannot be confused with a new one.
TEST_F(InputMapTest, EachFingerHasItsOwnTouch) {
    feed(finger(SDL_FINGERDOWN, 100, 0.0f, 0.0f));
    feed(finger(SDL_FINGERDOWN, 200, 1.0f, 1.0f));
    feed(finger(SDL_FINGERMOTION, 200, 0.5f, 0.5f));
    feed(finger(SDL_FINGERUP, 100, 0.0f, 0.0f));
    feed(finger(SDL_FINGERDOWN, 100, 0.25f, 0.25f));  // the same finger again: a new touch
    feed(finger(SDL_FINGERMOTION, 999, 0.5f, 0.5f));  // never went down
    EXPECT_EQ(rec.log, (std::vector<std::string>{"began 1 0,0", "began 2 768,1024", "moved 2 384,512", "ended 1 0,0",
                                                 "began 3 192,256"}));
}

// A second down without a lift first cancels touch 1 at its last position, then begins touch 2.
// Otherwise a listener holding touch 1 would never hear that it was over.
TEST_F(InputMapTest, LostLiftIsCancelledBeforeTheFingerComesBack) {
    feed(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    feed(finger(SDL_FINGERDOWN, 5, 0.25f, 0.25f));
    EXPECT_EQ(rec.log, (std::vector<std::string>{"began 1 384,512", "cancelled 1 384,512", "began 2 192,256"}));
}

TEST_F(InputMapTest, TapOnAnAdNeverReachesTheGame) {
    std::vector<engine::Vec2> asked;
    // The filter gets frame pixels and is asked only as a touch begins; its answer holds until the
    // lift. Mouse y 10 becomes 20 and finger y 0.01 becomes 10.24, both under 100, so both touches
    // belong to the ad however far they are dragged.
    map.setTapFilter([&](engine::Vec2 p) {
        asked.push_back(p);
        return p.y < 100;  // a banner strip along the top
    });
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 10));  // frame y 20: on the banner
    feed(mouseMove(100, 300));                       // dragged off it: still the ad's touch
    feed(mouseButton(SDL_MOUSEBUTTONUP, 100, 300));
    feed(finger(SDL_FINGERDOWN, 1, 0.5f, 0.01f));
    feed(finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f));
    feed(finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
    // The message is built only when the check fails, and then the log has a first entry, so
    // front() is not called on an empty vector.
    EXPECT_TRUE(rec.log.empty()) << rec.log.front();
    EXPECT_EQ(asked.size(), 2u) << "asked once per touch, when it begins";
    // The ad's hold on the mouse ended with the lift: this press, at frame y 600, is asked about
    // anew and goes to the game.
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 300));
    EXPECT_EQ(rec.log, (std::vector<std::string>{"began 0 200,600"}));
}

TEST_F(InputMapTest, LosingTheWindowCancelsEveryTouch) {
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    feed(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    // Each cancel carries the touch's last known frame position, so the mouse at 10,10 is
    // cancelled at 20,20. The touches are forgotten at the same time, which is why the late lifts
    // below produce nothing.
    map.cancelAll(rec);
    EXPECT_EQ(map.activeTouches(), 0u);
    feed(mouseButton(SDL_MOUSEBUTTONUP, 10, 10));  // the lift that comes after: nothing to end
    feed(finger(SDL_FINGERUP, 3, 0.5f, 0.5f));
    EXPECT_EQ(rec.log, (std::vector<std::string>{"began 0 20,20", "began 1 384,512", "cancelled 0 20,20",
                                                 "cancelled 1 384,512"}));
}

// As on the phone only the back key reaches the game; with --all-keys every key does.
TEST_F(InputMapTest, KeysAndTheBackKey) {
    struct {
        SDL_Keycode key;
        int code;
        // Whether the key is delivered while all-keys is off. The back keys keep the engine's back
        // code in both modes; the others arrive under SDL's own keycode.
        bool withoutAllKeys;
    } const cases[] = {{SDLK_ESCAPE, engine::kKeyBack, true}, {SDLK_BACKSPACE, engine::kKeyBack, true},
                       {SDLK_AC_BACK, engine::kKeyBack, true}, {SDLK_a, 'a', false}, {SDLK_SPACE, ' ', false},
                       {SDLK_LEFT, static_cast<int>(SDLK_LEFT), false}};
    for (bool allKeys : {false, true}) {
        map.setAllKeys(allKeys);
        for (const auto& c : cases) {
            rec.log.clear();
            feed(key(SDL_KEYDOWN, c.key));
            feed(key(SDL_KEYDOWN, c.key, true));  // auto-repeat of a held key is not another press
            feed(key(SDL_KEYUP, c.key));
            // Two key-down events go in, but just one press is expected, because the second is
            // marked as a repeat.
            const std::vector<std::string> delivered{"press " + std::to_string(c.code), "release " + std::to_string(c.code)};
            EXPECT_EQ(rec.log, allKeys || c.withoutAllKeys ? delivered : std::vector<std::string>{})
                << SDL_GetKeyName(c.key) << (allKeys ? " with all keys" : "");
        }
    }
}

// The times pin down the hold: 1.9 s, from 1.0 to 2.9, is too short, and 2.0 s, from 20.0 to 22.0,
// is enough. The press comes from update() while the key is still down, so update() must keep
// being called for it to happen.
TEST_F(InputMapTest, KioskLetsOnlyALongEscapeThrough) {
    map.setKiosk(true);
    for (SDL_Keycode k : {SDLK_a, SDLK_BACKSPACE, SDLK_RETURN, SDLK_F1}) {
        feed(key(SDL_KEYDOWN, k), 0.0);
        feed(key(SDL_KEYUP, k), 0.1);
    }
    feed(key(SDL_KEYDOWN, SDLK_ESCAPE), 1.0);  // a short press: nothing
    map.update(2.9, rec);
    feed(key(SDL_KEYUP, SDLK_ESCAPE), 2.9);
    // The release must have dropped the hold, or this late update would count nine seconds and
    // fire.
    map.update(10.0, rec);
    EXPECT_TRUE(rec.log.empty()) << rec.log.front();

    feed(key(SDL_KEYDOWN, SDLK_ESCAPE), 20.0);
    map.update(21.5, rec);
    EXPECT_TRUE(rec.log.empty());
    // If this repeat restarted the count, the hold would run to 23.6 and neither update below
    // would fire.
    feed(key(SDL_KEYDOWN, SDLK_ESCAPE, true), 21.6);  // repeats do not restart the hold
    map.update(22.0, rec);
    map.update(23.0, rec);  // fires once
    EXPECT_EQ(rec.log, (std::vector<std::string>{"press 6"}));
    // The release is delivered because the press was; after the short hold above, both were
    // withheld.
    feed(key(SDL_KEYUP, SDLK_ESCAPE), 23.5);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"press 6", "release 6"}));
}

// Through the engine's own dispatch: a one-touch listener keeps its first finger while a second
// finger comes and goes, because the second finger is a different touch.
TEST(InputMapEngine, SecondFingerDoesNotDisturbTheClaimedTouch) {
    // The director is shared by the whole process, so it is reset before and after the test.
    engine::resetDirector();
    engine::director().setFrameSize({768, 1024});
    auto scene = engine::Scene::create();
    engine::Node* node = scene->addChild(engine::Node::create());
    engine::director().runWithScene(std::move(scene));
    engine::director().advance(1.0 / 60);

    std::vector<std::string> seen;
    engine::TouchListener l;
    // Returning true claims the touch, and from then on this listener hears of touch 1 only.
    l.onBegan = [&](engine::Touch& t) {
        seen.push_back("began " + std::to_string(t.id));
        return true;
    };
    l.onMoved = [&](engine::Touch& t) {
        // The frame measures y from the top and the engine from the bottom: the finger at 0.75 is
        // at 768 of 1024, so the location is 1024 - 768 = 256.
        seen.push_back("moved " + std::to_string(t.id) + " y" + std::to_string(static_cast<int>(t.location.y)));
    };
    l.onEnded = [&](engine::Touch& t) { seen.push_back("ended " + std::to_string(t.id)); };
    engine::director().eventDispatcher().addTouchListener(node, l);

    // Passes touches straight to the engine's dispatcher. The reference is taken when the sink is
    // built, so that must come after the first resetDirector, and the sink may not be used after
    // the last one.
    struct Engine : host::InputSink {
        engine::EventDispatcher& d = engine::director().eventDispatcher();
        void touchBegan(int id, engine::Vec2 v) override { d.touchBegan(id, v); }
        void touchMoved(int id, engine::Vec2 v) override { d.touchMoved(id, v); }
        void touchEnded(int id, engine::Vec2 v) override { d.touchEnded(id, v); }
        void touchCancelled(int id, engine::Vec2 v) override { d.touchCancelled(id, v); }
        void keyPressed(int) override {}
        void keyReleased(int) override {}
    } sink;
    host::InputMap map;
    map.setSizes(768, 1024, 768, 1024);
    map.handle(finger(SDL_FINGERDOWN, 10, 0.5f, 0.5f), 0, sink);
    // Finger 11 becomes touch 2. Were it given the id of the claimed touch, its move and lift
    // would reach the listener and end the first finger's touch early.
    map.handle(finger(SDL_FINGERDOWN, 11, 0.2f, 0.2f), 0, sink);
    map.handle(finger(SDL_FINGERMOTION, 11, 0.2f, 0.3f), 0, sink);
    map.handle(finger(SDL_FINGERUP, 11, 0.2f, 0.3f), 0, sink);
    map.handle(finger(SDL_FINGERMOTION, 10, 0.5f, 0.75f), 0, sink);
    map.handle(finger(SDL_FINGERUP, 10, 0.5f, 0.75f), 0, sink);
    EXPECT_EQ(seen, (std::vector<std::string>{"began 1", "moved 1 y256", "ended 1"}));
    // The listener's callbacks refer to seen, so the director is reset while that vector still
    // exists.
    engine::resetDirector();
}

}  // namespace
