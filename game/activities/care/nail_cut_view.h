// CV_NailCut_View, the popup the care scene's nail tool opens once for each hand: a big hand with
// five long nails and a nail clipper on its tray. The child drags the clipper over each nail; when
// all five are cut the clipper goes back and the popup closes 2.5 s later. The care scene simply
// carries on; it reads no result.
#pragma once

#include <memory>

#include "engine/scene/sprite.h"
#include "game/activities/care/care_data.h"
#include "game/common/activity_scene.h"

class CV_NailCut_View : public ActivityScene {
public:
    // Touch (and with it the keys) after 1 s; KeyBackON after 2 s as well.
    CV_NailCut_View() : ActivityScene({.name = "CV_NailCut_View", .keys = ActivitySetup::Keys::Layer,
                                       .gate = ActivitySetup::Gate::TouchEnable,
                                       .gateDelay = care::nail::kTouchAfter}) {}
    static std::unique_ptr<engine::Scene> createScene();
    const char* className() const override { return "CV_NailCut_View"; }

    void Indication();
    void Nail_Tool();
    void Pop_View();

    // ---- read by tests ----
    bool isCarrying() const { return carrying_; }
    int cutNails() const { return hand_->tag(); }
    engine::Sprite* nail(int i) const { return nails_[i]; }
    engine::Sprite* target(int i) const { return targets_[i]; }
    engine::Sprite* trayClipper() const { return tray_; }
    engine::Sprite* clipper() const { return clipper_; }
    engine::Sprite* collider() const { return collider_; }

protected:
    bool Build() override;
    void Touch_Down(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Move(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Up(engine::Vec2 p, engine::Touch& t) override;

private:
    void Cut(int i);
    void Back_To_Tray(double after);

    engine::Sprite* background_ = nullptr;
    engine::Sprite* dimmer_ = nullptr;
    engine::Sprite* frame_ = nullptr;
    engine::Sprite* hand_ = nullptr;
    engine::Sprite* nails_[care::nail::kNails + 1] = {};
    engine::Sprite* targets_[care::nail::kNails + 1] = {};
    engine::Sprite* tray_ = nullptr;
    engine::Sprite* clipper_ = nullptr;
    engine::Sprite* collider_ = nullptr;
    bool carrying_ = false;
    engine::Vec2 touch_;
};
