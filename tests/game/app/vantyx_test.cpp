// Vantyx against an in-process host: every operation reaches its host method under the configured
// class path with the right signature and argument, is reported to the trace, and a missing host
// leaves the game with nothing done and a banner height of 0. Also the banner-height text reading.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/trace.h"
#include "game/app/vantyx.h"
#include "platform/bridge/in_process_bridge.h"

namespace {

// Each row goes through the same reading: leading whitespace is skipped, one plus sign may follow,
// then digits are taken up to the first other character. So "12.9" stops at the dot and gives 12,
// "1 20" stops at the space and gives 1, and "0x1F" stops at the x with only the 0 read. Text with
// no digit where the number should begin gives 0.
TEST(ParseBannerHeight, ReadsTheLeadingDecimalNumber) {
    struct Case {
        const char* text;
        int height;
    };
    const Case cases[] = {
        {"120", 120},
        {" 120", 120},
        {"\t\n\r\v\f 7", 7},
        {"120px", 120},
        {"12.9", 12},
        {"1 20", 1},
        {"+42", 42},
        {"007", 7},
        {"0x1F", 0},
        {"abc", 0},
        {"", 0},
        {" ", 0},
        {"+", 0},
        {"px120", 0},
        // A negative banner cannot free room at the top: it reads as no banner.
        {"-5", 0},
        {"-0", 0},
        {"- 5", 0},
        // Out of int's range reads as no banner rather than a height that would fold the screen away.
        {"2147483647", INT_MAX},
        {"2147483648", 0},
        {"99999999999", 0},
        {"99999999999999999999999999999999", 0},
        {"-99999999999", 0},
    };
    // The quotes around the text keep rows that hold only spaces or nothing readable in a failure
    // message.
    for (const Case& c : cases) EXPECT_EQ(Vantyx::parseBannerHeight(c.text), c.height) << '"' << c.text << '"';
}

TEST(ParseBannerHeight, StopsAtAnEmbeddedNul) {
    // The explicit length of 5 covers two digits, the NUL and two more digits. Built from the bare
    // literal, the view would end at the NUL by itself and the digits behind it would not be put
    // to the parser.
    EXPECT_EQ(Vantyx::parseBannerHeight(std::string_view("64\0" "99", 5)), 64);
}

// The host's ad class as an in-process table that records each call, and a trace sink that keeps
// the ad events.
class VantyxHost : public ::testing::Test {
protected:
    void SetUp() override {
        auto host = std::make_unique<platform::InProcessBridge>();
        const std::string cls = NURSERY_AD_CLASS;
        for (const char* name : {"bannerAdTop", "bannerAdBottom", "hideBanner", "rectangleBannerHide",
                                 "interstitialAd", "moreApps", "ShowAlertAD", "IconAdShow"}) {
            // The pointer is captured by value and points to a string literal, so it stays valid
            // after the loop has ended.
            host->registerVoid(cls, name, "()V", [this, name] { calls.push_back(name); });
        }
        // The argument is folded into the recorded text, so one string comparison checks both the
        // method and its value: a call with 1 is kept as "showRectangleBanner 1".
        host->registerInt(cls, "showRectangleBanner", "(I)V",
                          [this](int p) { calls.push_back("showRectangleBanner " + std::to_string(p)); });
        host->registerFourInts(cls, "showIconAd", "(IIII)V", [this](int x, int y, int w, int h) {
            calls.push_back("showIconAd " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) +
                            " " + std::to_string(h));
        });
        for (const char* name : {"bannerHeight", "isAlertLoaded", "isIconLoaded"}) {
            host->registerString(cls, name, "()Ljava/lang/String;", [this, name] {
                calls.push_back(name);
                // Looked up at call time, so a test can change the answer between two calls. A
                // method with no answer set yields an empty string, which reads as height 0 and as
                // not loaded.
                return answers[name];
            });
        }
        platform::setNativeBridge(std::move(host));
        // Other kinds of events are dropped, so the tests can count exactly one event per ad call.
        previousSink = engine::setTraceSink([this](const engine::TraceEvent& e) {
            if (e.ev == "ad") events.push_back(e);
        });
    }
    void TearDown() override {
        engine::setTraceSink(previousSink);
        // The host's callbacks and the sink both capture this fixture, so both are taken out
        // before it is destroyed.
        platform::setNativeBridge(nullptr);
    }

    std::vector<std::string> calls;
    std::map<std::string, std::string> answers;
    std::vector<engine::TraceEvent> events;
    engine::TraceSink previousSink;
};

// An "arg" field as JSON-ish text for comparison: an int, a raw JSON array, or absent.
std::optional<std::string> argText(const engine::TraceEvent& e) {
    const engine::TraceValue* v = e.find("arg");
    if (!v) return std::nullopt;
    if (auto* i = std::get_if<int64_t>(v)) return std::to_string(*i);
    if (auto* raw = std::get_if<engine::RawJson>(v)) return raw->text;
    // A text that no row expects, so an argument of another type fails the comparison instead of
    // passing as absent.
    return "<other type>";
}

// One row ties a call on the game's side to what the host must record and what the trace must say.
// The names on the two sides may differ: hideBannerAds arrives as hideBanner, and hideIconAd as
// showIconAd with four zeros.
struct Operation {
    const char* name;
    std::function<void()> call;
    const char* hostCall;  // as the host recorded it
    const char* method;
    const char* sig;
    std::optional<std::string> arg;
};

