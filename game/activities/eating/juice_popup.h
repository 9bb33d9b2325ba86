// Juice_Popup, pushed by the meal for the milk: the child takes the bottle's cap off, pours milk
// powder and then the liquid from a packet in, puts the cap back on and shakes the bottle twice;
// then View_Done_Check is set and the popup pops itself. The step lives in the background's tag.
#pragma once

#include <memory>

#include "engine/scene/effects.h"
#include "engine/scene/sprite.h"
#include "game/activities/eating/kitchen_data.h"
#include "game/common/activity_scene.h"
#include "game/common/stage_machine.h"

class Juice_Popup : public ActivityScene {
public:
    // The panel's gate (1 s) is the only one; a key listener opens the exit popup.
    Juice_Popup() : ActivityScene({.name = "Juice_Popup", .keys = ActivitySetup::Keys::Listener,
                                   .gate = ActivitySetup::Gate::Panel}) {}
    static std::unique_ptr<engine::Scene> createScene();
    const char* className() const override { return "Juice_Popup"; }

    void Start_Effect();
    // Waits `delay`, plays "Popup_close.mp3", then pulses `sprite` `count` times (it grows in from 0).
    void Scale_Action(float delay, int count, engine::Sprite* sprite);
    void View_Done();

    // ---- read by tests ----
    int step() const { return step_.stage(); }
    int shakes() const { return shakeCount_; }
    bool isDragging() const { return dragging_; }

protected:
    bool Build() override;
    void Touch_Down(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Move(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Up(engine::Vec2 p, engine::Touch& t) override;
    void Tap_Sound() override;

private:
    bool Busy() const;
    // touch down, in the order they are tried
    bool Take_Cap_Off();
    bool Take_Tool(engine::Sprite* tool, const char* usePicture);
    bool Put_Cap_On();
    bool Shake();
    // touch move
    void Pour_Powder();
    void Pour_Liquid();

    void setStep(int s) { step_.set(s); }
    void Tool_Hint(const engine::Sprite* tool);
    void Tap_Hint(engine::Vec2 raw);
    void Sparkle_At_Bottle(float delay = 0);

    // The step, kept in the background's tag as well (where the design keeps it).
    kit::StageMachine step_{"Juice_Popup", kitchen::juice::Cap_On};
    engine::Sprite* background_ = nullptr;
    engine::Sprite* frame_ = nullptr;
    engine::Sprite* bottle_ = nullptr;
    engine::Sprite* shadow_ = nullptr;
    engine::Sprite* powderLevel_ = nullptr;
    engine::ProgressTimer* milkLevel_ = nullptr;
    engine::ParticleSystem* powderStream_ = nullptr;
    engine::ParticleSystem* liquidStream_ = nullptr;
    engine::Sprite* front_ = nullptr;
    engine::Sprite* cap_ = nullptr;
    engine::Sprite* powderTool_ = nullptr;
    engine::Sprite* packet_ = nullptr;
    engine::Sprite* holder_ = nullptr;

    int shakeCount_ = 0;
    bool dragging_ = false;
    unsigned int powderSoundId_ = 0;
    engine::Vec2 touch_;
};
