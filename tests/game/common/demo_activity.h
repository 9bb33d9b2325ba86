// A small activity and popup built on the scene skeleton, for tests only: a toy that slides (so a
// pause shows whether actions stand still and resume where they were), a hint layer, a settings
// panel, and a popup that reports done when tapped. Its input gate (3 s) is later than the panel's.
#pragma once

#include <memory>
#include <vector>

#include "engine/action/action.h"
#include "engine/scene/sprite.h"
#include "game/app/state.h"
#include "game/common/activity_scene.h"
#include "game/common/hit_test.h"

class Demo_Popup : public ActivityScene {
public:
    Demo_Popup() : ActivityScene({.name = "Demo_Popup", .gate = ActivitySetup::Gate::TouchEnable, .gateDelay = 0.5}) {}
    static std::unique_ptr<engine::Scene> createScene() { return engine::makeScene<Demo_Popup>("Demo_Popup"); }
    const char* className() const override { return "Demo_Popup"; }

    engine::Sprite* done = nullptr;   // tapping it finishes the popup's task

protected:
    bool Build() override {
        done = addChild(engine::Sprite::create("ZUB_btn_yes.png"), 1);
        done->setPosition(POSX * 384, POSY * 512);
        hint = Add_Hand(5);
        panel = Add_Panel(10);
        return true;
    }
    void Touch_Down(engine::Vec2 p, engine::Touch&) override {
        if (Object_Touch(this, done, p)) {
            Tap_Sound();
            Popup_Done(true);
        }
    }
    Hand_Indication* hint = nullptr;
    ZUB_Setting_Panal* panel = nullptr;
};

class Demo_View : public ActivityScene {
public:
    static constexpr double kOwnGate = 3.0;
    Demo_View() : ActivityScene({.name = "Demo_View", .gate = ActivitySetup::Gate::TouchEnable, .gateDelay = kOwnGate}) {}
    static std::unique_ptr<engine::Scene> createScene() { return engine::makeScene<Demo_View>("Demo_View"); }
    const char* className() const override { return "Demo_View"; }

    void Open_Popup() {
        Push_Popup(Demo_Popup::createScene(), engine::Transition::slideInRight(0.5), [this](bool done) {
            ++returns;
            lastResult = done;
            if (done) {
                hint->Particle(toy->position(), 0, false);
                panel->Level_Complatestn();
            }
        });
    }

    engine::Sprite* toy = nullptr;
    Hand_Indication* hint = nullptr;
    ZUB_Setting_Panal* panel = nullptr;
    std::vector<engine::Vec2> downs, moves, ups;
    int returns = 0;
    bool lastResult = false;

protected:
    bool Build() override {
        addChild(engine::Sprite::create("Common_Tranferent.png"), -1)->setPosition(POSX * 384, POSY * 512);
        toy = addChild(engine::Sprite::create("Hand_Indication.png"), 1);
        toy->setPosition(POSX * 100, POSY * 500);
        toy->runAction(engine::act::moveBy(2.0, {100, 0}));
        hint = Add_Hand(5);
        panel = Add_Panel(10);
        return true;
    }
    void Touch_Down(engine::Vec2 p, engine::Touch&) override { downs.push_back(p); }
    void Touch_Move(engine::Vec2 p, engine::Touch&) override { moves.push_back(p); }
    void Touch_Up(engine::Vec2 p, engine::Touch&) override { ups.push_back(p); }
};

// The demo's layer in the running scene (its first child), or null.
template <class L>
L* runningLayer() {
    engine::Scene* s = engine::director().runningScene();
    if (!s || s->children().empty()) return nullptr;
    return dynamic_cast<L*>(s->children().front().get());
}
