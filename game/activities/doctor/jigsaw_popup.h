// Doctore_View_Jigsaw, the bone jigsaw the x-ray finds: pushed over the doctor with a 1 s fade,
// seven bone pieces pop up scattered over a board and the child drags each onto its place in the
// bone's outline. After the seventh the popup pops itself and the doctor goes on.
#pragma once

#include <memory>

#include "engine/scene/sprite.h"
#include "game/activities/doctor/doctor_data.h"
#include "game/common/activity_scene.h"

class Doctore_View_Jigsaw : public ActivityScene {
public:
    // The panel opens input after 1 s, before this popup's own Touch_Enable at 2 s.
    Doctore_View_Jigsaw()
        : ActivityScene({.name = "Doctore_View_Jigsaw", .keys = ActivitySetup::Keys::Layer,
                         .gate = ActivitySetup::Gate::TouchEnable, .gateDelay = doctor::jigsaw::kInputAfter}) {}
    static std::unique_ptr<engine::Scene> createScene();
    const char* className() const override { return "Doctore_View_Jigsaw"; }

    void Entry_BonePart();
    void Put_ProperPlace();
    void Pop_View();
    void Put_Sound();

    // ---- read by tests ----
    int pieceCount() const { return pieceCount_; }
    int currentPiece() const { return current_; }
    bool isDragging() const { return dragging_; }
    int placedCount() const { return outline_->tag(); }
    engine::Sprite* loosePiece(int n) const { return loose_[n]; }
    engine::Sprite* placedPiece(int n) const { return placed_[n]; }
    engine::Sprite* outline() const { return outline_; }

protected:
    bool Build() override;
    void Touch_Down(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Move(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Up(engine::Vec2 p, engine::Touch& t) override;

private:
    engine::Sprite* outline_ = nullptr;
    engine::Sprite* placed_[doctor::jigsaw::kPieces + 1] = {};
    engine::Sprite* loose_[doctor::jigsaw::kPieces + 1] = {};
    int pieceCount_ = 0;
    int current_ = 0;
    bool dragging_ = false;
    engine::Vec2 touch_;
};
