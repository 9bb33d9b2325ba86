// The soak (by hand: scripts/soak): an hour of game time through the chooser and every landed
// activity in a loop, with every monkey check on; memory must stay flat from the first loop on.
#include <gtest/gtest.h>

#include <cstdio>
#include <malloc.h>
#include <cstdlib>
#include <tuple>

#include "engine/assets/assets.h"
#include "engine/director/director.h"
#include "engine/scene/node.h"
#include "game/app/state.h"
#include "game/menus/level_screen.h"
#include "platform/headless/session.h"
#include "tools/monkey/monkey.h"
#include "tests/support/game_fixture.h"
#include "tools/monkey/soak.h"

namespace {

// Caches are full after the first loop; what grows after it grows with play.
constexpr int64_t kFlatKb = 16 * 1024;

TEST(Soak, AnHourOfGameTimeThroughEveryActivityKeepsMemoryFlat) {
    headless::TempDir data, shots;
    headless::Config hc;
    hc.dataDir = data.str();
    hc.screenshots = shots.str();
    headless::Session session(headless::nurseryGame(), hc);
    ASSERT_TRUE(session.launch()) << session.error();
    monkey::SoakConfig c;
    if (const char* s = std::getenv("NURSERY_SOAK_SECONDS")) c.gameSeconds = std::atof(s);
    c.seed = 1000;
    c.sourceDir = NURSERY_SOURCE_DIR;
    const monkey::SoakReport r = monkey::soak(session, c);
    std::printf("%s", r.summary().c_str());
    EXPECT_TRUE(r.ok()) << r.summary();
    EXPECT_GE(r.gameSeconds, c.gameSeconds);
    EXPECT_GE(r.loops, 1u);
    EXPECT_LT(r.growthKb(), kFlatKb) << r.summary();
}

// The monkey roaming the whole game from the title (nursery --monkey 200000 --seed S, no
// --scene): no crash, no stuck or frozen screen, no scene left behind. After a first half that has
// filled the caches, going back to the chooser must find the same nodes and listeners as after
// the first half, and the heap in use (the decoded-picture cache set aside: it holds whatever
// pictures the run happened to show) may not have grown with the play.
constexpr int64_t kFlatHeapKb = 1024;

class WholeGameMonkey : public ::testing::TestWithParam<uint32_t> {};

TEST_P(WholeGameMonkey, TwoHundredThousandEventsFindNothingAndKeepEverythingFlat) {
    headless::TempDir data, shots;
    headless::Config hc;
    hc.dataDir = data.str();
    hc.screenshots = shots.str();
    headless::Session session(headless::nurseryGame(), hc);
    monkey::Config c;
    c.seed = GetParam();
    c.events = 200000;
    c.maxFrameMs = 3000;   // only a hang fails: a loaded machine is no measure of the game
    c.stopAtFirstFault = false;
    monkey::Monkey m(session, c);
    m.start();

    // Back on the chooser alone, settled, the game running: what is alive there is the chooser's
    // own. From a pause dialog the way out is its yes; a game that ended itself is started again.
    auto atTheChooser = [&] {
        std::string why;
        if (engine::director().hasEnded()) EXPECT_TRUE(session.launch()) << session.error();
        if (open_check != 0) EXPECT_TRUE(monkey::leaveThroughExitPopup(session, &why)) << why;
        engine::director().resetToScene(ZUB_Level_Screen::createScene());
        session.wait(0.5);
        engine::assets().clearCaches();
        return std::tuple{engine::Node::liveCount(), engine::director().eventDispatcher().listenerCount(),
                          mallinfo2().uordblks / 1024};
    };
    // The first half warms up: scenes, sounds and fonts have been met, once-only set-ups done.
    const uint64_t kWarmUp = c.events / 2;
    m.run(kWarmUp);
    const auto [nodes, listeners, heapKb] = atTheChooser();
    m.attach();
    m.run(c.events - kWarmUp);
    const auto [nodesAfter, listenersAfter, heapAfterKb] = atTheChooser();

    std::printf("%s", m.report().summary().c_str());
    std::printf("chooser: %zu nodes, %zu listeners, %zu kB heap after the first half; %zu, %zu, %zu kB at the end\n",
                nodes, listeners, heapKb, nodesAfter, listenersAfter, heapAfterKb);
    EXPECT_TRUE(m.report().ok()) << m.report().summary();
    EXPECT_GE(m.report().scenesVisited.size(), 5u) << "the run stayed on the menus";
    EXPECT_EQ(nodesAfter, nodes);
    EXPECT_EQ(listenersAfter, listeners);
    EXPECT_LT(static_cast<int64_t>(heapAfterKb) - static_cast<int64_t>(heapKb), kFlatHeapKb);
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeGameMonkey, ::testing::Values(1u, 2u, 3u));

}  // namespace
