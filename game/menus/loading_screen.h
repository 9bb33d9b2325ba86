// The loading screen between two activities: the baby, a bar that fills in about five seconds
// with a percentage label, and a rectangle banner in place of the top banner. When the bar is
// full it opens the activity numbered isSelectedLevel through its own table.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "game/app/decode_ahead.h"

class Loading_AD : public engine::Layer {
public:
    static std::unique_ptr<engine::Scene> createScene();
    // The pictures this screen shows, in the order it first asks for them.
    static PictureList pictures();
    const char* className() const override { return "Loading_AD"; }
    bool init();

    void progressbar_fill_start();
    void progress_done();

    bool onTouchBegan(engine::Touch& t) override;

    // The percent label's text for a percentage: the whole number right-aligned in three
    // characters and a percent sign ("  2%" ... "100%").
    static std::string percentText(float percent);

    // For tests.
    engine::ProgressTimer* bar() const { return bar_; }
    engine::Label* percentLabel() const { return percent_; }
    engine::Label* titleLabel() const { return title_; }
    engine::Sprite* moreGamesButton() const { return moreGames_; }

private:
    void openNext();

    float sx_ = 1, sy_ = 1;
    engine::ProgressTimer* bar_ = nullptr;
    engine::Label* title_ = nullptr;
    engine::Label* percent_ = nullptr;
    engine::Sprite* moreGames_ = nullptr;
};
