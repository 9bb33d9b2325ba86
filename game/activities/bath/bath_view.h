// Bath_View, activity 1: the baby in the tub. The child opens the tap, puts three toys in the water,
// pours bubble bath, soaps the body, rinses, shampoos and rubs the head and rinses again. The stage
// lives in the tap's tag; the scene set-up is in bath_view.cpp, the tools in bath_tools.cpp.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/effects.h"
#include "engine/scene/sprite.h"
#include "game/activities/bath/bath_data.h"
#include "game/common/activity_scene.h"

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
    void Lips_Expression(int type);
    void Eye_Expression();
    void Progress_In_Out(int type);
    void Tap_Sound() override;

    // ---- the tools (bath_tools.cpp) ----
    void Tool_Indication(int type);
    void Tool_Entry_Exit(int type);
    void Toy_Tool_Done();
    void Bubble_Frame_Animaton();
    void Soap_Tool_Done();
    void Shower_Tool_Done();
    void Rub_Tool_Done();
    void View_Done();

    // ---- read by tests, the benchmark and the debug overlay ----
    int stage() const { return tap_->tag(); }
    bool isDragging() const { return dragging_; }
    int cleaningCounter() const { return counter_; }
    int logIndex() const { return logIndex_; }
    int bannerState() const { return bannerState_; }
    int selectedToy() const { return selectedToy_; }
    engine::Vec2 touchPoint() const { return touch_; }
    float percentage() const { return bar_->percentage(); }
    engine::Sprite* tap() const { return tap_; }
    engine::Sprite* waterBack() const { return waterBack_; }
    engine::Sprite* waterFront() const { return waterFront_; }
    engine::Sprite* waterToy(int k) const { return waterToys_[k]; }
    engine::Sprite* toyShadow(int k) const { return shadows_[k]; }
    engine::Sprite* bubbleBottle() const { return bottle_; }
    engine::Sprite* soapStand() const { return soapStand_; }
    engine::Sprite* soapInStand() const { return soapInStand_; }
    engine::Sprite* shower() const { return shower_; }
    engine::Sprite* shampoo() const { return shampoo_; }
    engine::Sprite* shampooSpread() const { return spread_; }
    engine::Sprite* carried() const { return carried_; }
    engine::Sprite* bodyBubble(int i) const { return Body_Bubble[i]; }
    engine::Sprite* bodyDrop(int i) const { return bodyDrops_[i]; }
    engine::Sprite* headBubble(int j) const { return headBubbles_[j]; }
    engine::Sprite* headDrop(int j) const { return headDrops_[j]; }
    engine::Sprite* body() const { return body_; }
    engine::Sprite* lips() const { return lips_; }
    engine::Sprite* eyelids() const { return eyelids_; }
    engine::Sprite* background() const { return background_; }
    engine::Sprite* bottomPanel() const { return panel_; }
    engine::Sprite* progressBack() const { return progressBack_; }
    engine::ProgressTimer* progressBar() const { return bar_; }
    engine::ParticleSystem* tapWater() const { return tapWater_; }
    engine::ParticleSystem* soapParticle() const { return soapParticle_; }
    engine::ParticleSystem* showerParticle() const { return showerParticle_; }
    engine::ParticleSystem* tubBubbles() const { return tubBubbles_; }
    engine::Node* characterLayer() const { return character_; }

protected:
    bool Build() override;
    void Touch_Down(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Move(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Up(engine::Vec2 p, engine::Touch& t) override;

private:
    // set-up pieces
    void Build_Tub();
    void Build_Foam();
    void Build_Tools();

    // touch down, one step per stage
    bool Tools_Busy() const;
    void Open_Tap();
    void Close_Tap();
    void Pick_Toy();
    bool Can_Pick(const engine::Sprite* tool) const;
    void Pick_Bottle();
    void Pick_Soap();
    void Pick_Shower();
    void Pick_Shampoo();
    void Start_Rub();

    // touch move, one step per stage
    void Follow_Finger();
    void Drop_Toy();
    void Pour_Bubble_Bath();
    void Bottle_Done();
    void Soap_Body();
    void Rinse_Body();
    void Apply_Shampoo();
    void Rub_Head();
    void Rinse_Head();
    void Bath_Finished();

    // touch up, one step per stage
    void Let_Go();
    void Fly_Home(engine::Node* home, std::function<void()> arrived);

    // shared pieces of the steps
    void setStage(int s) { tap_->setTag(s); }
    void Carry(const std::string& picture, std::optional<engine::Vec2> anchor = {});
    void Park_Carried();
    engine::Rect Probe() const;         // the soap's and the rub hand's 10 x 10 test
    engine::Rect Spray_Strip() const;   // the shower's spray beside its head
    void Rub_Sound(bool withSoapParticle);
    void Stop_Loop();
    void Sparkle(engine::Vec2 at);
    void Pop_In(engine::Node* tool);
    void Add_Percent(float step);
    engine::Vec2 Water_Toy_Centre(int k) const;
    void Drop_Fall(engine::Vec2 at, double delay, engine::Vec2 fallRaw);

    // pictures (parents in bath_view.cpp)
    engine::Sprite* background_ = nullptr;
    engine::Sprite* tubBack_ = nullptr;
    engine::Sprite* backBubbles_ = nullptr;
    engine::GridNode* backGrid_ = nullptr;
    engine::Sprite* waterBack_ = nullptr;
    engine::Layer* character_ = nullptr;
    engine::GridNode* frontGrid_ = nullptr;
    engine::Sprite* waterFront_ = nullptr;
    engine::Sprite* waterToys_[bath::kToyCount + 1] = {};
    engine::Sprite* tap_ = nullptr;
    engine::ParticleSystem* tapWater_ = nullptr;
    engine::ParticleSystem* tubBubbles_ = nullptr;
    engine::Sprite* frontBubbles_ = nullptr;
    engine::Sprite* tubFront_ = nullptr;
    engine::Sprite* panel_ = nullptr;
    engine::Sprite* shadows_[bath::kToyCount + 1] = {};
    engine::Sprite* progressBack_ = nullptr;
    engine::ProgressTimer* bar_ = nullptr;
    engine::Sprite* bottle_ = nullptr;
    engine::Sprite* soapStand_ = nullptr;
    engine::Sprite* soapInStand_ = nullptr;
    engine::Sprite* shower_ = nullptr;
    engine::Sprite* shampoo_ = nullptr;
    engine::Sprite* spread_ = nullptr;
    engine::Sprite* carried_ = nullptr;
    engine::ParticleSystem* soapParticle_ = nullptr;
    engine::ParticleSystem* showerParticle_ = nullptr;

    // the baby
    engine::Sprite* eyeBack_ = nullptr;
    engine::Sprite* eyeballs_ = nullptr;
    engine::Sprite* body_ = nullptr;
    engine::Sprite* lips_ = nullptr;
    engine::Sprite* eyebrows_ = nullptr;
    engine::Sprite* eyelids_ = nullptr;

    // foam and drops
    engine::Sprite* Body_Bubble[bath::kBodyBubbleCount] = {};
    engine::Sprite* bodyDrops_[bath::kBodyBubbleCount] = {};
    engine::Sprite* headBubbles_[bath::kHeadBubbleCount] = {};
    engine::Sprite* headDrops_[bath::kHeadBubbleCount] = {};

    // scalars
    unsigned int effectId_ = 0;
    int logIndex_ = 0;
    int selectedToy_ = 0;
    bool dragging_ = false;
    int counter_ = 0;
    int bannerState_ = 0;
    engine::Vec2 touch_;
};
