// Fixed-step accumulation with a clamp on each frame's real gap.
#include "platform/sdl/frame_clock.h"

#include <algorithm>
#include <cmath>

namespace host {

int FrameClock::tick(double realSeconds) {
    if (!std::isfinite(realSeconds) || realSeconds < 0) realSeconds = 0;
    carry_ += std::min(realSeconds, maxGap_);
    // A hair of tolerance: 1/60 added sixty times must give sixty steps, not fifty-nine.
    const int steps = static_cast<int>(std::floor(carry_ / step_ + 1e-6));
    carry_ = std::max(0.0, carry_ - steps * step_);
    return steps;
}

}  // namespace host
