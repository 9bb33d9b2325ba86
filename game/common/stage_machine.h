// A scene's stage: one number that only its steps change, and every change written to the trace
// as a "stage" event (scene, from, to), so that scripts and tests follow the stages without
// asking the scene. Where the design keeps the stage in a picture's tag, the machine keeps that
// tag equal to it.
#pragma once

#include <string>

#include "engine/scene/node.h"

namespace kit {

class StageMachine {
public:
    // `scene`: the scene's class, as the trace names it. `initial` is not traced.
    explicit StageMachine(std::string scene, int initial = -1) : scene_(std::move(scene)), stage_(initial) {}

    int stage() const { return stage_; }
    bool is(int s) const { return stage_ == s; }
    // Goes to `to`; a change writes {"ev":"stage","scene":…,"from":…,"to":…}. The same stage
    // again writes nothing.
    void set(int to);
    // Mirrors the stage into `holder`'s tag from now on (the tag is set at once).
    void keepInTagOf(engine::Node* holder);

private:
    std::string scene_;
    int stage_;
    engine::Node* holder_ = nullptr;
};

}  // namespace kit
