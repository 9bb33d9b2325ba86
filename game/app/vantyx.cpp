// The ad service bridge: the operations, their host methods and signatures, and the trace of each call.
#include "game/app/vantyx.h"

#include <climits>
#include <optional>
#include <string>

#include "engine/base/trace.h"
#include "engine/bridge/native_bridge.h"

#ifndef NURSERY_AD_CLASS
#error "NURSERY_AD_CLASS (the host's ad class path) is set by the build"
#endif

namespace {

// Turns each ad operation into one static call on the host's ad class, followed by one trace event
// with the method, its signature and any argument or result. Operations without arguments go
// through callVoid, yes/no questions through askYes, and the icon ad through callFourInts. Text
// answers are reduced to a bool or an int before they are traced, so the trace shows what the game
// acted on, not the host's raw text. No state is kept between calls.
constexpr const char* kVoid = "()V";
// These are JNI signatures, argument types in brackets and then the return type. Each must agree
// with the arguments passed beside it and with the host's method.
constexpr const char* kInt = "(I)V";
constexpr const char* kFourInts = "(IIII)V";
constexpr const char* kString = "()Ljava/lang/String;";

engine::TraceEvent adEvent(const char* method, const char* signature) {
    return engine::TraceEvent{.ev = "ad"}.add("method", method).add("sig", signature);
}

void callVoid(const char* method) {
    engine::nativeBridge().callStaticVoid(NURSERY_AD_CLASS, method, kVoid);
    engine::trace(adEvent(method, kVoid));
}

void callFourInts(int x, int y, int w, int h) {
    engine::nativeBridge().callStaticVoidInts(NURSERY_AD_CLASS, "showIconAd", kFourInts, x, y, w, h);
    // The four numbers are joined into a JSON array by hand, for example [10,20,64,64], and so go
    // to the trace as RawJson instead of as a plain string.
    const std::string arg = "[" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
                            std::to_string(h) + "]";
    engine::trace(adEvent("showIconAd", kFourInts).add("arg", engine::RawJson{arg}));
}

// Only the exact text YES counts as true; no answer, "yes" or "YES " all give false.
bool askYes(const char* method) {
    const std::optional<std::string> answer = engine::nativeBridge().callStaticString(NURSERY_AD_CLASS, method, kString);
    const bool yes = answer && *answer == "YES";
    engine::trace(adEvent(method, kString).add("result", yes));
    return yes;
}

// A fixed set of characters, so the result does not depend on the locale as std::isspace would.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

std::string_view Vantyx::adClass() { return NURSERY_AD_CLASS; }

// For example, " +50px" skips the space and the sign, reads 50 and stops at p, giving 50. "-50"
// and "px" both give 0.
int Vantyx::parseBannerHeight(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    // The index moves past the sign in the same step that tests it; a second sign then counts as a
    // non-digit.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    bool digits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        digits = true;
        value = value * 10 + (text[i] - '0');
        // The value is at most INT_MAX before each multiplication, so ten times that plus 9 fits
        // in a long long. "2147483648" is given up at its last digit.
        if (value > INT_MAX) return 0;  // stops before the accumulator could overflow
    }
    if (!digits || negative) return 0;
    return static_cast<int>(value);
}

void Vantyx::showBannerAdsTop() { callVoid("bannerAdTop"); }
void Vantyx::showBannerAdsBottom() { callVoid("bannerAdBottom"); }
void Vantyx::hideBannerAds() { callVoid("hideBanner"); }
void Vantyx::hideRectangleBanner() { callVoid("rectangleBannerHide"); }
void Vantyx::showInterstitialAds() { callVoid("interstitialAd"); }
void Vantyx::showMoreApps() { callVoid("moreApps"); }
void Vantyx::ShowAlertAD() { callVoid("ShowAlertAD"); }
void Vantyx::ShowIconAD() { callVoid("IconAdShow"); }

void Vantyx::showRectangleBanner(rectangleBannerPostion p) {
    const int position = static_cast<int>(p);
    engine::nativeBridge().callStaticVoidInt(NURSERY_AD_CLASS, "showRectangleBanner", kInt, position);
    engine::trace(adEvent("showRectangleBanner", kInt).add("arg", position));
}

int Vantyx::getBannerHeight() {
    const std::optional<std::string> text =
        engine::nativeBridge().callStaticString(NURSERY_AD_CLASS, "bannerHeight", kString);
    // A missing answer and unusable text both end as 0, so callers need no separate error case.
    const int height = text ? parseBannerHeight(*text) : 0;
    engine::trace(adEvent("bannerHeight", kString).add("result", height));
    return height;
}

bool Vantyx::isAlertADLoaded() { return askYes("isAlertLoaded"); }
bool Vantyx::isIconADLoaded() { return askYes("isIconLoaded"); }
void Vantyx::showIconAd(int x, int y, int w, int h) { callFourInts(x, y, w, h); }
// Hiding has no host method of its own: an icon of zero size at 0,0 is the request.
void Vantyx::hideIconAd() { callFourInts(0, 0, 0, 0); }
