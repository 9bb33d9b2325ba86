// The desktop frame clock: real time to fixed steps, carry-over, and the clamp on long gaps.
#include "platform/sdl/frame_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

struct Case {
    const char* name;
    std::vector<double> frames;  // real seconds of each frame
    int steps;                   // fixed steps run over all of them
};

// The totals are exact, so rounding over 144 small additions may not cost the last step. The stall
// counts as 0.25 s, and 0.25 * 60 = 15 steps; the two normal frames after it add one each, giving
// 17.
TEST(FrameClock, TurnsRealTimeIntoFixedSteps) {
    const double s = 1.0 / 60;
    const Case cases[] = {
        {"a second of 60 Hz frames is 60 steps", std::vector<double>(60, s), 60},
        {"a second of 144 Hz frames is still 60 steps", std::vector<double>(144, 1.0 / 144), 60},
        {"a second of 30 Hz frames is 60 steps, two a frame", std::vector<double>(30, 1.0 / 30), 60},
        {"half steps carry over", {s / 2, s / 2, s / 2, s / 2}, 2},
        {"a five-second stall is clamped to a quarter second", {5.0}, 15},
        {"a stall does not eat the frames after it", {5.0, s, s}, 17},
        {"time running backwards adds nothing", {-1.0, s}, 1},
        {"a broken reading adds nothing", {std::numeric_limits<double>::quiet_NaN(), s}, 1},
    };
    // Each case gets a new clock, since a clock carries its remainder from one tick to the next.
    for (const Case& c : cases) {
        host::FrameClock clock;
        int total = 0;
        for (double f : c.frames) total += clock.tick(f);
        EXPECT_EQ(total, c.steps) << c.name;
        // The remainder stays within [0, step) after any input; a NaN that got into it would fail
        // both comparisons.
        EXPECT_GE(clock.carried(), 0) << c.name;
        EXPECT_LT(clock.carried(), clock.step()) << c.name;
    }
}

// Without the reset, 0.9 + 0.5 = 1.4 steps would make the second tick return 1.
TEST(FrameClock, ResetForgetsTheCarriedTime) {
    host::FrameClock clock;
    EXPECT_EQ(clock.tick(0.9 / 60), 0);
    clock.reset();
    EXPECT_EQ(clock.tick(0.5 / 60), 0) << "the carried 0.9 step must not complete a step after a reset";
}

}  // namespace