// Built on the first call and then shared by the tests. The calls capture nothing, so a row can
// run under any fixture instance.
const std::vector<Operation>& operations() {
    static const std::vector<Operation> table = {
        {"showBannerAdsTop", [] { Vantyx::showBannerAdsTop(); }, "bannerAdTop", "bannerAdTop", "()V", {}},
        {"showBannerAdsBottom", [] { Vantyx::showBannerAdsBottom(); }, "bannerAdBottom", "bannerAdBottom", "()V",
         {}},
        {"hideBannerAds", [] { Vantyx::hideBannerAds(); }, "hideBanner", "hideBanner", "()V", {}},
        {"showRectangleBanner", [] { Vantyx::showRectangleBanner(kRectangleBannerDialog); },
         "showRectangleBanner 1", "showRectangleBanner", "(I)V", "1"},
        {"hideRectangleBanner", [] { Vantyx::hideRectangleBanner(); }, "rectangleBannerHide",
         "rectangleBannerHide", "()V", {}},
        {"showInterstitialAds", [] { Vantyx::showInterstitialAds(); }, "interstitialAd", "interstitialAd", "()V",
         {}},
        {"showMoreApps", [] { Vantyx::showMoreApps(); }, "moreApps", "moreApps", "()V", {}},
        {"ShowAlertAD", [] { Vantyx::ShowAlertAD(); }, "ShowAlertAD", "ShowAlertAD", "()V", {}},
        {"ShowIconAD", [] { Vantyx::ShowIconAD(); }, "IconAdShow", "IconAdShow", "()V", {}},
        {"showIconAd", [] { Vantyx::showIconAd(10, 20, 300, -4); }, "showIconAd 10 20 300 -4", "showIconAd",
         "(IIII)V", "[10,20,300,-4]"},
        {"hideIconAd", [] { Vantyx::hideIconAd(); }, "showIconAd 0 0 0 0", "showIconAd", "(IIII)V",
         "[0,0,0,0]"},
        {"getBannerHeight", [] { Vantyx::getBannerHeight(); }, "bannerHeight", "bannerHeight",
         "()Ljava/lang/String;", {}},
        {"isAlertADLoaded", [] { Vantyx::isAlertADLoaded(); }, "isAlertLoaded", "isAlertLoaded",
         "()Ljava/lang/String;", {}},
        {"isIconADLoaded", [] { Vantyx::isIconADLoaded(); }, "isIconLoaded", "isIconLoaded",
         "()Ljava/lang/String;", {}},
    };
    return table;
}

TEST_F(VantyxHost, EachOperationReachesItsHostMethodAndIsTraced) {
    for (const Operation& op : operations()) {
        SCOPED_TRACE(op.name);
        calls.clear();
        events.clear();
        op.call();
        EXPECT_EQ(calls, std::vector<std::string>{op.hostCall});
        // Asserted rather than expected, because the lines below index the first event.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].str("method"), op.method);
        EXPECT_EQ(events[0].str("sig"), op.sig);
        EXPECT_EQ(argText(events[0]), op.arg);
    }
}

TEST_F(VantyxHost, BannerHeightIsReadFromTheHostTextAndTraced) {
    // The space is skipped and reading stops at the p, leaving 96. The trace carries the parsed
    // number, not the host's text.
    answers["bannerHeight"] = " 96px";
    EXPECT_EQ(Vantyx::getBannerHeight(), 96);
    answers["bannerHeight"] = "none yet";
    EXPECT_EQ(Vantyx::getBannerHeight(), 0);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].num("result"), 96);
    EXPECT_EQ(events[1].num("result"), 0);
}

// The comparison is exact: lower case or a trailing space already counts as not loaded.
TEST_F(VantyxHost, LoadedOnlyWhenTheHostSaysExactlyYes) {
    const std::pair<const char*, bool> cases[] = {{"YES", true}, {"yes", false}, {"YES ", false}, {"NO", false},
                                                  {"", false}};
    for (const auto& [answer, loaded] : cases) {
        answers["isAlertLoaded"] = answer;
        answers["isIconLoaded"] = answer;
        // Cleared for each answer, so index 0 is the alert's event and index 1 the icon's.
        events.clear();
        EXPECT_EQ(Vantyx::isAlertADLoaded(), loaded) << answer;
        EXPECT_EQ(Vantyx::isIconADLoaded(), loaded) << answer;
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].flag("result"), loaded);
        EXPECT_EQ(events[1].flag("result"), loaded);
    }
}

TEST_F(VantyxHost, WithoutAHostEveryCallIsStillTracedAndDoesNothing) {
    // Only the host is replaced; the sink from the set-up stays, so the events are still
    // collected.
    platform::setNativeBridge(nullptr);  // as a build without the ad service
    for (const Operation& op : operations()) op.call();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(events.size(), operations().size());
    EXPECT_EQ(Vantyx::getBannerHeight(), 0);
    // Read before the two loaded checks below, which add events of their own; at this point the
    // last event is the banner height's.
    EXPECT_EQ(events.back().num("result"), 0);
    EXPECT_FALSE(Vantyx::isAlertADLoaded());
    EXPECT_FALSE(Vantyx::isIconADLoaded());
}

TEST_F(VantyxHost, AHostUnderAnotherClassPathIsNotReached) {
    auto other = std::make_unique<platform::InProcessBridge>();
    // Method name and signature match the real ones and only the class path differs, so a lookup
    // that ignored the path would return 100 here instead of 0.
    other->registerString("org/other/Ads", "bannerHeight", "()Ljava/lang/String;", [] { return "100"; });
    platform::setNativeBridge(std::move(other));
    EXPECT_EQ(Vantyx::getBannerHeight(), 0);
}

}  // namespace
