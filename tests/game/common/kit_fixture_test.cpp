// The activity fixture on the kit's demonstration activity, played in the headless host the way
// an activity's own tests play it: by node names, sweeping spots, reading plays and stages back.
#include <gtest/gtest.h>

#include "demo_kit_activity.h"
#include "engine/director/director.h"
#include "tests/support/activity_fixture.h"

namespace {

class DemoKitPlay : public headless::ActivityFixture {
protected:
    int activity() const override { return 1; }
    int initialStage() const override { return Demo_Kit_View::Sponge; }
    // The real game, with the demonstration activity where --start would open the bath.
    headless::GameEntry entry() override {
        headless::GameEntry e = headless::nurseryGame();
        e.openActivity = [](int) {
            engine::director().replaceScene(Demo_Kit_View::createScene());
            return true;
        };
        return e;
    }
    // The finger under which the sponge's probe lies on a spot: the tool hangs above the finger.
    engine::Vec2 underTool() { return {0, -node("carried_tool")->contentSize().height / 2}; }
};

TEST_F(DemoKitPlay, SpongeThenTowelByNameToTheNextButton) {
    ASSERT_EQ(game().sceneTitle(), "Demo_Kit_View");
    EXPECT_EQ(stage(), Demo_Kit_View::Sponge);  // nothing changed yet

    const size_t m = mark();
    pick("sponge");
    const int moves = sweep(spotPoints("foam", Demo_Kit_View::kSpots, underTool()),
                            [&] { return stage() != Demo_Kit_View::Sponge; });
    EXPECT_EQ(moves, Demo_Kit_View::kSpots);
    release();
    EXPECT_EQ(plays("Sponge_rub.mp3", m), 1);
    EXPECT_EQ(stageChanges(m), (std::vector<trace::StageChange>{{"Demo_Kit_View", 1, 2}}));
    EXPECT_TRUE(node("foam_5")->isVisible());

    wait(1);
    pick("towel");
    sweep(spotPoints("foam", Demo_Kit_View::kSpots, underTool()), [&] { return stage() == Demo_Kit_View::Done; });
    release();
    EXPECT_EQ(stage(), Demo_Kit_View::Done);
    EXPECT_TRUE(node("progress_back") != nullptr);
    wait(0.2);
    EXPECT_EQ(plays("cheer.mp3", m), 1);
    // scripts reach the same nodes
    play("wait 0.5\ntap @name:baby_body\n");
}

}  // namespace
