// Scheduler: once, interval, repeat counts, unscheduling from inside, rescheduling a pending key.
#include <gtest/gtest.h>

#include "engine_fixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

class Schedules : public EngineTest {
protected:
    // Starts a new scene on each call, so a test calls it once and keeps the pointer; the scene
    // owns the node.
    Node* node() { return runScene()->addChild(Node::create()); }
};

TEST_F(Schedules, OnceFiresAfterItsDelay) {
    Node* n = node();
    // -1 stands for not fired yet, which the check after 0.99 s relies on; the next 0.02 s carries
    // the clock past 1 s.
    double firedAt = -1;
    n->scheduleOnce([&] { firedAt = director().time(); }, 1.0, "Touch_Enable");
    run(0.99);
    EXPECT_LT(firedAt, 0);
    run(0.02);
    EXPECT_NEAR(firedAt, 1.0, 1e-6);
    EXPECT_FALSE(n->isScheduled("Touch_Enable"));
}

TEST_F(Schedules, ADelayCountsFromTheMomentOfSchedulingWhoeverSchedules) {
    // From an action callback inside a frame, from a scheduled callback, and from between frames
    // (a touch): each fires exactly its delay later.
    Node* n = node();
    double fromAction = -1, fromTimer = -1, fromTouch = -1, actionAt = -1, timerAt = -1, touchAt = -1;
    // The three one-second timers start about 0.5, 0.25 and 0.1 s in, so they are due near 1.5,
    // 1.25 and 1.1 s, all within the 2.1 s that are run.
    n->runAction(act::seq(act::delay(0.5), act::call([&] {
        actionAt = director().time();
        n->scheduleOnce([&] { fromAction = director().time(); }, 1.0, "a");
    })));
    n->scheduleOnce(
        [&] {
            timerAt = director().time();
            n->scheduleOnce([&] { fromTimer = director().time(); }, 1.0, "b");
        },
        0.25, "first");
    run(0.1);
    touchAt = director().time();
    n->scheduleOnce([&] { fromTouch = director().time(); }, 1.0, "c");
    run(2);
    EXPECT_NEAR(fromAction - actionAt, 1.0, 1e-6);
    EXPECT_NEAR(fromTimer - timerAt, 1.0, 1e-6);
    EXPECT_NEAR(fromTouch - touchAt, 1.0, 1e-6);
}

TEST_F(Schedules, IntervalWithRepeatCountFiresCountPlusOneTimes) {
    Node* n = node();
    int every = 0, limited = 0;
    n->schedule([&] { ++every; }, 0.1, "progress_done");
    // A repeat count of 2 comes on top of the first firing, making 3, although 3 s leave room for
    // more.
    n->schedule([&] { ++limited; }, 0.5, 2, 0, "limited");
    run(3.0);
    EXPECT_EQ(every, 30);
    EXPECT_EQ(limited, 3);
}

TEST_F(Schedules, ACallbackMayUnscheduleItself) {
    Node* n = node();
    int fired = 0;
    n->schedule(
        [&] {
            // The entry is removed while its own callback is running; left alone it would fire
            // about 20 times in 2 s.
            if (++fired == 3) n->unschedule("tick");
        },
        0.1, "tick");
    run(2);
    EXPECT_EQ(fired, 3);
}

TEST_F(Schedules, SchedulingAPendingKeyAgainKeepsOneEntry) {
    Node* n = node();
    int pops = 0;
    n->scheduleOnce([&] { ++pops; }, 0.2, "View_Done");
    run(0.1);
    // The first entry still has 0.1 s to go. Two separate entries would both fire in the next
    // second and give 2.
    n->scheduleOnce([&] { ++pops; }, 0.2, "View_Done");
    run(1);
    EXPECT_EQ(pops, 1);
}

TEST_F(Schedules, PerFrameUpdatesGetTheFrameTime) {
    Node* n = node();
    double total = 0;
    int frames = 0;
    n->scheduleUpdate([&](double dt) {
        total += dt;
        ++frames;
    });
    run(1);
    EXPECT_EQ(frames, 60);
    EXPECT_NEAR(total, 1.0, 1e-9);
}

TEST_F(Schedules, ARemovedNodesSchedulesNeverFire) {
    Node* n = node();
    bool fired = false;
    n->scheduleOnce([&] { fired = true; }, 0.5, "later");
    n->removeFromParent();
    run(1);
    EXPECT_FALSE(fired);
    // The entry must be gone from the scheduler, not merely skipped when due.
    EXPECT_EQ(director().scheduler().size(), 0u);
}

TEST_F(Schedules, PausedEngineFreezesSchedulesAndActionsWhereTheyAre) {
    Node* n = node();
    int fired = 0;
    n->schedule([&] { ++fired; }, 1.0, "tick");
    n->runAction(act::moveBy(4, {40, 0}));
    // 1.5 s gives one tick and x = 15, with the next tick half done. That half must survive the
    // pause: 0.5 s after resuming, the second tick comes and x is 20.
    run(1.5);
    director().pause();
    run(10);
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(n->positionX(), 15, 1e-3);
    director().resume();
    run(0.5);
    EXPECT_EQ(fired, 2);
    EXPECT_NEAR(n->positionX(), 20, 1e-3);
}

TEST_F(Schedules, BackgroundStopsTheFrameLoopAndForegroundResumesWhereItStopped) {
    Node* n = node();
    n->runAction(act::moveBy(2, {20, 0}));
    run(1);
    director().enterBackground();
    run(5);
    EXPECT_NEAR(n->positionX(), 10, 1e-3);
    director().enterForeground();
    run(1);
    // The comparison is exact because a finished move must land on its target, with no rounding
    // left over from the frames.
    EXPECT_EQ(n->positionX(), 20);
}

}  // namespace
