// Turns the desktop's mouse, finger and keyboard events into the engine's touch and key feed.
// The mouse is one touch (id 0); every finger gets its own fresh touch id, so that a second finger
// never disturbs a touch the game has claimed. Touches synthesised by SDL from fingers (and mice
// synthesised from touches) are dropped, so one tap is never delivered twice. Only the back key
// reaches the game unless all keys are asked for; in kiosk mode every key is swallowed except
// Escape held for two seconds, which becomes the back key.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <utility>

#include "engine/base/geometry.h"

namespace host {

// Where the events go: the engine's event dispatch in the host, a recorder in tests.
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void touchBegan(int id, engine::Vec2 view) = 0;
    virtual void touchMoved(int id, engine::Vec2 view) = 0;
    virtual void touchEnded(int id, engine::Vec2 view) = 0;
    virtual void touchCancelled(int id, engine::Vec2 view) = 0;
    virtual void keyPressed(int code) = 0;
    virtual void keyReleased(int code) = 0;
};

class InputMap {
public:
    static constexpr int kMouseTouch = 0;
    static constexpr double kKioskHold = 2.0;  // seconds Escape must be held in kiosk mode

    void setKiosk(bool on) { kiosk_ = on; }
    // Off (the default): only the back key (Escape, Backspace, the Android back button) reaches
    // the game, as on the phone; on: every key, as its SDL key code.
    void setAllKeys(bool on) { allKeys_ = on; }
    // Mouse positions are in window coordinates; the frame is stretched over the whole window.
    void setSizes(int windowW, int windowH, int frameW, int frameH);
    // Asked when a touch begins, with frame pixels: true takes the whole touch away from the game
    // (an ad overlay under the finger).
    void setTapFilter(std::function<bool(engine::Vec2)> f) { tapFilter_ = std::move(f); }

    // One SDL event at real time `now` (seconds). Returns true when it was an input event.
    bool handle(const SDL_Event& e, double now, InputSink& sink);
    // Real time passing: fires the kiosk back key once Escape has been held long enough.
    void update(double now, InputSink& sink);
    // The window lost the pointer or the focus: every touch in progress is cancelled.
    void cancelAll(InputSink& sink);

    // The engine code of a key: the back key for Escape, Backspace and the Android back button.
    static int keyCode(SDL_Keycode k);

    size_t activeTouches() const { return fingers_.size() + (mouseDown_ ? 1 : 0); }

private:
    engine::Vec2 fromWindow(int x, int y) const;
    engine::Vec2 fromFinger(float x, float y) const;
    void key(const SDL_KeyboardEvent& k, double now, InputSink& sink);

    struct Finger {
        int id;
        bool forGame;
        engine::Vec2 last;
    };
    int windowW_ = 768, windowH_ = 1024, frameW_ = 768, frameH_ = 1024;
    bool kiosk_ = false;
    bool allKeys_ = false;
    std::function<bool(engine::Vec2)> tapFilter_;
    bool mouseDown_ = false, mouseForGame_ = false;
    engine::Vec2 mouseLast_;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, Finger> fingers_;  // by device and finger
    int nextTouchId_ = 1;
    bool escapeHeld_ = false, escapeFired_ = false;
    double escapeSince_ = 0;
};

}  // namespace host
