// Dressup_View, activity 5: the baby stands in the middle; a column of six category icons chooses a
// kind of clothing and a scrolling strip at the bottom offers seven items of it. Tapping an item
// dresses the baby in it, tapping it again takes it off; once every category has had a tap the
// activity is complete. What is worn is kept in Dressup_Maintain for the toy repair.
#pragma once

#include <memory>

#include "engine/scene/sprite.h"
#include "engine/scene/widgets.h"
#include "game/common/dressed_baby.h"
#include "game/activities/dressup/dressup_data.h"
#include "game/common/activity_scene.h"

class Dressup_View : public ActivityScene {
public:
    // The panel's gate (1 s) is the only one at set-up; a key listener opens the exit popup.
    Dressup_View() : ActivityScene({.name = "Dressup_View", .keys = ActivitySetup::Keys::Listener,
                                    .gate = ActivitySetup::Gate::Panel}) {}
    static std::unique_ptr<engine::Scene> createScene();
    const char* className() const override { return "Dressup_View"; }

    void Side_Panel_Create();
    void Main_Panel_Create();
    void Character_Create();
    void Side_Panel_Entry();
    void Side_Panel_Exit();
    void Set_ContentSize_For_All_Tool(float x0, float gap, float extra);
    void Lips_Expression(int type);
    void Eye_Expression();
    // Wait `delay`, then `count` times scale to 0.9 and back, each half `duration` s (-1: endless).
    void Scale_Action(float delay, int count, engine::Node* node, float duration);
    void View_Complete();
    void Enable_touch();   // input on, and the idle face starts waiting
    void Disable_touch();
    // The item buttons' touch events: only a release on the button counts.
    void Item_Touch_Event(engine::Button* sender, engine::Button::TouchEvent type);

    // ---- read by tests, the benchmark and the debug overlay ----
    int category() const { return category_; }
    int item() const { return item_; }
    int shownItem(int category) const { return previous_[category]; }
    bool categoryTouched(int category) const { return touched_[category]; }
    bool isDone() const { return done_; }
    // The strip is sliding out or in (or about to come back in): its items take no tap.
    bool Strip_Sliding() const;
    engine::Vec2 touchPoint() const { return touch_; }
    engine::Sprite* background() const { return background_; }
    engine::Layer* sidePanel() const { return sidePanel_; }
    engine::Layer* mainPanel() const { return mainPanel_; }
    engine::ScrollView* strip() const { return strip_; }
    engine::Button* itemButton(int i) const { return items_[i]; }
    engine::Sprite* icon(int k) const { return icons_[k]; }
    engine::Sprite* clothing(int category) const { return baby_.clothes[category]; }
    engine::Sprite* lips() const { return baby_.lips; }
    engine::Sprite* eyelids() const { return baby_.eyelids; }
    engine::Layer* characterLayer() const { return baby_.layer; }

protected:
    bool Build() override;
    void Touch_Down(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Move(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Up(engine::Vec2 p, engine::Touch& t) override;

private:
    void Choose_Category(int k);
    void Item_Tapped(engine::Button* button);

    engine::Sprite* background_ = nullptr;
    engine::Layer* sidePanel_ = nullptr;
    engine::Layer* mainPanel_ = nullptr;
    engine::Sprite* stripBack_ = nullptr;
    engine::ScrollView* strip_ = nullptr;
    engine::Button* items_[dressup::kItemCount + 1] = {};
    engine::Sprite* icons_[dressup::kCategoryCount + 1] = {};
    Dressed_Baby baby_;

    int category_ = 0;
    int item_ = 0;
    int previous_[dressup::kCategoryCount + 1] = {};
    bool touched_[dressup::kCategoryCount + 1] = {};
    bool done_ = false;
    engine::Vec2 touch_;
};
