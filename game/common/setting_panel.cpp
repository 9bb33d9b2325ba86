// The settings panel: three one-item menus (home, more games, next), its part of the input gate,
// and the way on to the next activity once the current one is complete.
#include "game/common/setting_panel.h"

#include "engine/action/action.h"
#include "engine/audio/audio.h"
#include "engine/director/director.h"
#include "game/app/navigation.h"
#include "game/app/state.h"
#include "game/app/vantyx.h"
#include "game/common/exit_popup.h"

namespace {

using namespace engine;

constexpr const char* kClick = "button_press.mp3";
constexpr float kRowY = 896;
constexpr float kHomeX = 54;
constexpr float kNextX = 712;
constexpr float kMoreX = 149;      // scaled; then 30 raw units to the right
constexpr float kMoreRawShift = 30;
constexpr int kLastActivity = 7;

ActionRef pulse() {
    const float m = meanScale();
    return act::forever(act::seq(act::scaleTo(0.5, 0.9f * m), act::scaleTo(0.5, 1.0f * m)));
}

}  // namespace

std::unique_ptr<ZUB_Setting_Panal> ZUB_Setting_Panal::create() {
    auto panel = std::make_unique<ZUB_Setting_Panal>();
    if (!panel->init()) return nullptr;
    return panel;
}

bool ZUB_Setting_Panal::init() {
    const float lift = DressupButton ? kDressupLift : 0;
    const float rowY = kRowY + 0.6f * IPHONEHEIGHT;

    auto place = [this](const char* picture, Vec2 at, void (ZUB_Setting_Panal::*action)()) {
        auto item = MenuItem::create(picture, picture, [this, action](MenuItem*) { (this->*action)(); });
        item->setScale(POSX, POSY);
        MenuItem* raw = item.get();
        Menu* menu = addChild(Menu::create(std::move(item)));
        menu->setPosition(at);
        return std::pair{raw, menu};
    };

    home_ = place("ZUB_btn_level.png", {kHomeX * POSX, (rowY + lift) * POSY}, &ZUB_Setting_Panal::levelAction).first;

    more_ = place("ZUB_btn_moregames.png", {kMoreX * POSX + kMoreRawShift, (rowY + lift) * POSY},
                  &ZUB_Setting_Panal::MoreAction).first;
    more_->runAction(pulse());

    auto [next, nextMenu] = place("ZUB_btn_next.png", {kNextX * POSX, rowY * POSY}, &ZUB_Setting_Panal::NextAction);
    next_ = next;
    nextMenu_ = nextMenu;
    next_->setVisible(false);
    nextMenu_->setVisible(false);
    next_->runAction(pulse());

    scheduleKeyBackON(kKeyBackDelay);

    TouchListener l;
    l.onBegan = [this](Touch& t) {
        location_ = convertToNodeSpace(t.location);
        return true;
    };
    director().eventDispatcher().addTouchListener(this, std::move(l));

    // Shared dispatch: this opens input for the whole scene 1 s from now at the latest.
    gateInputFor(kInputDelay);
    return true;
}

void ZUB_Setting_Panal::Level_Complatestn() {
    if (isSelectedLevel >= kLastActivity) return;
    next_->setVisible(true);
    nextMenu_->setVisible(true);
}

void ZUB_Setting_Panal::levelAction() {
    audio().playEffect(kClick);
    if (open_check != 0) return;
    Open_Exit_PopUp(*this);
}

void ZUB_Setting_Panal::MoreAction() {
    audio().playEffect(kClick);
    Vantyx::showMoreApps();
}

void ZUB_Setting_Panal::NextAction() {
    // A finger that was already on next when the pause dialog opened: leaving now would go to the
    // loading screen with the engine still paused, and nothing there would ever move.
    if (open_check != 0) {
        audio().playEffect(kClick);
        return;
    }
    audio().stopAllEffects();
    if (isSelectedLevel < kLastActivity) ++isSelectedLevel;
    audio().playEffect(kClick);
    openLoading();
}
