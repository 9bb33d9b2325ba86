// The one way touches and keys reach the game, in both hosts: the window host feeds what the
// mouse, the fingers and the keyboard did, the scenario runner what a script (or a recording of a
// window session) says. Each touch is traced in design units and handed to the engine as frame
// pixels, which the engine turns back, so a replayed session goes through exactly the same
// arithmetic as the live one. Where the host shows ads, a touch the ads take (a stand-in closing,
// a banner tap) never reaches the game, in either host.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/geometry.h"

namespace host {

inline constexpr int kTraceVersion = 1;
inline constexpr int kMaxFingers = 10;

// The first line of every trace: the run's settings, so a reader knows what it is looking at.
std::string traceHeaderLine(uint32_t seed, int frameW, int frameH, int bannerHeight, int start);

class GameInput {
public:
    // Asked when a finger lands, with frame pixels (origin top-left): true gives the whole touch
    // to the ads. Empty: every touch is the game's.
    void setAdFilter(std::function<bool(engine::Vec2)> f) { adFilter_ = std::move(f); }

    // `finger` 1..kMaxFingers; the engine's touch id is finger - 1. `p` in design units.
    void down(engine::Vec2 p, int finger = 1);
    void move(engine::Vec2 p, int finger = 1);
    void up(engine::Vec2 p, int finger = 1);
    void cancel(engine::Vec2 p, int finger = 1);   // the touch was taken away (focus lost)
    void press(int code);
    void release(int code);

    bool fingerDown(int finger) const { return valid(finger) && ((down_ >> (finger - 1)) & 1u); }
    // The lowest finger not on the screen now, 0 when all are.
    int freeFinger() const;

private:
    static bool valid(int finger) { return finger >= 1 && finger <= kMaxFingers; }
    bool forGame(int finger) const { return !((taken_ >> (finger - 1)) & 1u); }
    // The finger lifts: true when its touch was the game's (not the ads'), which then hears the end.
    bool lift(int finger);
    void touch(const char* op, engine::Vec2 p, int finger);

    std::function<bool(engine::Vec2)> adFilter_;
    unsigned down_ = 0;    // bit n - 1: finger n is on the screen
    unsigned taken_ = 0;   // bit n - 1: finger n's touch belongs to the ads
};

}  // namespace host
