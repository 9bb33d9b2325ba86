// Doctore_View, activity 4: a sick baby lies on the screen and the child treats it with eight tools
// that a tray brings up one at a time (towel, cream, stethoscope, measuring machine, syringe, ice
// pack, x-ray with its bone jigsaw, syrup bottle), then feeds it a spoon of syrup. The scene, the
// baby, the x-ray window and the tray are in doctor_view.cpp; the touches and tools in
// doctor_tools.cpp.
#pragma once

#include <memory>

#include "engine/scene/effects.h"
#include "engine/scene/sprite.h"
#include "game/activities/doctor/doctor_data.h"
#include "game/common/activity_scene.h"
#include "game/common/progress_bar.h"
#include "game/common/stage_machine.h"

class Doctore_View : public ActivityScene {
public:
    // Input opens 1 s after set-up (with the tray); keys work through the layer from 2 s on.
    Doctore_View()
        : ActivityScene({.name = "Doctore_View", .keys = ActivitySetup::Keys::Layer,
                         .gate = ActivitySetup::Gate::TouchEnable, .gateDelay = 1.0}) {}
    static std::unique_ptr<engine::Scene> createScene();
    const char* className() const override { return "Doctore_View"; }

    // ---- the scene (doctor_view.cpp) ----
    void Create_Character();
    void Mask_Xray();
    void StethescopAnimation();
    void Char_Normal();
    void Char_Happy();
    void Char_EyeBlink();
    void Tray_Come();
    void Tray_Out();
    void Indication();
    void Tool_End();
    void Sound_Allow();
    void Level_Complate();

    // ---- the tools (doctor_tools.cpp) ----
    void Tool_1();
    void Tool_2();
    void Tool_3();
    void Tool_4();
    void Tool_5();
    void Tool_6();
    void Tool_7();
    void Tool_8();
    void Hand_Tool();
    void Stethescop_MachineCome();
    void Injection_Animation();
    void Pop_Bone_Jigsaw();
    void Syrup_pour_Spoon();
    void Syrup_Drink();

