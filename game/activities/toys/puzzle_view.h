// Puzzle_View, the popup in which a broken toy is repaired: its picture is shown whole, breaks into
// seven pieces that fly to the edges, and the child drags each back to its place. All seven in
// place: the whole picture with a cheer, View_Done_Check set, and the popup pops itself.
// Selected_Puzzle (1 to 5) chooses the pictures and the piece positions.
#pragma once

#include <memory>

#include "engine/scene/sprite.h"
#include "game/activities/toys/toys_data.h"
#include "game/common/activity_scene.h"

class Puzzle_View : public ActivityScene {
public:
    // No gate of its own: touches count once the drop probe is ready (3.6 s).
    Puzzle_View() : ActivityScene({.name = "Puzzle_View", .keys = ActivitySetup::Keys::Listener,
                                   .gate = ActivitySetup::Gate::Panel}) {}
    static std::unique_ptr<engine::Scene> createScene();
    const char* className() const override { return "Puzzle_View"; }

    void Part_Position_Method();
    void Enter_Effect();
    // Wait `delay`; then `count` times [a click when `sound`, swell to scale + 0.1 and back to
    // `scale`, `duration` s each way, eased in at rate 1.5].
    void Scale_Action(float delay, int count, engine::Node* node, float duration, bool sound, float scale);
    void View_Done();

    // ---- read by tests, the benchmark and the debug overlay ----
    int puzzle() const { return puzzle_; }
    int selectedPiece() const { return selected_; }
    bool isDragging() const { return dragging_; }
    int placedCount() const { return placed_; }
    int logCounter() const { return logCounter_; }
    bool isDone() const { return done_; }
    bool acceptsTouches() const { return probe_->tag() == toys::kProbeReady; }
    engine::Vec2 target(int piece) const { return target_[puzzle_][piece]; }
    engine::Vec2 spread(int piece) const { return spread_[puzzle_][piece]; }
    engine::Sprite* placedPiece(int i) const { return placedPieces_[i]; }
    engine::Sprite* loosePiece(int i) const { return loosePieces_[i]; }
    engine::Sprite* probe() const { return probe_; }
    engine::Sprite* outline() const { return outline_; }
    engine::Sprite* finished() const { return finished_; }

protected:
    bool Build() override;
    void Touch_Down(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Move(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Up(engine::Vec2 p, engine::Touch& t) override;

private:
    void Take_Piece(int i);
    void Drop_Piece();
    void Piece_Placed(int i);
    void Piece_Missed(int i);

    engine::Sprite* background_ = nullptr;
    engine::Sprite* outline_ = nullptr;
    engine::Sprite* finished_ = nullptr;
    engine::Sprite* placedPieces_[toys::kPieceCount + 1] = {};
    engine::Sprite* loosePieces_[toys::kPieceCount + 1] = {};
    engine::Sprite* probe_ = nullptr;
    // By puzzle and piece, filled by Part_Position_Method (row 0 and column 0 unused).
    engine::Vec2 target_[toys::kToyCount + 1][toys::kPieceCount + 1] = {};
    engine::Vec2 spread_[toys::kToyCount + 1][toys::kPieceCount + 1] = {};

    int puzzle_ = 1;
    int logCounter_ = 1;
    int selected_ = 1;
    bool dragging_ = false;
    int placed_ = 0;
    bool done_ = false;
    engine::Vec2 touch_;
};
