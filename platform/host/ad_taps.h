// Which taps belong to the simulated ads rather than to the game: a full-screen ad closes on any
// tap, and a tap on a banner or the icon ad would open the advertiser's page. Either way the
// game's picture under the finger never sees the touch.
#pragma once

#include "engine/base/geometry.h"
#include "platform/host/ad_sim.h"

namespace host {

// `p` in frame pixels (origin top-left). True when the ads took the tap (and acted on it).
bool adTakesTap(AdSim& ads, engine::Vec2 p, int frameW, int frameH);

}  // namespace host
