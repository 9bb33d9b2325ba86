// The title screen: the baby, three hopping toys, the title, play, more games and the sound
// toggle (the only mute switch). Any key ends the application; play leads to the chooser.
#pragma once

#include <memory>

#include "engine/scene/effects.h"
#include "engine/scene/sprite.h"
#include "game/app/decode_ahead.h"
#include "game/app/screen.h"

class ZUB_Main_Screen : public ScreenLayer {
public:
    static std::unique_ptr<engine::Scene> createScene();
    // The pictures this screen shows, in the order it first asks for them.
    static PictureList pictures();
    const char* className() const override { return "ZUB_Main_Screen"; }
    bool init();

    void Toy_IdelEffect();
    void Entry_Sound();
    void ReplaceScene();

    bool onTouchBegan(engine::Touch& t) override;
    void onTouchMoved(engine::Touch& t) override;
    void onTouchEnded(engine::Touch& t) override;
    void onKeyReleased(int keyCode) override;

    // For tests and the debug overlay.
    engine::Sprite* soundToggle() const { return sound_; }
    engine::Sprite* playButton() const { return play_; }
    engine::Sprite* moreGamesButton() const { return moreGames_; }
    engine::Sprite* title() const { return title_; }
    engine::Sprite* toy(int n) const { return n >= 1 && n <= 3 ? toys_[n - 1] : nullptr; }

private:
    void keepTouch(const engine::Touch& t);
    void toggleSound();

    engine::Sprite* background_ = nullptr;
    engine::Sprite* title_ = nullptr;
    engine::Sprite* character_ = nullptr;
    engine::Sprite* eyeBlink_ = nullptr;
    engine::Sprite* toys_[3] = {};
    engine::Sprite* play_ = nullptr;
    engine::Sprite* moreGames_ = nullptr;
    engine::Sprite* sound_ = nullptr;
    engine::ParticleSystem* sparkle_ = nullptr;
    engine::Vec2 location_;
};
