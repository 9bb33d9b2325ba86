// Wire_Popup: the room's cracked wire. Three cables are each cut into an upper and a lower half;
// the child joins a cable by dragging from the loose end of one half to the other's, sparks
// following the finger and the wire crackling. All three whole: View_Done_Check, a cheer, the pop.
#pragma once

#include <memory>

#include "engine/scene/effects.h"
#include "engine/scene/sprite.h"
#include "game/activities/room/room_popups_data.h"
#include "game/common/activity_scene.h"

class Wire_Popup : public ActivityScene {
public:
    // The settings panel's gate (1 s) is the only one; a key listener opens the exit popup.
    Wire_Popup()
        : ActivityScene({.name = "Wire_Popup", .keys = ActivitySetup::Keys::Listener,
                         .gate = ActivitySetup::Gate::Panel}) {}
    static std::unique_ptr<engine::Scene> createScene();
    const char* className() const override { return "Wire_Popup"; }

    // Starts the drag on cable k from the end touch down found (upper or lower start set).
    void Wire_Began_Method(int k);
    // Joins cable k; the third join ends the popup.
    void wire_Intersect_Method(int k);
    void View_Done();

    // ---- read by tests ----
    bool isDragging() const { return dragging_; }
    int upperStart() const { return upperStart_; }
    int lowerStart() const { return lowerStart_; }
    unsigned int wireSoundId() const { return wireSoundId_; }
    int logCounter() const { return logCounter_; }
    bool isDone() const { return done_; }
    bool isJoined(int k) const { return whole_[k]->isVisible(); }
    engine::Sprite* upperHalf(int k) const { return upper_[k]; }   // 1..3
    engine::Sprite* lowerHalf(int k) const { return lower_[k]; }
    engine::Sprite* wholeCable(int k) const { return whole_[k]; }
    engine::Sprite* upperEnd(int k) const { return upperEnd_[k]; }
    engine::Sprite* lowerEnd(int k) const { return lowerEnd_[k]; }
    engine::ParticleSystem* sparks(int k) const { return sparks_[k]; }
    engine::Sprite* fingerProbe() const { return probe_; }

protected:
    bool Build() override;
    void Touch_Down(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Move(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Up(engine::Vec2 p, engine::Touch& t) override;

private:
    void Stop_Sparks();
    void Stop_Wire_Sound();

    engine::Sprite* background_ = nullptr;
    engine::Sprite* board_ = nullptr;
    engine::Sprite* upper_[wire::kCableCount + 1] = {};
    engine::Sprite* lower_[wire::kCableCount + 1] = {};
    engine::Sprite* whole_[wire::kCableCount + 1] = {};
    engine::Sprite* upperEnd_[wire::kCableCount + 1] = {};
    engine::Sprite* lowerEnd_[wire::kCableCount + 1] = {};
    engine::ParticleSystem* sparks_[wire::kCableCount + 1] = {};
    engine::Sprite* probe_ = nullptr;

    int upperStart_ = 0;
    int lowerStart_ = 0;
    bool dragging_ = false;
    unsigned int wireSoundId_ = 0;
    int logCounter_ = 1;
    bool done_ = false;
    engine::Vec2 touch_;
};
