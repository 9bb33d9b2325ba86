// The soak (by hand: scripts/soak): an hour of game time through the chooser and every landed
// activity in a loop, with every monkey check on; memory must stay flat from the first loop on.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/headless/session.h"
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

}  // namespace
