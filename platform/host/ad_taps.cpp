// The ads' share of the taps.
#include "platform/host/ad_taps.h"

namespace host {
namespace {
// Claims a tap for the simulated ads, checking the full-screen ones first because they cover the
// smaller boxes.
bool inside(const AdSim::Rect& r, engine::Vec2 p) {
    return r.w > 0 && r.h > 0 && p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
}
}  // namespace

bool adTakesTap(AdSim& ads, engine::Vec2 p, int frameW, int frameH) {
    if (ads.interstitialVisible() || ads.moreAppsVisible()) {
        ads.closeFullScreen();
        return true;
    }
    if (ads.bannerVisible() && inside(ads.bannerRect(frameW, frameH), p)) return true;
    if (ads.rectangleVisible() && inside(ads.rectangleRect(frameW, frameH), p)) return true;
    // The icon has no visibility flag: hidden, it is a zero-size rectangle, which holds no point.
    return inside(ads.iconAd(), p);
}

}  // namespace host
