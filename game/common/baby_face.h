// The baby's face as the activities show it: its parts from a table (eyes, body, lips, brows,
// lids), the eyelids blinking on a loop of their own, and the lips: a brief happy face that holds
// its second against other calls, an attentive and a delighted face, and the idle face that comes
// a while after the last call. The lips keep their own timers (on the lips node, by name), so no
// other picture's actions are borrowed.
#pragma once

#include <span>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/scene/sprite.h"

namespace kit {

// Lips_Expression(type): the numbers every activity uses.
enum Face : int { Idle = 1, Happy = 2, Attentive = 3, Delighted = 4 };

class BabyFace {
public:
    struct Part {
        const char* picture;
        engine::Vec2 at;       // design units in the parent
        const char* name;      // node name (scripts and tests)
    };
    struct Setup {
        std::span<const Part> parts;   // in drawing order
        int lips = -1, eyelids = -1;   // indexes into parts
        const char* happy = "EV_Character_Lips_Exp_1.png";      // also the delighted face
        const char* attentive = "EV_Character_Lips_Exp_2.png";  // also where the happy face returns
        const char* idleFormat = "EV_Character_Lips_Exp_%d.png";
        int idleFirst = 4, idleLast = 5;   // the idle face's %d, drawn uniformly
        double idleAfter = 8.0;            // seconds after the last call
        double happyFor = 1.0;
        double eyesOpenFor = 2.0, eyesShutFor = 0.15;   // one blink: lids hidden, then shown
    };

    // Adds the parts to `parent`, then starts the blink and the idle face.
    void build(engine::Node* parent, const Setup& setup);

    // Lips_Expression: the idle timer is cancelled; while the happy face holds nothing else
    // happens; then the face of `type` (other numbers: nothing).
    void express(int type);
    void blink();       // the eyelids' loop (again)
    void shutEyes();    // loop stopped, lids shown
    bool holdsHappy() const;
    bool idlePending() const;

    engine::Sprite* part(size_t i) const { return parts_[i]; }
    engine::Sprite* lips() const { return lips_; }
    engine::Sprite* eyelids() const { return eyelids_; }

private:
    Setup setup_;
    std::vector<engine::Sprite*> parts_;
    engine::Sprite* lips_ = nullptr;
    engine::Sprite* eyelids_ = nullptr;
};

}  // namespace kit
