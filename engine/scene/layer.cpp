// Layers (with their own keyboard and touch handling) and scenes.
#include "engine/scene/layer.h"

#include <atomic>

#include "engine/director/director.h"

namespace engine {

// Makes layers and scenes window-sized nodes placed by their lower-left corner, with a centred
// anchor for scale and rotation to pivot on. A layer's two switches each add or remove one
// listener, whose callbacks forward to the virtual handlers.
Layer::Layer() {
    setIgnoreAnchorForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(director().winSize());
}

Layer::~Layer() = default;  // listeners go with the node

void Layer::setKeyboardEnabled(bool on) {
    auto& ev = director().eventDispatcher();
    // The stored pointer doubles as the on/off state, so repeating a call neither adds a second
    // listener nor removes one twice.
    if (on && !keyListener_) {
        KeyListener l;
        l.onPressed = [this](int code) { onKeyPressed(code); };
        l.onReleased = [this](int code) { onKeyReleased(code); };
        keyListener_ = ev.addKeyListener(this, std::move(l));
    } else if (!on && keyListener_) {
        ev.remove(keyListener_);
        keyListener_ = nullptr;
    }
}

void Layer::setTouchEnabled(bool on) {
    auto& ev = director().eventDispatcher();
    if (on && !touchListener_) {
        TouchListener l;
        l.onBegan = [this](Touch& t) { return onTouchBegan(t); };
        l.onMoved = [this](Touch& t) { onTouchMoved(t); };
        l.onEnded = [this](Touch& t) { onTouchEnded(t); };
        // A cancelled touch takes the same path as a lifted one.
        l.onCancelled = [this](Touch& t) { onTouchEnded(t); };
        touchListener_ = ev.addTouchListener(this, std::move(l));
    } else if (!on && touchListener_) {
        ev.remove(touchListener_);
        touchListener_ = nullptr;
    }
}

Scene::Scene() {
    static std::atomic<uint64_t> made{0};
    serial_ = ++made;
    setIgnoreAnchorForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(director().winSize());
}

}  // namespace engine
