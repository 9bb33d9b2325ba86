// Apple_Popup, pushed by the meal for the apple: the child cuts an apple with three knife strokes,
// drags the two pieces of the first half onto a plate, cuts the second half with one more stroke and
// drags its two pieces too; then View_Done_Check is set and the popup pops itself. The knife's tag
// counts the cuts and its opacity is the phase (cutting, pieces ready, next half arriving).
#pragma once

#include <memory>

#include "engine/scene/sprite.h"
#include "game/activities/eating/kitchen_data.h"
#include "game/common/activity_scene.h"
#include "game/common/stage_machine.h"

class Apple_Popup : public ActivityScene {
public:
    // The panel's gate (1 s) is the only one; a key listener opens the exit popup.
    Apple_Popup() : ActivityScene({.name = "Apple_Popup", .keys = ActivitySetup::Keys::Listener,
                                   .gate = ActivitySetup::Gate::Panel}) {}
    static std::unique_ptr<engine::Scene> createScene();
    const char* className() const override { return "Apple_Popup"; }

    void Start_Effect();
    void Apple_One_Slice_Action();
    void Plate_Enter();
    void Plate_Exit();
    void Tool_Indication(int kind);   // 5: the hand slides from a piece to the plate
    void View_Complete();

    // ---- read by tests ----
    int slicesOnPlate() const { return slicesOnPlate_; }
    int knifePhase() const { return knife_->opacity(); }
    int cutTag() const { return cuts_.stage(); }
    bool isDragging() const { return dragging_; }

protected:
    bool Build() override;
    void Touch_Down(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Move(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Up(engine::Vec2 p, engine::Touch& t) override;
    void Tap_Sound() override;

private:
    // touch down
    void Take_Knife();
    void Take_Piece();
    // touch move
    void Cut(int tag);
    void Parts_React(int tag);
    void Stroke_End(int tag);
    void Drop_On_Plate();
    // touch up and the end of a stroke: what was dragged goes back
    void Put_Back();
    void Knife_Back();
    void Knife_Hint();

    engine::Rect Pick_Area(int part) const;
    engine::Sprite* part(int n) const { return parts_[n]; }

    engine::Sprite* background_ = nullptr;
    engine::Sprite* frame_ = nullptr;
    engine::Sprite* board_ = nullptr;
    engine::Sprite* parts_[9] = {};   // apple parts 2..6 by number (7 and 8 are pictures of 3 and 4)
    // The cuts made (-1 before the first), kept in the knife's tag as well (where the design
    // keeps them); the knife's opacity is the board's phase.
    kit::StageMachine cuts_{"Apple_Popup", -1};
    engine::Sprite* knife_ = nullptr;
    engine::Sprite* cutLine_ = nullptr;
    engine::Sprite* holder_ = nullptr;
    engine::Sprite* plate_ = nullptr;
    engine::Sprite* plateSlices_[kitchen::apple::kSliceCount] = {};

    bool dragging_ = false;
    int slicesOnPlate_ = 0;
    int pickedPart_ = 0;   // 5 or 6: the piece last taken
    engine::Vec2 touch_;
};
