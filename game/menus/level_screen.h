// The activity chooser: seven picture buttons fly in; a tap picks an activity (isSelectedLevel),
// asks for a full-screen ad and opens it. Back (button or key) returns to the title screen.
#pragma once

#include <memory>

#include "engine/scene/effects.h"
#include "engine/scene/sprite.h"
#include "game/app/decode_ahead.h"
#include "game/app/screen.h"

class ZUB_Level_Screen : public ScreenLayer {
public:
    static std::unique_ptr<engine::Scene> createScene();
    // The pictures this screen shows, in the order it first asks for them.
    static PictureList pictures();
    const char* className() const override { return "ZUB_Level_Screen"; }
    bool init();

    void Random_Effect();
    void Replace_PlayArea();
    void Replace_MainScreen();

    bool onTouchBegan(engine::Touch& t) override;
    void onTouchMoved(engine::Touch& t) override;
    void onTouchEnded(engine::Touch& t) override;
    void onKeyReleased(int keyCode) override;

    // For tests and the debug overlay.
    engine::Sprite* activityButton(int n) const { return n >= 1 && n <= 7 ? buttons_[n] : nullptr; }
    engine::Sprite* backButton() const { return back_; }
    engine::Sprite* moreGamesButton() const { return moreGames_; }

private:
    void keepTouch(const engine::Touch& t);

    engine::Sprite* background_ = nullptr;
    engine::Sprite* tag_ = nullptr;
    engine::Sprite* back_ = nullptr;
    engine::Sprite* moreGames_ = nullptr;
    engine::Sprite* buttons_[8] = {};  // 1..7; slot 0 unused so the number is the index
    engine::ParticleSystem* sparkle_ = nullptr;
    engine::Vec2 location_;
};
