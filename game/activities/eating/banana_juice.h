// Banana_Juice, pushed by the meal for the banana milk: the child cuts a banana in three strokes,
// puts the pieces on a plate, opens the blender, tips the plate into it, pours milk powder and the
// liquid from a packet in, closes it, switches it on and off, opens the milk bottle, opens the
// blender again, pours the jug into the bottle, closes the blender and closes the bottle; then
// View_Done_Check is set and the popup pops itself. The step lives in the background's tag, the
// board's phase in the knife's opacity, and whether the jug was emptied in the slicing board's.
#pragma once

#include <memory>

#include "engine/scene/effects.h"
#include "engine/scene/sprite.h"
#include "game/activities/eating/kitchen_data.h"
#include "game/common/activity_scene.h"
#include "game/common/stage_machine.h"

class Banana_Juice : public ActivityScene {
public:
    // The panel's gate (1 s) is the only one; a key listener opens the exit popup.
    Banana_Juice() : ActivityScene({.name = "Banana_Juice", .keys = ActivitySetup::Keys::Listener,
                                    .gate = ActivitySetup::Gate::Panel}) {}
    static std::unique_ptr<engine::Scene> createScene();
    const char* className() const override { return "Banana_Juice"; }

    void Mixture_Create();
    void Milk_Bottle_Create();
    void Start_Effect();
    void Mixture_Enter();
    void Plate_Enter();
    void Plate_Exit();
    // Waits `delay`, plays "Popup_close.mp3", then pulses `sprite` `count` times (it grows in from 0).
    void Scale_Action(float delay, int count, engine::Sprite* sprite);
    void Liquid_Frame_Animaton(engine::Sprite* sprite);
    void Jug_Frame_Animaton(engine::Sprite* sprite);
    void View_Complete();

    // ---- read by tests ----
    int step() const { return step_.stage(); }
    int knifePhase() const { return knife_->opacity(); }
    int cutCount() const { return cutCount_; }
    bool jugEmptied() const { return board_->opacity() == kitchen::banana::kJugEmptied; }
    bool isDragging() const { return dragging_; }

protected:
    bool Build() override;
    void Touch_Down(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Move(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Up(engine::Vec2 p, engine::Touch& t) override;
    void Tap_Sound() override;

private:
    bool Busy() const;
    void Take(const char* picture);
    // touch down: the board, then the blender and its tools, then the bottle and the jug
    bool Take_Knife();
    bool Take_Cut_Pieces();
    void Blender_Touch();
    bool Open_Blender(int from, int to);
    bool Open_Blender_First();
    bool Take_Plate();
    bool Take_Tool(engine::Sprite* tool, const char* usePicture);
    bool Close_Blender();
    bool Switch_On();
    bool Switch_Off();
    void Bottle_Touch();
    bool Open_Bottle();
    bool Open_Blender_Again();
    bool Take_Jug();
    bool Close_Bottle();
    // touch move
    bool Cut();
    bool Pieces_On_Plate();
    bool Banana_Into_Blender();
    bool Pour_Powder();
    bool Pour_Liquid();
    bool Jug_Into_Bottle();
    void Stroke_End();
    // touch up
    void Put_Back();

    void setStep(int s) { step_.set(s); }
    engine::Vec2 In_Blender() const;      // the touch in the blender's space
    engine::Rect Lid_Area() const;        // blender space
    engine::Rect Blender_Mouth(float aboveMidRaw) const;
    void Open_Lid();
    void Knife_Hint();
    void Pieces_Hint();
    void Plate_Hint();
    void Tool_Hint(const engine::Sprite* tool);
    void Jug_Hint();
    void Tap_Hint(engine::Vec2 raw, float delay);
    void Sparkle();

    // The step, kept in the background's tag as well (where the design keeps it).
    kit::StageMachine step_{"Banana_Juice", kitchen::banana::Start};
    engine::Sprite* background_ = nullptr;
    engine::Sprite* frame_ = nullptr;
    engine::Sprite* board_ = nullptr;
    engine::Sprite* bananaParts_[5] = {};   // by part number 1..4
    engine::Sprite* knife_ = nullptr;
    engine::Sprite* cutLine_ = nullptr;
    engine::Sprite* holder_ = nullptr;
    engine::Sprite* plate_ = nullptr;
    engine::Sprite* platePieces_ = nullptr;
    engine::Sprite* cutPieces_ = nullptr;
    // the blender
    engine::Sprite* blender_ = nullptr;
    engine::Sprite* jugBody_ = nullptr;
    engine::Sprite* lid_ = nullptr;
    engine::Sprite* jugFront_ = nullptr;
    engine::Sprite* switch_ = nullptr;
    engine::Sprite* liquid_ = nullptr;
    engine::ParticleSystem* blenderPowderStream_ = nullptr;
    engine::ParticleSystem* blenderLiquidStream_ = nullptr;
    engine::Sprite* blenderPieces_ = nullptr;
    engine::Sprite* blenderPowder_ = nullptr;
    engine::ProgressTimer* blenderMilk_ = nullptr;
    // the bottle
    engine::Sprite* bottle_ = nullptr;
    engine::Sprite* bottleShadow_ = nullptr;
    engine::ProgressTimer* bottleMilk_ = nullptr;
    engine::ParticleSystem* pourStream_ = nullptr;
    engine::Sprite* bottleFront_ = nullptr;
    engine::Sprite* cap_ = nullptr;
    // the tools
    engine::Sprite* powderTool_ = nullptr;
    engine::Sprite* packet_ = nullptr;

    int cutCount_ = 0;
    bool dragging_ = false;
    unsigned int powderSoundId_ = 0;
    unsigned int blenderSoundId_ = 0;
    engine::Vec2 touch_;
};
