// Puzzle_PlayArea, activity 7 and the last: the baby, dressed as in the dress-up, sits among five
// broken toys and thinks of one of them. A tap on that toy opens its picture puzzle; solved, the
// toy comes back repaired and jumps, and the baby thinks of another, until all five are repaired.
#pragma once

#include <memory>

#include "engine/scene/sprite.h"
#include "game/common/dressed_baby.h"
#include "game/activities/toys/toys_data.h"
#include "game/common/activity_scene.h"

class Puzzle_PlayArea : public ActivityScene {
public:
    // No gate of its own: the settings panel's (1 s) is the only one.
    Puzzle_PlayArea() : ActivityScene({.name = "Puzzle_PlayArea", .keys = ActivitySetup::Keys::Listener,
                                       .gate = ActivitySetup::Gate::Panel}) {}
    static std::unique_ptr<engine::Scene> createScene();
    const char* className() const override { return "Puzzle_PlayArea"; }

    void Character_Create();
    void Thinking_Popup_Create();
    void Random_Number_Create();
    // Wait `delay`; then `count` times (-1: endless) [a click when `sound`, swell to scale + 0.1 and
    // back to `scale`, `duration` s each way, rest 1 to 3 s (drawn once)].
    void Scale_Action(float delay, int count, engine::Node* node, float duration, bool sound, float scale);
    void Lips_Expression(int type);
    void Eye_Expression();
    void View_Done();

    // ---- read by tests, the benchmark and the debug overlay ----
    int askedToy() const { return asked_; }
    int previousAsk() const { return previousAsk_; }
    int logCounter() const { return logCounter_; }
    bool isRepaired(int n) const { return toys_[n]->tag() == toys::kRepairedTag; }
    int repairedCount() const;
    bool isDone() const { return done_; }
    engine::Sprite* toy(int n) const { return toys_[n]; }
    engine::Sprite* bubble() const { return bubble_; }
    engine::Sprite* background() const { return background_; }
    engine::Sprite* lips() const { return baby_.lips; }
    engine::Sprite* clothing(int category) const { return baby_.clothes[category]; }
    engine::Layer* characterLayer() const { return baby_.layer; }

protected:
    bool Build() override;
    void Touch_Down(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Move(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Up(engine::Vec2 p, engine::Touch& t) override;

private:
    void Open_Puzzle(int n);
    void Puzzle_Returned(int n);
    void Idle_Pulse(int n);

    engine::Sprite* background_ = nullptr;
    engine::Sprite* toys_[toys::kToyCount + 1] = {};
    engine::Sprite* bubble_ = nullptr;
    Dressed_Baby baby_;

    int asked_ = 0;
    int previousAsk_ = 0;
    int logCounter_ = 2;
    bool done_ = false;
    engine::Vec2 touch_;
};
