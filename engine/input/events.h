// The one shared event dispatch: touches and keys from the host reach listeners bound to nodes.
// It can be switched off (the game's input gate): while off, every event is dropped; a touch claimed
// before stays claimed, a touch that began while off is never claimed.
// Touch listeners are asked in scene-graph priority (what is drawn on top first, the global drawing
// order included); began returns whether the listener claims the touch; a swallowing listener that
// claims hides the touch from the listeners below. A one-touch listener holds at most one claimed
// touch: a touch that begins while it holds one is not delivered to it (nor, if it swallows and
// the touch falls on it, to anything below).
// Only listeners of the top scene receive events, and none during a scene transition.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/geometry.h"

namespace engine {

class Node;

constexpr int kKeyBack = 6;

struct Touch {
    int id = 0;
    Vec2 location;       // world (design) coordinates, origin bottom-left
    Vec2 previous;       // world coordinates of the previous event of this touch
    Vec2 start;          // world coordinates where it began
    Vec2 locationInView; // frame pixels, origin top-left
};

class TouchListener {
public:
    std::function<bool(Touch&)> onBegan;
    std::function<void(Touch&)> onMoved;
    std::function<void(Touch&)> onEnded;
    std::function<void(Touch&)> onCancelled;
    // Whether a touch falls on what this listener covers. A swallowing listener that already holds
    // a touch is not asked again, but a new touch on it is still held back from what lies below.
    std::function<bool(const Touch&)> covers;
    bool swallow = false;
    bool enabled = true;
    Node* node = nullptr;
    int claimed = -1;   // id of the touch it holds, -1 none
    bool dead = false;
};

class KeyListener {
public:
    std::function<void(int)> onPressed;
    std::function<void(int)> onReleased;
    bool enabled = true;
    Node* node = nullptr;
    bool dead = false;
};

class EventDispatcher {
public:
    TouchListener* addTouchListener(Node* node, TouchListener l);
    KeyListener* addKeyListener(Node* node, KeyListener l);
    void remove(TouchListener* l);
    void remove(KeyListener* l);
    void removeListenersFor(Node* node);   // the node's own listeners (not its children's)

    // The input gate. Every change is reported to the trace.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }

    // Host feed: view coordinates (frame pixels, origin top-left).
    void touchBegan(int id, Vec2 view);
    void touchMoved(int id, Vec2 view);
    void touchEnded(int id, Vec2 view);
    void touchCancelled(int id, Vec2 view);
    void keyPressed(int code);
    void keyReleased(int code);

    size_t listenerCount() const;
    const std::vector<std::unique_ptr<TouchListener>>& touchListeners() const { return touch_; }
    void clear();
    // The last touch point in world coordinates (for the debug overlay).
    Vec2 lastTouch() const { return lastTouch_; }

private:
    bool deliverable(const Node* node) const;
    // Touch listeners in priority order; with `holding` >= 0 only those that hold that touch.
    std::vector<TouchListener*> ordered(int holding = -1);
    void endTouch(int id, Vec2 view, bool cancelled);
    void purge();
    struct Active {
        int id;
        Touch touch;
    };
    Active* active(int id);
    std::vector<std::unique_ptr<TouchListener>> touch_;
    std::vector<std::unique_ptr<KeyListener>> keys_;
    std::vector<Active> touches_;
    bool enabled_ = true;
    int dispatching_ = 0;
    Vec2 lastTouch_;
};

}  // namespace engine
