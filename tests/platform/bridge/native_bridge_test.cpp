// The native-call bridge without a VM: the process-wide slot, the in-process host table and its
// keys (class path, method, signature), and the rule that a signature must fit the call's shape.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/bridge/in_process_bridge.h"
#include "platform/bridge/native_bridge.h"

using platform::CallShape;
using platform::InProcessBridge;

namespace {

// Exercises the bridge by which native code calls static host methods, with plain callables
// standing in for the host. A method is registered under class path, name and signature, and a
// call reaches it only when all three match and the signature suits the kind of call. A missing
// method is an ordinary result, false or an empty optional, and never an error. Tests that use the
// process-wide slot share global state and therefore have a fixture that empties it; the others
// work on a local bridge.
constexpr const char* kClass = "org/example/Ads";

TEST(SignatureFits, EachShapeTakesOnlyItsOwnSignature) {
    struct Case {
        CallShape shape;
        const char* sig;
        bool fits;
    };
    const Case cases[] = {
        {CallShape::Void, "()V", true},
        {CallShape::Void, "(I)V", false},
        {CallShape::Void, "()Ljava/lang/String;", false},
        {CallShape::VoidInt, "(I)V", true},
        {CallShape::VoidInt, "(J)V", false},
        {CallShape::VoidFourInts, "(IIII)V", true},
        {CallShape::VoidFourInts, "(III)V", false},
        {CallShape::String, "()Ljava/lang/String;", true},
        {CallShape::String, "()Ljava/lang/Object;", false},
        {CallShape::String, "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::signatureFits(c.shape, c.sig), c.fits) << c.sig;
}

// Restores the process-wide bridge, whatever a test installed.
class BridgeSlot : public ::testing::Test {
protected:
    // A host left installed would carry over into the next test, and its callables may hold
    // references to local variables of a test that has ended.
    void TearDown() override { platform::setNativeBridge(nullptr); }
};

TEST_F(BridgeSlot, DefaultBridgeHasEveryMethodMissing) {
    platform::NativeBridge& bridge = platform::nativeBridge();
    EXPECT_FALSE(bridge.callStaticVoid(kClass, "bannerAdTop", "()V"));
    EXPECT_FALSE(bridge.callStaticVoidInt(kClass, "showRectangleBanner", "(I)V", 1));
    EXPECT_FALSE(bridge.callStaticVoidInts(kClass, "showIconAd", "(IIII)V", 1, 2, 3, 4));
    // An empty optional, not an empty string, so a caller can tell a missing method from one that
    // answered with no text.
    EXPECT_EQ(bridge.callStaticString(kClass, "bannerHeight", "()Ljava/lang/String;"), std::nullopt);
}

TEST_F(BridgeSlot, InstallReturnsThePreviousAndNullRestoresAnEmptyOne) {
    auto host = std::make_unique<InProcessBridge>();
    int calls = 0;
    host->registerVoid(kClass, "bannerAdTop", "()V", [&] { ++calls; });
    // The plain pointer is taken before the move, since host is null afterwards.
    InProcessBridge* installed = host.get();
    platform::setNativeBridge(std::move(host));
    EXPECT_EQ(&platform::nativeBridge(), installed);
    EXPECT_TRUE(platform::nativeBridge().callStaticVoid(kClass, "bannerAdTop", "()V"));

    // The previous bridge comes back with its ownership, so the host lives on in this variable and
    // can still be compared with installed.
    auto previous = platform::setNativeBridge(nullptr);
    EXPECT_EQ(previous.get(), installed);
    EXPECT_FALSE(platform::nativeBridge().callStaticVoid(kClass, "bannerAdTop", "()V"));
    // Only the call made while the host was installed was counted; the one after its removal did
    // not reach it.
    EXPECT_EQ(calls, 1);
}

TEST(InProcessBridge, EachShapeReachesItsCallableWithItsArguments) {
    InProcessBridge bridge;
    std::vector<std::string> seen;
    ASSERT_TRUE(bridge.registerVoid(kClass, "moreApps", "()V", [&] { seen.push_back("moreApps"); }));
    ASSERT_TRUE(bridge.registerInt(kClass, "showRectangleBanner", "(I)V",
                                   [&](int p) { seen.push_back("rect " + std::to_string(p)); }));
    ASSERT_TRUE(bridge.registerFourInts(kClass, "showIconAd", "(IIII)V", [&](int x, int y, int w, int h) {
        seen.push_back("icon " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
                       std::to_string(h));
    }));
    ASSERT_TRUE(bridge.registerString(kClass, "bannerHeight", "()Ljava/lang/String;", [] { return "90"; }));

    EXPECT_TRUE(bridge.callStaticVoid(kClass, "moreApps", "()V"));
    // The negative number shows that the argument arrives unchanged, sign included.
    EXPECT_TRUE(bridge.callStaticVoidInt(kClass, "showRectangleBanner", "(I)V", -7));
    EXPECT_TRUE(bridge.callStaticVoidInts(kClass, "showIconAd", "(IIII)V", 1, 2, 3, 4));
    EXPECT_EQ(bridge.callStaticString(kClass, "bannerHeight", "()Ljava/lang/String;"), "90");
    // One list for all the callables checks their order as well as their arguments.
    EXPECT_EQ(seen, (std::vector<std::string>{"moreApps", "rect -7", "icon 1 2 3 4"}));
}

TEST(InProcessBridge, AKeyThatDiffersInAnyPartIsMissing) {
    InProcessBridge bridge;
    int calls = 0;
    bridge.registerVoid(kClass, "hideBanner", "()V", [&] { ++calls; });
    bridge.registerString(kClass, "isAlertLoaded", "()Ljava/lang/String;", [] { return "YES"; });
    struct Case {
        const char* cls;
        const char* method;
    };
    // Matching is exact: a different case, a name one letter short, a trailing slash on the class
    // path or an empty part each make a miss.
    const Case misses[] = {{"org/example/Other", "hideBanner"}, {kClass, "hidebanner"}, {kClass, "hideBanne"},
                           {"org/example/Ads/", "hideBanner"}, {"", "hideBanner"}, {kClass, ""}};
    for (const Case& c : misses) {
        EXPECT_FALSE(bridge.callStaticVoid(c.cls, c.method, "()V")) << c.cls << " " << c.method;
    }
    // Same class and name, other shape: a String method is not a void one and vice versa.
    EXPECT_FALSE(bridge.callStaticVoid(kClass, "isAlertLoaded", "()V"));
    // Here the signature does suit the call, so the miss comes from the lookup: hideBanner is
    // registered only as a void method without arguments.
    EXPECT_EQ(bridge.callStaticString(kClass, "hideBanner", "()Ljava/lang/String;"), std::nullopt);
    EXPECT_FALSE(bridge.callStaticVoidInt(kClass, "hideBanner", "(I)V", 1));
    // Every call above was a near miss, so the registered callable must not have run even once.
    EXPECT_EQ(calls, 0);
}

TEST(InProcessBridge, RefusesASignatureThatDoesNotFitOrAnEmptyCallable) {
    InProcessBridge bridge;
    // The signature is checked on registration, so a mismatch shows up as false at once and not
    // later as a method that is never found.
    EXPECT_FALSE(bridge.registerVoid(kClass, "bannerAdTop", "(I)V", [] {}));
    EXPECT_FALSE(bridge.registerInt(kClass, "showRectangleBanner", "()V", [](int) {}));
    EXPECT_FALSE(bridge.registerString(kClass, "bannerHeight", "()V", [] { return std::string(); }));
    // The signature fits this time; the null callable alone is the reason for refusing. Keeping it
    // would leave an entry with nothing to run.
    EXPECT_FALSE(bridge.registerVoid(kClass, "bannerAdTop", "()V", nullptr));
    // Nothing refused was kept: the call with the refused signature finds nothing either.
    EXPECT_FALSE(bridge.callStaticVoid(kClass, "bannerAdTop", "()V"));
    // Looks up the exact key refused in the first registration, this time with the call shape that
    // its signature suits.
    EXPECT_FALSE(bridge.callStaticVoidInt(kClass, "bannerAdTop", "(I)V", 0));
}

TEST(InProcessBridge, RegisteringAgainReplacesAndUnregisterMakesMissing) {
    InProcessBridge bridge;
    bridge.registerString(kClass, "bannerHeight", "()Ljava/lang/String;", [] { return "50"; });
    bridge.registerString(kClass, "bannerHeight", "()Ljava/lang/String;", [] { return "60"; });
    // The later registration wins: 60 replaces 50, with no unregister needed in between.
    EXPECT_EQ(bridge.callStaticString(kClass, "bannerHeight", "()Ljava/lang/String;"), "60");
    bridge.unregister(kClass, "bannerHeight", "()Ljava/lang/String;");
    EXPECT_EQ(bridge.callStaticString(kClass, "bannerHeight", "()Ljava/lang/String;"), std::nullopt);
    bridge.unregister(kClass, "bannerHeight", "()Ljava/lang/String;");  // twice is harmless
}

TEST(InProcessBridge, AHostMethodMayUnregisterItselfWhileRunning) {
    // A one-shot host method drops itself from the table; its captures must live to the end of the call.
    InProcessBridge bridge;
    auto label = std::make_shared<std::string>("interstitialAd shown");
    std::string seen;
    bridge.registerVoid(kClass, "interstitialAd", "()V", [&bridge, &seen, label] {
        // Unregistering comes before label is read, on purpose: if the call ran the table's own
        // copy, the captures would already be gone on the next line.
        bridge.unregister(kClass, "interstitialAd", "()V");
        seen = *label;
    });
    // Drops the test's own share of the string, so that only the callable keeps it alive.
    // Otherwise the string would survive regardless and the test would prove nothing.
    label.reset();
    EXPECT_TRUE(bridge.callStaticVoid(kClass, "interstitialAd", "()V"));
    EXPECT_EQ(seen, "interstitialAd shown");
    // The first call removed the entry, so the second finds the method missing.
    EXPECT_FALSE(bridge.callStaticVoid(kClass, "interstitialAd", "()V"));
}

}  // namespace
