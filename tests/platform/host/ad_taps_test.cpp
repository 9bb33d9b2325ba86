// Taps on the simulated ads: full-screen ads close on any tap, banners keep their taps only where
// they are drawn and once they show, and everything else is the game's.
#include "platform/host/ad_taps.h"

#include <gtest/gtest.h>

namespace {

// Asks adTakesTap whether a point in a 600 by 800 frame belongs to an ad, on an AdSim used
// directly without a bridge. The question can change state: a tap taken by a full-screen ad also
// closes it, so the order of calls matters.
constexpr int W = 600, H = 800;

// Despite the name, the banner is not loaded on return: it must be requested and then given 2 s of
// update time.
host::AdSim loadedAds() {
    host::AdSim::Config c;
    c.bannerHeight = 64;
    c.bannerLoadDelay = 2.0;
    c.interstitialTime = 5.0;
    c.moreAppsTime = 8.0;
    return host::AdSim(c);
}

TEST(AdTaps, BannerTakesOnlyItsOwnStripOnceItShows) {
    host::AdSim ads = loadedAds();
    ads.bannerAdTop();
    EXPECT_FALSE(host::adTakesTap(ads, {300, 10}, W, H)) << "still loading: nothing is drawn there yet";
    // Exactly the load delay, so the banner must show at 2.0 s and not only after it.
    ads.update(2.0);
    EXPECT_TRUE(host::adTakesTap(ads, {300, 10}, W, H));
    // With a height of 64 the strip covers rows 0 to 63, so 63 is taken and 64 is not.
    EXPECT_TRUE(host::adTakesTap(ads, {0, 63}, W, H));
    EXPECT_FALSE(host::adTakesTap(ads, {300, 64}, W, H)) << "just below the strip";
    ads.hideBanner();
    EXPECT_FALSE(host::adTakesTap(ads, {300, 10}, W, H));
}

TEST(AdTaps, RectangleAndIconTakeTheirBoxes) {
    host::AdSim ads = loadedAds();
    ads.showRectangleBanner(1);
    const host::AdSim::Rect r = ads.rectangleRect(W, H);
    EXPECT_TRUE(host::adTakesTap(ads, {r.x + 1.0f, r.y + 1.0f}, W, H));
    EXPECT_FALSE(host::adTakesTap(ads, {r.x - 1.0f, r.y + 1.0f}, W, H));
    ads.rectangleBannerHide();
    EXPECT_FALSE(host::adTakesTap(ads, {r.x + 1.0f, r.y + 1.0f}, W, H));
    ads.showIconAd(10, 700, 50, 50);
    EXPECT_TRUE(host::adTakesTap(ads, {20, 720}, W, H));
    // An icon of zero size covers nothing, not even its own corner at 0, 0.
    ads.showIconAd(0, 0, 0, 0);
    EXPECT_FALSE(host::adTakesTap(ads, {0, 0}, W, H));
}

TEST(AdTaps, FullScreenAdsCloseOnAnyTap) {
    for (bool interstitial : {true, false}) {
        host::AdSim ads = loadedAds();
        if (interstitial)
            ads.interstitialAd();
        else
            ads.moreApps();
        EXPECT_TRUE(host::adTakesTap(ads, {300, 400}, W, H));
        EXPECT_FALSE(ads.interstitialVisible() || ads.moreAppsVisible());
        EXPECT_FALSE(host::adTakesTap(ads, {300, 400}, W, H)) << "the next tap is the game's again";
    }
}

}  // namespace
