// Draws the simulated ads over a rendered frame, where the window would show them: the banner
// strip, the rectangle box, the full-screen interstitial and more-games page, the icon ad.
#pragma once

#include "engine/base/image.h"
#include "platform/host/ad_sim.h"

namespace host {

void drawAdOverlays(const AdSim& ads, engine::Image& frame);

}  // namespace host
