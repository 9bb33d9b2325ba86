// The progress bar of the activities: "EV_Progress_Back.png" waiting off screen, the bar
// "EV_Progress_Front.png" inside it filling upward from the bottom; it slides in at 0 % when a
// tool starts, gains a fixed step per spot done, and slides out full when the tool ends.
#pragma once

#include "engine/base/geometry.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite.h"

namespace kit {

class ProgressBar {
public:
    struct Setup {
        engine::Vec2 out{1500, 500};   // design units, off screen to the right
        engine::Vec2 in{700, 500};
        double slide = 0.4;            // back-out in, back-in out
        bool fillWhenOut = true;       // slideOut shows it full first (the bath does; some screens keep the value)
        // The back is named "progress_back" (scripts: @name:progress_back) unless the screen
        // marks in and out by its name ("IN" / "OUT"), as some do.
        bool nameIsState = false;
        // Screens whose bar comes in and goes out by its state: in only from out and out only from
        // in (a second call does nothing), each stopping the other's slide; out waits `outDelay`
        // first and the bar is back at 0 % only once it is gone (so it comes in with what it had).
        bool toggles = false;
        double outDelay = 0;
        int z = 0;
    };

    // Adds the back to `parent` at setup.out and the bar inside it at 0 %.
    void build(engine::Node* parent, const Setup& setup);
    void build(engine::Node* parent) { build(parent, Setup{}); }

    void slideIn();                    // 0 %, then to `in`
    void slideOut();                   // (100 %,) then to `out`
    void add(float step);              // saturates at 100
    void set(float percent);
    float percent() const;
    bool isIn() const { return in_; }

    engine::Sprite* back() const { return back_; }
    engine::ProgressTimer* bar() const { return bar_; }

private:
    Setup setup_;
    engine::Sprite* back_ = nullptr;
    engine::ProgressTimer* bar_ = nullptr;
    bool in_ = false;
};

}  // namespace kit
