// The milk popup played over a stand-in for the meal: cap, powder, packet, cap, two shakes and the
// pop; a tool let go away from the bottle; every gesture refused at the steps it does not belong to.
#include "game/activities/eating/juice_popup.h"

#include <functional>

#include <tuple>

#include "tests/game/activities/eating/kitchen_popup_fixture.h"

namespace kitchentest {
namespace {

using namespace kitchen::juice;

class JuiceTest : public KitchenPopupTest<Juice_Popup> {
protected:
    Juice_Popup* juice() { return popup(); }
    Vec2 cap() { return onScreen(named("cap")); }
    Vec2 bottle() { return centre("bottle"); }
    // Tools are taken where they wait, whether they have come in yet or not; the two overlap, so
    // each is taken at an edge that is its own.
    static Vec2 powderHome() { return kitchen::kPowderToolHome + Vec2{0, -70}; }
    static Vec2 packetHome() { return kitchen::kPacketHome + Vec2{0, 80}; }

    void capOff() {
        tapAt(cap());
        wait(1.6);   // the powder tool grows in
    }
    void powder() {
        carry(powderHome(), bottle());
        wait(4.2);   // the pour, the tool leaving, the packet growing in
    }
    void liquid() {
        carry(packetHome(), bottle());
        wait(4.0);
    }
    void capOn() {
        tapAt(cap());
        wait(0.6);
    }
    void shake() {
        tapAt(bottle());
        wait(0.8);
    }
    void playTo(int step) {
        if (step == Cap_On) return;
        capOff();
        if (step == Cap_Off) return;
        powder();
        if (step == Powder_In) return;
        liquid();
        if (step == Liquid_In) return;
        capOn();
    }
};

TEST_F(JuiceTest, PlaysToItsPopAfterTwoShakes) {
    EXPECT_EQ(juice()->step(), Cap_On);
    EXPECT_EQ(named("bottle")->scaleX(), 1);
    capOff();
    EXPECT_EQ(juice()->step(), Cap_Off);
    EXPECT_EQ(named("powder_tool")->scaleX(), 1);
    size_t m = game().mark();
    carry(powderHome(), bottle());
    EXPECT_EQ(juice()->step(), Powder_In);
    EXPECT_EQ(named("drag_holder")->localZOrder(), 0) << "the pouring tool is behind the bottle";
    wait(4.2);
    EXPECT_EQ(timesPlayed("Sugar_Put.mp3", m), 1);
    EXPECT_TRUE(game().has("sound", "op", "stop", m)) << "the looping powder sound stops with the pour";
    EXPECT_EQ(named("packet")->scaleX(), 1);
    EXPECT_GT(onScreen(named("powder_tool")).x, 768) << "the used tool has left the picture";
    liquid();
    EXPECT_EQ(juice()->step(), Liquid_In);
    capOn();
    EXPECT_EQ(juice()->step(), Closed);
    shake();
    EXPECT_EQ(juice()->shakes(), 1);
    EXPECT_FALSE(popped());
    shake();
    EXPECT_EQ(juice()->shakes(), 2);
    m = game().mark();
    tapAt(bottle());   // a third shake does nothing
    EXPECT_EQ(juice()->shakes(), 2);
    EXPECT_EQ(timesPlayed("bottle_shake.mp3", m), 0);
    wait(0.8);
    EXPECT_TRUE(popped());
    EXPECT_TRUE(View_Done_Check);
    EXPECT_EQ(stagesTraced("Juice_Popup"), (std::vector<int>{Cap_Off, Powder_In, Liquid_In, Closed}));
}

TEST_F(JuiceTest, AToolLetGoAwayFromTheBottleGoesBackAndItsHintRestarts) {
    playTo(Cap_Off);
    carry(powderHome(), {600, 800});
    EXPECT_EQ(juice()->step(), Cap_Off);
    EXPECT_FALSE(juice()->isDragging());
    EXPECT_TRUE(named("powder_tool")->isVisible());
    EXPECT_EQ(named("drag_holder")->localZOrder(), 2);
    powder();
    EXPECT_EQ(juice()->step(), Powder_In);
}

TEST_F(JuiceTest, TouchesWaitWhileAPourRuns) {
    playTo(Cap_Off);
    carry(powderHome(), bottle());
    wait(2.0);
    carry(packetHome(), bottle());   // the packet is still growing in, the holder still pouring
    EXPECT_EQ(juice()->step(), Powder_In);
}

// Every gesture of the bottle, tried at every step it does not belong to, changes nothing.
TEST_F(JuiceTest, TheStepsRefuseToRunOutOfOrder) {
    struct Gesture {
        const char* name;
        int belongsTo;
        std::function<void()> play;
    };
    const Gesture gestures[] = {
        // off at the start, on after the liquid; once it is on, it is part of the bottle (a shake)
        {"cap", -100, [this] { tapAt(cap()); }},
        {"powder", Cap_Off, [this] { carry(powderHome(), bottle()); }},
        {"packet", Powder_In, [this] { carry(packetHome(), bottle()); }},
        {"shake", Closed, [this] { tapAt(bottle()); }},
    };
    for (int step : {Cap_On, Cap_Off, Powder_In, Liquid_In, Closed}) {
        for (const Gesture& g : gestures) {
            if (g.belongsTo == step) continue;
            if (g.name == std::string("cap") && (step == Cap_On || step == Liquid_In || step == Closed)) continue;
            SetUp();
            playTo(step);
            ASSERT_EQ(juice()->step(), step);
            g.play();
            wait(0.1);
            EXPECT_EQ(juice()->step(), step) << g.name << " at step " << step;
            EXPECT_EQ(juice()->shakes(), 0) << g.name << " at step " << step;
        }
    }
}

// The popup's own script plays it to its pop, also squeezed under a banner on a tall frame: the
// meal's autoplay takes its steps from it.
TEST_F(JuiceTest, ItsScriptPlaysItToItsPopOnAnyFrame) {
    for (auto [w, h, banner] : {std::tuple{768, 1024, 0}, std::tuple{1536, 2048, 100}}) {
        relaunchOn(w, h, banner);
        wait(1.1);   // the banner squeezes the popup once its height is known
        playScript("juice_popup.script");
        EXPECT_TRUE(popped()) << w << "x" << h << " under a banner of " << banner;
        EXPECT_TRUE(View_Done_Check);
    }
}

}  // namespace
}  // namespace kitchentest
