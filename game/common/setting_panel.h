// The settings panel every activity and popup lays over its pictures: home (the exit popup), more
// games, and next, hidden until the activity is complete, which leads through the loading screen
// to the next activity. Building it takes part in the input gate: input opens 1 s later at most.
#pragma once

#include <memory>

#include "engine/scene/widgets.h"
#include "game/app/screen.h"

class ZUB_Setting_Panal : public ScreenLayer {
public:
    static std::unique_ptr<ZUB_Setting_Panal> create();
    bool init();
    const char* className() const override { return "ZUB_Setting_Panal"; }

    // The activity's last tool is done: show next (never in the seventh activity).
    void Level_Complatestn();

    // The buttons' actions (menu items: on release over the item).
    void levelAction();
    void MoreAction();
    void NextAction();

    engine::MenuItem* homeItem() const { return home_; }
    engine::MenuItem* moreItem() const { return more_; }
    engine::MenuItem* nextItem() const { return next_; }
    engine::Menu* nextMenu() const { return nextMenu_; }
    engine::Vec2 lastTouch() const { return location_; }

    static constexpr double kInputDelay = 1.0;
    static constexpr double kKeyBackDelay = 2.0;
    static constexpr float kDressupLift = 50;

private:
    engine::MenuItem* home_ = nullptr;
    engine::MenuItem* more_ = nullptr;
    engine::MenuItem* next_ = nullptr;
    engine::Menu* nextMenu_ = nullptr;
    engine::Vec2 location_;
};
