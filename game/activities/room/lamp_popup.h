// Lamp_Popup: the room's broken lamp. Shown whole, it falls into four pieces that fly to the
// corners of the board; the child drags each piece back into the lamp. With all four in place the
// pieces jump three times, View_Done_Check is set and the popup pops itself.
#pragma once

#include <memory>

#include "engine/scene/sprite.h"
#include "game/activities/room/room_popups_data.h"
#include "game/common/activity_scene.h"

class Lamp_Popup : public ActivityScene {
public:
    // The settings panel's gate (1 s) opens input; the pieces take touches only once the drop
    // probe is armed (2.6 s after set-up).
    Lamp_Popup()
        : ActivityScene({.name = "Lamp_Popup", .keys = ActivitySetup::Keys::Listener,
                         .gate = ActivitySetup::Gate::Panel}) {}
    static std::unique_ptr<engine::Scene> createScene();
    const char* className() const override { return "Lamp_Popup"; }

    void Enter_Effect();
    // Wait `delay`, then `count` times: (a click when `sound`) grow to scale + 0.1 and settle back
    // to `scale`, each half `duration` s, eased in.
    void Scale_Action(float delay, int count, engine::Node* node, float duration, bool sound, float scale);
    void View_Done();

    // ---- read by tests ----
    bool isDragging() const { return dragging_; }
    int selectedPiece() const { return selected_; }
    int placedCount() const { return placedCount_; }
    int logCounter() const { return logCounter_; }
    bool isDone() const { return done_; }
    engine::Sprite* placedPiece(int i) const { return placed_[i]; }   // 1..4
    engine::Sprite* loosePiece(int i) const { return loose_[i]; }     // 1..4
    engine::Sprite* dropProbe() const { return probe_; }
    engine::Sprite* outline() const { return outline_; }

protected:
    bool Build() override;
    void Touch_Down(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Move(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Up(engine::Vec2 p, engine::Touch& t) override;

private:
    void Take_Piece(int i);
    void Put_In_Place();
    void Fly_Back();

    engine::Sprite* background_ = nullptr;
    engine::Sprite* board_ = nullptr;
    engine::Sprite* outline_ = nullptr;
    engine::Sprite* placed_[lamp::kPieceCount + 1] = {};
    engine::Sprite* loose_[lamp::kPieceCount + 1] = {};
    engine::Sprite* probe_ = nullptr;

    int logCounter_ = 1;
    int selected_ = 1;
    bool dragging_ = false;
    int placedCount_ = 0;
    bool done_ = false;
    engine::Vec2 touch_;
};
