// Mouse, finger and key events to engine touches and keys; the kiosk mode's key filter.
#include "platform/sdl/input_map.h"

#include <algorithm>

#include "engine/input/events.h"

namespace host {

void InputMap::setSizes(int windowW, int windowH, int frameW, int frameH) {
    windowW_ = std::max(windowW, 1);
    windowH_ = std::max(windowH, 1);
    frameW_ = std::max(frameW, 1);
    frameH_ = std::max(frameH, 1);
}

engine::Vec2 InputMap::fromWindow(int x, int y) const {
    return {static_cast<float>(x) * frameW_ / windowW_, static_cast<float>(y) * frameH_ / windowH_};
}

engine::Vec2 InputMap::fromFinger(float x, float y) const {
    return {std::clamp(x, 0.0f, 1.0f) * frameW_, std::clamp(y, 0.0f, 1.0f) * frameH_};
}

int InputMap::keyCode(SDL_Keycode k) {
    if (k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK) return engine::kKeyBack;
    return static_cast<int>(k);
}

bool InputMap::handle(const SDL_Event& e, double now, InputSink& sink) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return true;  // the finger already came as a touch
        if (e.button.button != SDL_BUTTON_LEFT || mouseDown_) return true;
        mouseDown_ = true;
        mouseLast_ = fromWindow(e.button.x, e.button.y);
        mouseForGame_ = !(tapFilter_ && tapFilter_(mouseLast_));
        if (mouseForGame_) sink.touchBegan(kMouseTouch, mouseLast_);
        return true;
    }
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
        if (!mouseDown_) return true;  // hovering is not touching
        mouseLast_ = fromWindow(e.motion.x, e.motion.y);
        if (mouseForGame_) sink.touchMoved(kMouseTouch, mouseLast_);
        return true;
    }
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return true;
        if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_) return true;
        mouseDown_ = false;
        mouseLast_ = fromWindow(e.button.x, e.button.y);
        if (mouseForGame_) sink.touchEnded(kMouseTouch, mouseLast_);
        return true;
    }
    case SDL_FINGERDOWN: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // a mouse dressed as a finger
        const auto key = std::make_pair(e.tfinger.touchId, e.tfinger.fingerId);
        const engine::Vec2 at = fromFinger(e.tfinger.x, e.tfinger.y);
        if (auto it = fingers_.find(key); it != fingers_.end()) {
            // A lost lift: end the old touch before the new one starts, so the game never holds it.
            if (it->second.forGame) sink.touchCancelled(it->second.id, it->second.last);
            fingers_.erase(it);
        }
        Finger f{nextTouchId_, !(tapFilter_ && tapFilter_(at)), at};
        nextTouchId_ = nextTouchId_ == 1'000'000'000 ? 1 : nextTouchId_ + 1;
        fingers_.emplace(key, f);
        if (f.forGame) sink.touchBegan(f.id, at);
        return true;
    }
    case SDL_FINGERMOTION: {
        auto it = fingers_.find({e.tfinger.touchId, e.tfinger.fingerId});
        if (it == fingers_.end()) return true;
        it->second.last = fromFinger(e.tfinger.x, e.tfinger.y);
        if (it->second.forGame) sink.touchMoved(it->second.id, it->second.last);
        return true;
    }
    case SDL_FINGERUP: {
        auto it = fingers_.find({e.tfinger.touchId, e.tfinger.fingerId});
        if (it == fingers_.end()) return true;
        const Finger f = it->second;
        fingers_.erase(it);
        if (f.forGame) sink.touchEnded(f.id, fromFinger(e.tfinger.x, e.tfinger.y));
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        key(e.key, now, sink);
        return true;
    default:
        return false;
    }
}

void InputMap::key(const SDL_KeyboardEvent& k, double now, InputSink& sink) {
    const bool down = k.type == SDL_KEYDOWN;
    if (k.repeat) return;  // a held key is one press, not a stream of them
    if (!kiosk_) {
        const int code = keyCode(k.keysym.sym);
        // A phone has only its back key here: other keys are no keys of the game (a toddler at the
        // keyboard must not end it), unless every key was asked for.
        if (code != engine::kKeyBack && !allKeys_) return;
        if (down)
            sink.keyPressed(code);
        else
            sink.keyReleased(code);
        return;
    }
    if (k.keysym.sym != SDLK_ESCAPE) return;  // swallowed: a toddler's mashing reaches nothing
    if (down) {
        escapeHeld_ = true;
        escapeFired_ = false;
        escapeSince_ = now;
        return;
    }
    if (escapeFired_) sink.keyReleased(engine::kKeyBack);
    escapeHeld_ = escapeFired_ = false;
}

void InputMap::update(double now, InputSink& sink) {
    if (kiosk_ && escapeHeld_ && !escapeFired_ && now - escapeSince_ >= kKioskHold) {
        escapeFired_ = true;
        sink.keyPressed(engine::kKeyBack);
    }
}

void InputMap::cancelAll(InputSink& sink) {
    if (mouseDown_ && mouseForGame_) sink.touchCancelled(kMouseTouch, mouseLast_);
    mouseDown_ = false;
    for (const auto& [key, f] : fingers_)
        if (f.forGame) sink.touchCancelled(f.id, f.last);
    fingers_.clear();
    // A kiosk Escape whose release is lost with the focus must not fire later.
    escapeHeld_ = escapeFired_ = false;
}

}  // namespace host
