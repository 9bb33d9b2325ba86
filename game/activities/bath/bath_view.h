// Bath_View, activity 1: the baby in the tub. The child opens the tap, puts three toys in the water,
// pours bubble bath, soaps the body, rinses, shampoos and rubs the head and rinses again. The stage
// lives in the tap's tag; the scene set-up is in bath_view.cpp, the tools in bath_tools.cpp. Both
// are built on the activity kit (game/common/kit.h); tests find the pictures by their node names.
#pragma once

#include <memory>

#include "engine/scene/effects.h"
#include "engine/scene/sprite.h"
#include "game/activities/bath/bath_data.h"
#include "game/app/state.h"
#include "game/common/kit.h"

class Bath_View : public ActivityScene {
public:
    // The panel's gate (1 s) is the only one; a key listener opens the exit popup.
    Bath_View() : ActivityScene({.name = "Bath_View", .keys = ActivitySetup::Keys::Listener,
                                 .gate = ActivitySetup::Gate::Panel}) {}
    static std::unique_ptr<engine::Scene> createScene();
    const char* className() const override { return "Bath_View"; }

    // ---- the scene (bath_view.cpp) ----
    void Character_Create();
    void Bubble_Position();
    void Lips_Expression(int type) { face_.express(type); }
    void Eye_Expression() { face_.blink(); }
    void Progress_In_Out(int type);
    void Tap_Sound() override;

    // ---- the tools (bath_tools.cpp) ----
    void Tool_Indication(int type);
    void Tool_Entry_Exit(int type);
    void Toy_Tool_Done();
    void Bubble_Frame_Animaton();
    void View_Done();

    // ---- state a test reads (the pictures it finds by name) ----
    int stage() const { return stage_.stage(); }
    bool isDragging() const { return carried_.dragging(); }
    int cleaningCounter() const { return counter_; }
    int logIndex() const { return touchLog_.next(); }
    int bannerState() const { return bannerState_; }

protected:
    bool Build() override;
    void Started() override { Tool_Indication(1); }
    void Touch_Down(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Move(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Up(engine::Vec2 p, engine::Touch& t) override;

private:
    // set-up pieces
    void Build_Tub();
    void Build_Foam();
    void Build_Tools();

    // the steps, by touch phase
    void Turn_Tap(bool open);
    bool Can_Pick(const engine::Node* tool) const;
    void Pick(int stage, int toy = 0);
    void Settle_Toy(int k, bool placed);
    void Banner(int to);
    void Drop_Toy();
    void Pour_Bubble_Bath();
    void Apply_Shampoo();
    void Work(const bath::FoamTool& tool);
    void Foam_Done(const bath::FoamTool& tool);
    // The soap's, the first rinse's and the rub's ends, called after every spot their tool works;
    // each returns at once unless its row's end rule holds (the last rinse's end is the bath's).
    void Soap_Tool_Done();
    void Shower_Tool_Done();
    void Rub_Tool_Done();
    void Let_Go();

    // shared pieces of the steps
    kit::HandOverParts Parts() { return {.hand = BV_Hand, .face = &face_, .tool = &carried_, .bar = &bar_}; }
    std::function<void()> Hint(int type) {
        return [this, type] { Tool_Indication(type); };
    }
    kit::RubSpots& Bubbles(bath::Foam f) { return f == bath::Body_Foam ? Body_Bubble : headBubbles_; }
    kit::RubSpots& Drops(bath::Foam f) { return f == bath::Body_Foam ? bodyDrops_ : headDrops_; }
    engine::Rect Probe() const { return carried_.probe(bath::kProbeCorner, bath::kProbeSize); }
    engine::Rect Spray_Strip() const;   // the shower's spray beside its head
    void Sparkle(engine::Vec2 at) { BV_Hand->Particle(at, kit::kSparkleDelay, false); }

    // Each tool by the stage it serves (the toys' row: the toy picked last; the rub hand's: none).
    kit::Tool tools_[bath::Rub + 1];

    // pictures (parents in bath_view.cpp)
    engine::Sprite* background_ = nullptr;
    engine::Sprite* tubBack_ = nullptr;
    engine::Sprite* backBubbles_ = nullptr;
    engine::Sprite* waterBack_ = nullptr;
    engine::Layer* character_ = nullptr;
    engine::Sprite* waterFront_ = nullptr;
    engine::Sprite* waterToys_[bath::kToyCount + 1] = {};
    engine::Sprite* tap_ = nullptr;
    engine::ParticleSystem* tapWater_ = nullptr;
    engine::ParticleSystem* tubBubbles_ = nullptr;
    engine::Sprite* frontBubbles_ = nullptr;
    engine::Sprite* panel_ = nullptr;   // also the rub sound's timer
    engine::Sprite* shadows_[bath::kToyCount + 1] = {};
    engine::Sprite* bottle_ = nullptr;
    engine::Sprite* soapStand_ = nullptr;
    engine::Sprite* soapInStand_ = nullptr;
    engine::Sprite* shower_ = nullptr;
    engine::Sprite* shampoo_ = nullptr;
    engine::Sprite* spread_ = nullptr;
    engine::ParticleSystem* soapParticle_ = nullptr;
    engine::ParticleSystem* showerParticle_ = nullptr;

    // the kit's pieces
    kit::StageMachine stage_{"Bath_View", bath::Tub_Empty};
    kit::CarriedTool carried_;
    kit::ProgressBar bar_;
    kit::BabyFace face_;
    kit::RubSpots Body_Bubble, bodyDrops_, headBubbles_, headDrops_;

    // scalars
    kit::TouchLog touchLog_;
    int selectedToy_ = 0;
    int counter_ = 0;
    int bannerState_ = 0;
    engine::Vec2 touch_;
};
