// A small stand-in for the host application's ad class, used to test the JNI ad bridge against a
// real VM: each static ad method records its call (with its arguments) in a list the test reads back,
// and the answers to the questions (banner height, loaded ads) are set by the test.
package org.nursery.host;

import java.util.ArrayList;
import java.util.List;

public final class AdService {
    private static final List<String> calls = new ArrayList<>();
    private static String bannerHeightText = "0";
    private static String alertLoaded = "NO";
    private static String iconLoaded = "NO";
    private static boolean failing = false;

    private AdService() {}

    private static synchronized void record(String call) {
        calls.add(call);
        // A failing host still records the attempt, so a test can tell "not reached" from "threw".
        if (failing) throw new IllegalStateException("ad service down: " + call);
    }

    // The ad methods, as the game calls them.
    public static void bannerAdTop() { record("bannerAdTop"); }
    public static void bannerAdBottom() { record("bannerAdBottom"); }
    public static void hideBanner() { record("hideBanner"); }
    public static void showRectangleBanner(int position) { record("showRectangleBanner " + position); }
    public static void rectangleBannerHide() { record("rectangleBannerHide"); }
    public static void interstitialAd() { record("interstitialAd"); }
    public static void moreApps() { record("moreApps"); }
    public static void ShowAlertAD() { record("ShowAlertAD"); }
    public static void IconAdShow() { record("IconAdShow"); }
    public static void showIconAd(int x, int y, int w, int h) {
        record("showIconAd " + x + " " + y + " " + w + " " + h);
    }
    public static String bannerHeight() {
        record("bannerHeight");
        // A fresh object on every call, like a real host building its answer.
        return bannerHeightText == null ? null : new String(bannerHeightText);
    }
    public static String isAlertLoaded() { record("isAlertLoaded"); return alertLoaded; }
    public static String isIconLoaded() { record("isIconLoaded"); return iconLoaded; }

    // For the test.
    public static synchronized String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }
    public static synchronized void setBannerHeightText(String text) { bannerHeightText = text; }
    public static synchronized void setLoaded(String alert, String icon) { alertLoaded = alert; iconLoaded = icon; }
    public static synchronized void setFailing(boolean fail) { failing = fail; }
}
