// The simulated ad service through the bridge, as the game reaches it: the banner height appears
// only once the banner was asked for (and has loaded), full-screen ads close themselves.
#include "platform/host/ad_sim.h"

#include <gtest/gtest.h>

#include "platform/bridge/in_process_bridge.h"

namespace host {
namespace {

// Drives an AdSim through an in-process bridge by class, method name and signature, then reads the
// outcome back through the bridge or from the object itself. A test calls make first, since that
// sets the configuration and registers the methods. Ad time moves on by explicit update calls, so
// no test waits for a real clock.
constexpr const char* kClass = "org/test/Ads";
constexpr const char* kString = "()Ljava/lang/String;";

class AdSimBridge : public ::testing::Test {
protected:
    // The configured AdSim is put in place before it is registered. Bridge calls act on this same
    // member, so tests can check a call's effect on ads directly.
    void make(AdSim::Config c) {
        ads = AdSim(c);
        ads.registerOn(bridge, kClass);
    }
    // The fallback text differs from "0", so a method that could not be called is not mistaken for
    // a banner of no height.
    std::string height() { return bridge.callStaticString(kClass, "bannerHeight", kString).value_or("<missing>"); }
    platform::InProcessBridge bridge;
    AdSim ads;
};

TEST_F(AdSimBridge, BannerHeightOnlyAfterTheBannerWasAskedForAndLoaded) {
    make({.bannerHeight = 100, .bannerLoadDelay = 2});
    EXPECT_EQ(height(), "0");
    ASSERT_TRUE(bridge.callStaticVoid(kClass, "bannerAdTop", "()V"));
    EXPECT_EQ(height(), "0");
    // 1.5 s is short of the 2 s load delay; the next step brings the total to 2.1 s and passes it.
    ads.update(1.5);
    EXPECT_EQ(height(), "0");
    ads.update(0.6);
    EXPECT_EQ(height(), "100");
    EXPECT_TRUE(ads.bannerVisible());
    // Hiding keeps the loaded banner's height: the SDK still has it.
    bridge.callStaticVoid(kClass, "hideBanner", "()V");
    EXPECT_FALSE(ads.bannerVisible());
    EXPECT_EQ(height(), "100");
}

TEST_F(AdSimBridge, NoBannerHeightMeansZero) {
    make({});
    bridge.callStaticVoid(kClass, "bannerAdTop", "()V");
    EXPECT_EQ(height(), "0");
    EXPECT_FALSE(ads.bannerVisible());
}

TEST_F(AdSimBridge, EveryAdMethodIsThereWithItsSignature) {
    make({});
    for (const char* m : {"bannerAdTop", "bannerAdBottom", "hideBanner", "rectangleBannerHide", "interstitialAd", "moreApps",
                          "ShowAlertAD", "IconAdShow"})
        EXPECT_TRUE(bridge.callStaticVoid(kClass, m, "()V")) << m;
    EXPECT_TRUE(bridge.callStaticVoidInt(kClass, "showRectangleBanner", "(I)V", 1));
    EXPECT_TRUE(bridge.callStaticVoidInts(kClass, "showIconAd", "(IIII)V", 1, 2, 3, 4));
    // These queries answer with the text "NO", not with a boolean.
    EXPECT_EQ(bridge.callStaticString(kClass, "isAlertLoaded", kString), "NO");
    EXPECT_EQ(bridge.callStaticString(kClass, "isIconLoaded", kString), "NO");
    EXPECT_FALSE(bridge.callStaticVoid(kClass, "showRectangleBanner", "()V"));  // wrong signature: missing
}

TEST_F(AdSimBridge, RectangleAndFullScreenAds) {
    make({.interstitialTime = 3});
    bridge.callStaticVoidInt(kClass, "showRectangleBanner", "(I)V", 1);
    EXPECT_TRUE(ads.rectangleVisible());
    const AdSim::Rect r = ads.rectangleRect(768, 1024);
    EXPECT_EQ(r.w, 300);
    EXPECT_EQ(r.h, 250);
    EXPECT_LE(r.y + r.h, 1024);
    bridge.callStaticVoid(kClass, "rectangleBannerHide", "()V");
    EXPECT_FALSE(ads.rectangleVisible());

    bridge.callStaticVoid(kClass, "interstitialAd", "()V");
    EXPECT_TRUE(ads.interstitialVisible());
    // 2.9 s leaves the 3 s ad open, and 0.2 s more makes 3.1 s, which closes it.
    ads.update(2.9);
    EXPECT_TRUE(ads.interstitialVisible());
    ads.update(0.2);
    EXPECT_FALSE(ads.interstitialVisible());
    bridge.callStaticVoidInts(kClass, "showIconAd", "(IIII)V", 0, 0, 0, 0);
    EXPECT_EQ(ads.iconAd().w, 0);
}

}  // namespace
}  // namespace host
