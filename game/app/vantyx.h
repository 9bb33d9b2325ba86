// Vantyx: the game's only way to the host's ad service (banners, full-screen ads, more games).
// Each operation calls one static method of the host's ad class through the installed native-call
// bridge and reports the call to the trace; a missing method does nothing (and answers 0 / false).
#pragma once

#include <string_view>

// Where the host puts the rectangle banner; the host's ad class gives the numbers their meaning.
enum rectangleBannerPostion : int {
    kRectangleBannerDialog = 1,  // the one value in use: loading screen and exit popup
};

class Vantyx {
public:
    static void showBannerAdsTop();                         // "bannerAdTop"
    static void showBannerAdsBottom();                      // "bannerAdBottom" (no screen calls it)
    static void hideBannerAds();                            // "hideBanner"
    static void showRectangleBanner(rectangleBannerPostion p);  // "showRectangleBanner", (I)V
    static void hideRectangleBanner();                      // "rectangleBannerHide"
    static void showInterstitialAds();                      // "interstitialAd"
    static void showMoreApps();                             // "moreApps"
    static int getBannerHeight();                           // "bannerHeight", pixels; 0 when unknown

    // Offered by the host, called by no screen.
    static void ShowAlertAD();                              // "ShowAlertAD"
    static void ShowIconAD();                               // "IconAdShow"
    static bool isAlertADLoaded();                          // "isAlertLoaded" answered "YES"
    static bool isIconADLoaded();                           // "isIconLoaded" answered "YES"
    static void showIconAd(int x, int y, int w, int h);     // "showIconAd", (IIII)V, screen pixels
    static void hideIconAd();                               // "showIconAd" with all zeros

    // The host's ad class path, a build setting (NURSERY_AD_CLASS).
    static std::string_view adClass();

    // The host's banner-height text as pixels: leading white space skipped, an optional sign, then
    // decimal digits up to the first other character. No number gives 0, and so does a negative
    // or an out-of-range one: a height that cannot be a banner must not squeeze the screen.
    static int parseBannerHeight(std::string_view text);
};
