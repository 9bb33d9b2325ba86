// The pour of the milk bottle and of the blender alike: the tool in the finger tilts over, holds
// while it pours, tilts back, goes home and rests (parked) a moment, while every touch is ignored;
// the tool's own picture leaves meanwhile.
#pragma once

#include <functional>
#include <utility>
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

// Its pour over, the tool's own picture shows again where it waited and leaves to the right; then
// `gone` (the sparkle and the next hint).
inline engine::ActionRef toolLeaves(std::function<void()> gone) {
    using namespace engine;
    return act::seq(act::delay(kToolLeavesAfter), act::show(), act::moveBy(kToolLeaveTime, kToolsAwayRaw),
                    act::call(std::move(gone)));
}

}  // namespace kitchen
