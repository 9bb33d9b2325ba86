// The end of one tool and the start of the next, as every activity plays it: a sparkle (with the
// praise voice) where the work was, the baby's happy face, the bar out, the tool's sound stopped
// and the tool leaving the screen; once it has left, the bar back in, the next tool popping in
// with "popup_on.mp3", and that tool's hint.
#pragma once

#include <functional>

#include "engine/base/geometry.h"
#include "engine/scene/effects.h"
#include "engine/scene/node.h"

class Hand_Indication;

namespace kit {

class BabyFace;
class CarriedTool;
class ProgressBar;

inline constexpr float kSparkleDelay = 0.2f;   // the completion burst's delay on the hint layer

struct HandOverParts {
    Hand_Indication* hand = nullptr;   // sparkles on it
    BabyFace* face = nullptr;          // null: no face
    CarriedTool* tool = nullptr;
    ProgressBar* bar = nullptr;        // null: no bar
};

struct HandOver {
    // ---- the tool that ends ----
    engine::Vec2 sparkleAt;            // in the hint layer's space
    bool sparkle = true;
    bool happy = true;                 // Lips_Expression(2)
    bool stopSound = true;             // the tool's kept sound stopped
    engine::ParticleSystem* particle = nullptr;   // a riding particle to stop
    bool barOut = true;
    engine::Vec2 leaveByRaw;           // (0, 0): the tool does not move away
    double leaveSeconds = 0;
    // ---- the tool that comes ----
    bool barIn = true;
    engine::Node* next = nullptr;      // pops in (null: nothing pops)
    std::function<void()> hint;        // the next tool's hint
};

// The whole tail: the ending half now, the coming half once the tool has left (at once when it
// does not move away).
void handOver(const HandOverParts& parts, const HandOver& step);
// The two halves, for screens whose steps come apart (the bath's toys sparkle one by one and
// bring the bottle after the last).
void endTool(const HandOverParts& parts, const HandOver& step);
void bringNext(const HandOverParts& parts, const HandOver& step);

}  // namespace kit
