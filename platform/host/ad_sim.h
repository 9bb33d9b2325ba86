// The host's ad service, simulated honestly by the host (never by the game): it answers every
// static method of the ad class on the in-process bridge and keeps the state a real ad SDK would
// show (top banner strip, rectangle box, interstitial, more-games page), so screenshots show it.
// No window or SDL here: the headless and desktop hosts share it and draw its state themselves.
#pragma once

#include <string>
#include <string_view>

namespace platform {
class InProcessBridge;
}

namespace host {

class AdSim {
public:
    struct Config {
        int bannerHeight = 0;         // pixels the banner takes once it has loaded; 0 = no banner
        double bannerLoadDelay = 0;   // seconds of game time from the first request to the banner
        double interstitialTime = 3;  // seconds a full-screen ad stays up before it closes itself
        double moreAppsTime = 3;      // the same for the more-games page
    };
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
    };

    AdSim() = default;
    explicit AdSim(Config c) : config_(c) {}

    // Registers every method of the ad class `classPath` on the bridge; the bridge must outlive
    // the registration's use, and this object must outlive the bridge's use of it.
    void registerOn(platform::InProcessBridge& bridge, std::string_view classPath);

    // Game time passes: banners load, full-screen ads close themselves.
    void update(double dt);

    // ---- the host methods (what the bridge calls) ----
    void bannerAdTop();
    void bannerAdBottom();
    void hideBanner();
    void showRectangleBanner(int position);
    void rectangleBannerHide();
    void interstitialAd();
    void moreApps();
    std::string bannerHeightText() const;  // "0" until the banner was asked for and has loaded
    void showIconAd(int x, int y, int w, int h);  // all zeros hides it
    void closeFullScreen();                // the child closes the interstitial / more-games page

    // ---- what the window would show ----
    enum class BannerPlace { None, Top, Bottom };
    BannerPlace bannerPlace() const { return banner_; }
    bool bannerLoaded() const { return requested_ && loadLeft_ <= 0; }
    bool bannerVisible() const { return banner_ != BannerPlace::None && bannerLoaded() && config_.bannerHeight > 0; }
    bool rectangleVisible() const { return rectangle_; }
    int rectanglePosition() const { return rectanglePos_; }
    bool interstitialVisible() const { return interstitialLeft_ > 0; }
    bool moreAppsVisible() const { return moreAppsLeft_ > 0; }
    Rect iconAd() const { return icon_; }
    const Config& config() const { return config_; }

    // Where the overlays sit in a frame of w x h pixels (the rectangle banner is the usual
    // 300 x 250 box, centred horizontally, a little below the middle for position 1).
    Rect bannerRect(int frameW, int frameH) const;
    Rect rectangleRect(int frameW, int frameH) const;

private:
    Config config_;
    BannerPlace banner_ = BannerPlace::None;
    bool requested_ = false;
    double loadLeft_ = 0;
    bool rectangle_ = false;
    int rectanglePos_ = 0;
    double interstitialLeft_ = 0;
    double moreAppsLeft_ = 0;
    Rect icon_;
};

}  // namespace host