    // ---- read by tests, the benchmark and the debug overlay ----
    int step() const { return step_.stage(); }
    bool isToolActive() const { return toolActive_; }
    bool isHandRub() const { return handRub_; }
    bool isSoundGateClosed() const { return soundGate_; }
    unsigned int loopSound() const { return loopSound_; }
    engine::Vec2 lastTouch() const { return touch_; }
    engine::Sprite* tray() const { return tray_; }
    engine::Sprite* trayTool(int n) const { return trayTools_[n]; }
    engine::Sprite* handTool(int n) const { return handTools_[n]; }
    engine::Sprite* probe() const { return probe_; }
    engine::Sprite* rubbingHand() const { return rubbingHand_; }
    engine::Sprite* noseDirt() const { return noseDirt_; }
    engine::Sprite* injury(int n) const { return injuries_[n]; }
    engine::Sprite* cream(int n) const { return creams_[n]; }
    engine::Sprite* lips() const { return lips_; }
    engine::Sprite* closedEyes() const { return closedEyes_; }
    engine::Sprite* skeleton() const { return skeleton_; }
    engine::Sprite* film() const { return film_; }
    engine::Node* lens() const { return lens_; }
    engine::Layer* characterLayer() const { return character_; }
    engine::ClippingNode* xrayWindow() const { return xrayOuter_; }
    engine::ClippingNode* xrayLensClip() const { return xrayInner_; }
    engine::Sprite* xraySpot() const { return xraySpot_; }
    engine::Sprite* stethoscopeScreen() const { return screen_; }
    engine::ProgressTimer* heartLine() const { return heartLine_; }
    engine::Label* machineReading() const { return reading_; }
    engine::Sprite* syringeLiquid() const { return syringeLiquid_; }
    engine::Sprite* bottleCap() const { return cap_; }
    engine::Sprite* spoon() const { return spoon_; }
    engine::Sprite* spoonSyrup() const { return spoonSyrup_; }
    engine::Sprite* syrupStream() const { return stream_; }
    engine::Sprite* progressFrame() const { return progress_.back(); }
    engine::ProgressTimer* progressBar() const { return progress_.bar(); }
    engine::Sprite* target(int n) const { return targets_[n]; }   // 3, 4, 5, 6, 8
    engine::Sprite* mouthTarget() const { return mouth_; }

protected:
    bool Build() override;
    void Touch_Down(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Move(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Up(engine::Vec2 p, engine::Touch& t) override;

private:
    // set-up pieces
    void Build_Wounds();
    void Build_Stethoscope_Screen();
    void Build_Targets();
    void Build_Tray();
    void Build_Syrup();
    void Build_Progress();

    // touch down, one step per kind of tool
    bool Pick_Tray_Tool();
    void Uncap_Bottle();
    void Take_Spoon();

    // shared pieces of the tools
    void setStep(int s) { step_.set(s); }
    int Step() const { return step_.stage(); }
    engine::Sprite* Current_Hand_Tool() const { return handTools_[Step()]; }
    void Probe_At(engine::Vec2 offset);
    bool Tool_Reaches(engine::Vec2 offset, const engine::Node* target, const char* sound = nullptr);
    bool Probe_Hits(const engine::Node* target) const;       // the probe's box holds the target's place
    bool Probe_Overlaps(const engine::Node* target) const;   // the two boxes meet
    void Rub_Sound(const char* file, double every);
    void Progress_In();
    void Progress_Out();
    void Add_Percent(float step);
    void Sparkle(int layer, engine::Vec2 at, float delay);
    void Hide_Hint(int layer);
    void Blink_At(int layer, engine::Vec2 at, int turn, float scale, float delay = doctor::kHintDelay);

    // pictures
    engine::Sprite* background_ = nullptr;
    engine::Sprite* shadow_ = nullptr;
    engine::Sprite* film_ = nullptr;
    engine::Sprite* skeleton_ = nullptr;
    engine::Layer* character_ = nullptr;
    engine::Sprite* whitePart_ = nullptr;
    engine::Sprite* eyeballs_ = nullptr;
    engine::Sprite* body_ = nullptr;
    engine::Sprite* eyelashes_ = nullptr;
    engine::Sprite* closedEyes_ = nullptr;
    engine::Sprite* lips_ = nullptr;
    engine::ClippingNode* xrayOuter_ = nullptr;
    engine::ClippingNode* xrayInner_ = nullptr;
    engine::Node* lens_ = nullptr;
    engine::Sprite* injuries_[doctor::kCreamCount + 1] = {};
    engine::Sprite* creams_[doctor::kCreamCount + 1] = {};
    engine::Sprite* noseDirt_ = nullptr;
    engine::Sprite* screen_ = nullptr;
    engine::Sprite* heart_ = nullptr;
    engine::ProgressTimer* heartLine_ = nullptr;
    engine::Sprite* targets_[doctor::kTrayToolCount + 1] = {};
    engine::Sprite* mouth_ = nullptr;
    engine::Sprite* tray_ = nullptr;
    engine::Sprite* trayTools_[doctor::kTrayToolCount + 1] = {};
    engine::Sprite* handTools_[doctor::kTrayToolCount + 1] = {};
    engine::Sprite* probe_ = nullptr;
    engine::Sprite* rubbingHand_ = nullptr;
    engine::Label* reading_ = nullptr;
    engine::Sprite* syringeLiquid_ = nullptr;
    engine::Sprite* xraySpot_ = nullptr;
    engine::Sprite* cap_ = nullptr;
    engine::Sprite* spoon_ = nullptr;
    engine::Sprite* spoonSyrup_ = nullptr;
    engine::Sprite* spoonRim_ = nullptr;
    engine::Sprite* stream_ = nullptr;
    kit::ProgressBar progress_;   // named "OUT" or "IN" by where it is

    // scalars
    kit::StageMachine step_{"Doctore_View", doctor::Towel};
    bool toolActive_ = false;
    bool handRub_ = false;
    bool soundGate_ = false;
    unsigned int loopSound_ = 0;
    unsigned int pourSound_ = 0;   // the syrup's pour, stopped on its own when the spoon is full
    engine::Vec2 touch_;
};
