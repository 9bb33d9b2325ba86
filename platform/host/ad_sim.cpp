// The simulated ad service: state changes for each host method, and the self-closing timers.
#include "platform/host/ad_sim.h"

#include <algorithm>

#include "platform/bridge/in_process_bridge.h"

namespace host {

void AdSim::registerOn(platform::InProcessBridge& bridge, std::string_view classPath) {
    const std::string cls(classPath);
    bridge.registerVoid(cls, "bannerAdTop", "()V", [this] { bannerAdTop(); });
    bridge.registerVoid(cls, "bannerAdBottom", "()V", [this] { bannerAdBottom(); });
    bridge.registerVoid(cls, "hideBanner", "()V", [this] { hideBanner(); });
    bridge.registerInt(cls, "showRectangleBanner", "(I)V", [this](int p) { showRectangleBanner(p); });
    bridge.registerVoid(cls, "rectangleBannerHide", "()V", [this] { rectangleBannerHide(); });
    bridge.registerVoid(cls, "interstitialAd", "()V", [this] { interstitialAd(); });
    bridge.registerVoid(cls, "moreApps", "()V", [this] { moreApps(); });
    bridge.registerString(cls, "bannerHeight", "()Ljava/lang/String;", [this] { return bannerHeightText(); });
    // The alert and icon ads are offered by every host but no screen shows them: they have
    // nothing to load, so they never report as loaded.
    bridge.registerVoid(cls, "ShowAlertAD", "()V", [] {});
    bridge.registerVoid(cls, "IconAdShow", "()V", [] {});
    bridge.registerString(cls, "isAlertLoaded", "()Ljava/lang/String;", [] { return std::string("NO"); });
    bridge.registerString(cls, "isIconLoaded", "()Ljava/lang/String;", [] { return std::string("NO"); });
    bridge.registerFourInts(cls, "showIconAd", "(IIII)V",
                            [this](int x, int y, int w, int h) { showIconAd(x, y, w, h); });
}

void AdSim::update(double dt) {
    if (dt <= 0) return;
    if (requested_ && loadLeft_ > 0) loadLeft_ -= dt;
    if (interstitialLeft_ > 0) interstitialLeft_ = std::max(0.0, interstitialLeft_ - dt);
    if (moreAppsLeft_ > 0) moreAppsLeft_ = std::max(0.0, moreAppsLeft_ - dt);
}

void AdSim::bannerAdTop() {
    if (!requested_) loadLeft_ = config_.bannerLoadDelay;
    requested_ = true;
    banner_ = BannerPlace::Top;
}

void AdSim::bannerAdBottom() {
    if (!requested_) loadLeft_ = config_.bannerLoadDelay;
    requested_ = true;
    banner_ = BannerPlace::Bottom;
}

// A hidden banner stays loaded: the SDK keeps it and reports its height, as the screens expect
// when they squeeze under a banner the loading screen hid for a moment.
void AdSim::hideBanner() { banner_ = BannerPlace::None; }

void AdSim::showRectangleBanner(int position) {
    rectangle_ = true;
    rectanglePos_ = position;
}

void AdSim::rectangleBannerHide() { rectangle_ = false; }

void AdSim::interstitialAd() { interstitialLeft_ = config_.interstitialTime; }

void AdSim::moreApps() { moreAppsLeft_ = config_.moreAppsTime; }

std::string AdSim::bannerHeightText() const {
    if (!bannerLoaded() || config_.bannerHeight <= 0) return "0";
    return std::to_string(config_.bannerHeight);
}

void AdSim::showIconAd(int x, int y, int w, int h) { icon_ = {x, y, w, h}; }

void AdSim::closeFullScreen() {
    interstitialLeft_ = 0;
    moreAppsLeft_ = 0;
}

AdSim::Rect AdSim::bannerRect(int frameW, int frameH) const {
    const int h = std::min(config_.bannerHeight, frameH);
    if (banner_ == BannerPlace::Bottom) return {0, frameH - h, frameW, h};
    return {0, 0, frameW, h};
}

AdSim::Rect AdSim::rectangleRect(int frameW, int frameH) const {
    const int w = std::min(300, frameW), h = std::min(250, frameH);
    const int y = rectanglePos_ == 1 ? frameH * 55 / 100 : (frameH - h) / 2;
    return {(frameW - w) / 2, std::min(y, frameH - h), w, h};
}

}  // namespace host
