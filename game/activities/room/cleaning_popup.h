// Cleaning_Popup: the room's dirty window, cleaned in two passes. The spray wets the dust, then the
// sponge wipes the window clean. The dirty window is a picture in a render texture; every stroke
// erases its path from it, so what lies underneath shows through. Progress is counted on thirty
// hidden check points, not on pixels. Both passes done: View_Done_Check, a cheer and the pop.
#pragma once

#include <memory>

#include "engine/scene/effects.h"
#include "engine/scene/sprite.h"
#include "game/activities/room/room_popups_data.h"
#include "game/common/activity_scene.h"
#include "game/common/progress_bar.h"

class Cleaning_Popup : public ActivityScene {
public:
    // The settings panel's gate (1 s) is the only one; a key listener opens the exit popup.
    Cleaning_Popup()
        : ActivityScene({.name = "Cleaning_Popup", .keys = ActivitySetup::Keys::Listener,
                         .gate = ActivitySetup::Gate::Panel}) {}
    static std::unique_ptr<engine::Scene> createScene();
    const char* className() const override { return "Cleaning_Popup"; }

    void Spray_Anim();
    void RenderTexture_Move();
    void Spray_Done();
    void View_Done();
    void Progress_In_Out(int type);

    // ---- read by tests and the benchmark ----
    bool isDragging() const { return dragging_; }
    int currentTool() const { return tool_; }
    int pointCount() const { return pointCount_; }
    int logCounter() const { return logCounter_; }
    bool isDone() const { return done_; }
    float percentage() const { return bar_.percent(); }
    engine::RenderTexture* dirt() const { return dirt_; }
    engine::Sprite* spray() const { return spray_; }
    engine::Sprite* soap() const { return soap_; }
    engine::Sprite* windowLayer() const { return windowLayer_; }
    engine::Sprite* dustLayer() const { return dustLayer_; }
    engine::Sprite* waterLayer() const { return waterLayer_; }
    engine::Sprite* checkPoint(int i) const { return checkPoints_[i - 1]; }   // 1..30
    engine::Sprite* wipeProbe() const { return probe_; }
    engine::Sprite* progressBack() const { return bar_.back(); }
    engine::ParticleSystem* sprayParticle() const { return sprayParticle_; }
    engine::ParticleSystem* soapParticle() const { return soapParticle_; }
    const engine::Sprite& brush() const { return *brush_; }
    engine::Vec2 strokeStart() const { return strokeStart_; }
    engine::Vec2 strokeEnd() const { return strokeEnd_; }
    // Stamps made into the dirt texture since set-up (one per unit of stroke length).
    long stampCount() const { return stamps_; }
    // Erases a stroke from `from` to `to` (this layer's space) as a touch move would, for tests
    // and the benchmark that drive the eraser without a finger.
    void Wipe_Stroke(engine::Vec2 from, engine::Vec2 to);

protected:
    bool Build() override;
    void Touch_Down(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Move(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Up(engine::Vec2 p, engine::Touch& t) override;

private:
    void Build_Window();
    void Build_Tools();
    void Draw_Dirt(bool withWater);
    void Tool_Hint(double delay);
    bool Tools_Busy() const;
    void Pick_Spray();
    void Pick_Soap();
    void Pick(int tool);
    void Mark_Check_Point();
    void Let_Go();
    void Stop_Rub_Sound();
    void Set_Probe_Scale();

    engine::Sprite* background_ = nullptr;
    engine::Sprite* windowShadow_ = nullptr;
    engine::Sprite* cleanWindow_ = nullptr;
    engine::Sprite* windowLayer_ = nullptr;
    engine::Sprite* dustLayer_ = nullptr;
    engine::Sprite* waterLayer_ = nullptr;
    engine::RenderTexture* dirt_ = nullptr;
    kit::ProgressBar bar_;
    engine::Sprite* spray_ = nullptr;
    engine::ParticleSystem* sprayParticle_ = nullptr;
    engine::Sprite* soap_ = nullptr;
    engine::ParticleSystem* soapParticle_ = nullptr;
    engine::Sprite* checkPoints_[window::kCheckPointCount] = {};
    engine::Sprite* probe_ = nullptr;
    // The one eraser, owned here and kept out of the tree: moved for every stamp of every stroke,
    // so a long wipe makes no new nodes.
    std::unique_ptr<engine::Sprite> brush_;

    bool dragging_ = false;
    int tool_ = window::None;
    int pointCount_ = 0;
    unsigned int rubSoundId_ = 0;
    int logCounter_ = 1;
    bool done_ = false;
    long stamps_ = 0;
    engine::Vec2 touch_;
    engine::Vec2 toolHome_;
    // The stroke of the last move, in this layer's space (where the texture and the check points are).
    engine::Vec2 strokeEnd_, strokeStart_;
};
