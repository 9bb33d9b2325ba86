// The shared motions, built from the engine's actions.
#include "game/common/motion.h"

namespace kit {

using namespace engine;

ActionRef popIn(double seconds, float to) { return act::backOut(act::scaleTo(seconds, to)); }
ActionRef flyTo(Vec2 p, double seconds) { return act::easeIn(act::moveTo(seconds, p), 1); }
ActionRef leaveBy(Vec2 deltaRaw, double seconds) { return act::backIn(act::moveBy(seconds, deltaRaw)); }
ActionRef pulse(float grow, double upSeconds, double downSeconds) {
    return act::seq(act::scaleTo(upSeconds, grow), act::scaleTo(downSeconds, 1.0f));
}

}  // namespace kit
