// The pour of the milk bottle and of the blender alike: the tool in the finger tilts over, holds
// while it pours, tilts back, goes home and rests (parked) a moment; while it runs, every touch is
// ignored.
#pragma once

#include <vector>

#include "engine/action/action.h"
#include "game/activities/eating/kitchen_data.h"
#include "game/common/layout.h"

namespace kitchen {

// Where `stop` (the powder's sound stopped) stands: at the end of the hold (the milk bottle), or
// once the tool is upright again (the blender).
enum class StopAt { End_Of_Hold, Upright };

inline engine::ActionRef pourOver(engine::Vec2 home, engine::ActionRef stop = nullptr,
                                  StopAt when = StopAt::End_Of_Hold) {
    using namespace engine;
    std::vector<ActionRef> steps = {act::rotateTo(kTiltTime, kPourTilt), act::delay(kPourHold)};
    if (stop && when == StopAt::End_Of_Hold) steps.push_back(stop);
    steps.push_back(act::rotateTo(kTiltTime, 0));
    if (stop && when == StopAt::Upright) steps.push_back(stop);
    steps.insert(steps.end(),
                 {act::moveTo(kBackHomeTime, home), act::place(kit::kPark), act::delay(kRestAfterPour)});
    return act::sequence(steps);
}

}  // namespace kitchen
