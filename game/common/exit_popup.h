// The pause dialog of an activity: freezes the game, asks whether to leave, swaps the top banner for
// a rectangle banner and offers yes (to the activity chooser), no (resume) and more games.
// open_check is 1 exactly while one is open, so only one opens at a time.
#pragma once

#include <memory>

#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "engine/scene/widgets.h"
#include "game/app/decode_ahead.h"

class Exit_PopUp_Ad_View : public engine::Layer {
public:
    static std::unique_ptr<Exit_PopUp_Ad_View> create();
    // The pictures the dialog shows, for its activity to decode ahead.
    static PictureList pictures();
    bool init();
    ~Exit_PopUp_Ad_View() override;
    const char* className() const override { return "Exit_PopUp_Ad_View"; }

    // The buttons act on touch down (the Began event); the other events are ignored.
    void Yes_touchEvent(engine::Button* sender, engine::Button::TouchEvent type);
    void No_touchEvent(engine::Button* sender, engine::Button::TouchEvent type);
    void More_touchEvent(engine::Button* sender, engine::Button::TouchEvent type);

    bool isOpen() const { return open_; }
    engine::Button* blocker() const { return blocker_; }
    engine::Sprite* dialog() const { return dialog_; }
    engine::Button* yesButton() const { return yes_; }
    engine::Button* noButton() const { return no_; }
    engine::Button* moreButton() const { return more_; }
    engine::Vec2 lastTouch() const { return location_; }

    static constexpr int kZOrder = 200;           // on its opener
    static constexpr float kDrawOrder = 1;        // global drawing order of its members
    static constexpr engine::Vec2 kPark{10000, 10000};

private:
    engine::Button* blocker_ = nullptr;
    engine::Sprite* dialog_ = nullptr;
    engine::Button* yes_ = nullptr;
    engine::Button* no_ = nullptr;
    engine::Button* more_ = nullptr;
    engine::Size win_;
    float sx_ = 1, sy_ = 1;
    engine::Vec2 location_;
    bool open_ = false;
};

// The opening protocol every opener uses (home button, key release): nothing while one is open;
// otherwise sound effects and music paused, the engine paused, a fresh popup added to `parent` at
// z-order 200. Returns the popup, or nullptr when one was already open.
Exit_PopUp_Ad_View* Open_Exit_PopUp(engine::Node& parent);
