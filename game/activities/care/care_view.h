// Care_View, activity 3: the baby on its changing bed after the bath. Eight tools come to the table
// one after another: a towel for the drops, a tissue for the dirt (into the dustbin with the dirty
// nappy), a fresh nappy folded in three taps, a hair dryer, a comb, oil poured and rubbed in while a
// clock shows it soaking, baby powder, and a nail tool that opens the nail popup for each hand.
// The scene as set up is in care_view.cpp, the tools under the finger in care_tools.cpp.
#pragma once

#include <memory>

#include "engine/scene/effects.h"
#include "engine/scene/sprite.h"
#include "game/activities/care/care_data.h"
#include "game/common/activity_scene.h"
#include "game/common/progress_bar.h"
#include "game/common/stage_machine.h"

class Care_View : public ActivityScene {
public:
    // Touch opens after 1 s; the layer's own key handling (KeyBackON after 2 s) takes key releases.
    Care_View() : ActivityScene({.name = "Care_View", .keys = ActivitySetup::Keys::Layer,
                                 .gate = ActivitySetup::Gate::TouchEnable, .gateDelay = 1.0}) {}
    static std::unique_ptr<engine::Scene> createScene();
    const char* className() const override { return "Care_View"; }

    // ---- the scene (care_view.cpp) ----
    void Create_Character();
    void ClockCreate();
    void Tool_Come();
    void Tool_Out();
    void Indication();
    void Char_Normal();
    void Char_Happy();
    void Sound_Allow();

    // ---- the tools (care_tools.cpp) ----
    void Tool_1();
    void Tool_2();
    void Tool_3();
    void Tool_4();
    void Tool_5();
    void Tool_6();
    void Tool_7();
    void Tool_8();
    void Tool_End();
    void Dyper_Put_DustBin();
    void Tissu_Put_DustBin();
    void Into_Bin(engine::Sprite* thing, engine::Sprite* inBin, engine::Vec2 restAt, bool binLeaves,
                  int next);
    void Dyper_Making();
    void Oil_Drop_Put();
    void Hand_Tool();
    void Clock_Come();
    void Magnet_View_Open();
    void Level_Complate();

    // ---- read by tests and the benchmark ----
    int stage() const { return stage_.stage(); }
    bool isCarrying() const { return carrying_; }
    bool isOilRubbing() const { return oilRub_; }
    float percentage() const { return bar_.percent(); }
    bool barIsIn() const { return bar_.isIn(); }
    engine::Sprite* tableTool(int k) const { return tableTools_[k]; }
    engine::Sprite* useTool(int k) const { return useTools_[k]; }
    engine::Sprite* drop(int i) const { return drops_[i]; }
    engine::Sprite* foldTarget(int k) const { return foldTargets_[k]; }
    engine::Sprite* handTarget(int k) const { return handTargets_[k]; }
    engine::Sprite* table() const { return table_; }
    engine::Sprite* dustBin() const { return dustBin_; }
    engine::Sprite* nappy() const { return nappy_; }
    engine::Sprite* dirt() const { return dirt_; }
    engine::Sprite* leaf() const { return leaf_; }
    engine::Sprite* hairWater() const { return hairWater_; }
    engine::Sprite* dryHair() const { return dryHair_; }
    engine::Sprite* oilTarget() const { return oilTarget_; }
    engine::Sprite* oilOnBody() const { return oil_; }
    engine::Sprite* oilShine() const { return oilShine_; }
    engine::Sprite* bodyOverlay() const { return overlay_; }
    engine::Sprite* lips() const { return lips_; }
    engine::Sprite* dimmer() const { return dimmer_; }
    engine::Sprite* clockFace() const { return clockFace_; }
    engine::Sprite* rubbingHand() const { return rubHand_; }
    engine::Sprite* collider() const { return collider_; }
    engine::ParticleSystem* dryerParticle() const { return dryerParticle_; }
    engine::ParticleSystem* powderParticle() const { return powderParticle_; }

protected:
    bool Build() override;
    void Touch_Down(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Move(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Up(engine::Vec2 p, engine::Touch& t) override;

private:
    // set-up pieces
    void Build_Room();
    void Build_Targets_And_Bar();
    void Build_Tools();

    // touch down: the follow-up steps, and picking a table tool
    void Follow_Up_Down();
    void Pick_Nappy();
    bool Can_Pick() const;
    void Pick_Tool();

    // shared pieces of the steps
    void Reach(engine::Vec2 offset);      // the collider at the finger plus an offset
    bool Reaches(const engine::Node* n) const;
    void Rub_Sound(const char* file, double every);
    void Sparkle(engine::Vec2 at, float delay);
    void Hint(engine::Vec2 at, int rotation, float delay);
    void Tool_Done_Later();               // Tool_Out after 0.5 s, Tool_Come after 1 s
    void Stop_Loop();

    // pictures
    engine::Sprite* background_ = nullptr;
    engine::Sprite* bed_ = nullptr;
    engine::Sprite* table_ = nullptr;
    engine::Sprite* dustBin_ = nullptr;
    engine::Sprite* nappyInBin_ = nullptr;
    engine::Sprite* tissueInBin_ = nullptr;
    engine::Sprite* binFront_ = nullptr;
    engine::Sprite* hairWater_ = nullptr;
    engine::Sprite* oilTarget_ = nullptr;
    engine::Sprite* foldTargets_[care::kFolds + 1] = {};
    kit::ProgressBar bar_;   // named "IN" / "OUT" by where it is
    engine::Sprite* tableTools_[care::kToolCount + 1] = {};
    engine::Sprite* tissueSheet_ = nullptr;
    engine::Sprite* useTools_[care::kToolCount + 1] = {};
    engine::Sprite* dirtyTissue_ = nullptr;
    engine::ParticleSystem* dryerParticle_ = nullptr;
    engine::Sprite* oilDrop_ = nullptr;
    engine::Sprite* bottleCap_ = nullptr;
    engine::ParticleSystem* powderParticle_ = nullptr;
    engine::Sprite* handTargets_[care::kNailHands + 1] = {};
    engine::Sprite* collider_ = nullptr;
    engine::Sprite* rubHand_ = nullptr;

    // the baby
    engine::Sprite* body_ = nullptr;
    engine::Sprite* eyeballs_ = nullptr;
    engine::Sprite* overlay_ = nullptr;
    engine::Sprite* eyelids_ = nullptr;
    engine::Sprite* eyebrows_ = nullptr;
    engine::Sprite* lips_ = nullptr;
    engine::Sprite* dryHair_ = nullptr;
    engine::Sprite* oilShine_ = nullptr;
    engine::Sprite* oil_ = nullptr;
    engine::Sprite* drops_[care::kDropCount] = {};
    engine::Sprite* leaf_ = nullptr;
    engine::Sprite* dirt_ = nullptr;
    engine::Sprite* nappy_ = nullptr;

    // the clock
    engine::Layer* clock_ = nullptr;
    engine::Sprite* dimmer_ = nullptr;
    engine::Sprite* clockFace_ = nullptr;
    engine::Sprite* turningHand_ = nullptr;

    // scalars
    kit::StageMachine stage_{"Care_View", care::Towel};
    bool carrying_ = false;
    bool soundBusy_ = false;
    bool oilRub_ = false;
    unsigned int effectId_ = 0;
    engine::Vec2 touch_;
};
