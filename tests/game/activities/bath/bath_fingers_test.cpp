// A second finger on the screen while the first drags a tool, played as a script: the bath goes on
// with the first finger only; the second neither takes a tool nor lets the carried one go.
#include "tests/game/activities/bath/bath_fixture.h"

namespace bathtest {
namespace {

using namespace bath;

TEST_F(BathTest, ASecondFingerDuringTheSoapChangesNothing) {
    playTo(Soap);
    const Vec2 stand = bath()->soapStand()->position() + Vec2{0, 40};
    const Vec2 on0 = probeOn(bath()->bodyBubble(0)->position()), on1 = probeOn(bath()->bodyBubble(1)->position());
    const size_t m = game().mark();
    play(engine::format("down %g %g\nmove %g %g\n", stand.x, stand.y, on0.x, on0.y));
    ASSERT_TRUE(bath()->isDragging());
    EXPECT_EQ(bath()->cleaningCounter(), 1);
    // the second finger lands on the tap and on the stand, moves, and lifts
    play(engine::format("down %g %g finger 2\nmove %g %g finger 2\nup %g %g finger 2\ntap %g %g finger 2\n",
                        onScreen(bath()->tap()).x, onScreen(bath()->tap()).y, on1.x, on1.y, on1.x, on1.y, stand.x,
                        stand.y));
    EXPECT_TRUE(bath()->isDragging()) << "the second finger let the soap go";
    EXPECT_EQ(bath()->cleaningCounter(), 1) << "the second finger foamed";
    EXPECT_EQ(bath()->carried()->pictureName(), "BV_Soap_Use.png");
    // the first finger goes on foaming
    play(engine::format("move %g %g\nup 100 100\n", on1.x, on1.y));
    EXPECT_EQ(bath()->cleaningCounter(), 2);
    EXPECT_EQ(stage(), Soap);
    EXPECT_EQ(logLines(m).size(), 1u) << "only the first finger's let-go is the scene's touch up";
    EXPECT_EQ(trace::find(game().events(), "touch", {}, {}, m).size(), 9u);
}

}  // namespace
}  // namespace bathtest
