// The desktop frame loop's clock: real time turned into fixed 1/60 s game steps. Time left over
// carries to the next frame; a long gap (a pause in the debugger, a minimised window, a slow disk)
// is clamped, so the game never leaps ahead in one frame.
#pragma once

namespace host {

class FrameClock {
public:
    explicit FrameClock(double step = 1.0 / 60, double maxGap = 0.25) : step_(step), maxGap_(maxGap) {}

    // Real seconds since the previous frame; returns the number of fixed steps to run now.
    int tick(double realSeconds);
    // Forgets the time carried over (after the game was in the background).
    void reset() { carry_ = 0; }

    double step() const { return step_; }
    double carried() const { return carry_; }

private:
    double step_, maxGap_;
    double carry_ = 0;
};

}  // namespace host
