// Layers and scenes: full-window nodes whose position is their lower-left corner. A layer may
// switch on its own keyboard and touch handling (listeners on the shared event dispatch).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/node.h"

namespace engine {

struct Touch;
class TouchListener;
class KeyListener;

class Layer : public Node {
public:
    Layer();
    ~Layer() override;
    static std::unique_ptr<Layer> create() { return std::make_unique<Layer>(); }
    const char* className() const override { return "Layer"; }

    // Layer-level keyboard handling: key events reach onKeyPressed/onKeyReleased while on.
    void setKeyboardEnabled(bool on);
    bool isKeyboardEnabled() const { return keyListener_ != nullptr; }
    virtual void onKeyPressed(int keyCode) {}
    virtual void onKeyReleased(int keyCode) {}

    // Layer-level touch handling (one touch at a time, not swallowing).
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchListener_ != nullptr; }
    virtual bool onTouchBegan(Touch& t) { return true; }
    virtual void onTouchMoved(Touch& t) {}
    virtual void onTouchEnded(Touch& t) {}

private:
    KeyListener* keyListener_ = nullptr;
    TouchListener* touchListener_ = nullptr;
};

class Scene : public Node {
public:
    Scene();
    static std::unique_ptr<Scene> create() { return std::make_unique<Scene>(); }
    const char* className() const override { return "Scene"; }
    // What the trace calls this scene: the class of the screen layer it holds.
    const std::string& title() const { return title_; }
    void setTitle(std::string t) { title_ = std::move(t); }

    // A number no other scene made in this run has: tells a scene from a dead one whose memory
    // it took (what the renderer keeps for a scene is not handed to its successor).
    uint64_t serial() const { return serial_; }

    bool isOnStack() const { return onStack_; }
    bool isSuspended() const { return suspended_; }
    void setStackState(bool onStack, bool suspended) {
        onStack_ = onStack;
        suspended_ = suspended;
    }

private:
    std::string title_;
    uint64_t serial_ = 0;
    bool onStack_ = false;
    bool suspended_ = false;
};

// Wraps a new screen layer of class L in a new scene titled `title` (the screen's class name).
// L::init() returning false leaves the scene empty.
template <class L>
std::unique_ptr<Scene> makeScene(const char* title) {
    auto scene = Scene::create();
    scene->setTitle(title);
    auto layer = std::make_unique<L>();
    if (layer->init()) scene->addChild(std::move(layer));
    return scene;
}

}  // namespace engine
