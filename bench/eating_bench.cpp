// One frame of the meal at its busiest: the baby blinking behind the table, the thought bubble up,
// both panels in with the side foods popping, the tool sparkle and the cheer bursting, the bar in,
// the hint hand tapping and the tissue carried over the mouth. A frame is the director's step plus
// the render of the whole window; the floor beside it is one copy of a window-sized frame.
#include "bench/frame_bench.h"
#include "engine/base/log.h"
#include "game/activities/eating/eating_view.h"
#include "game/app/state.h"
#include "game/common/hand_indication.h"
#include "platform/headless/game_entry.h"
#include "platform/headless/session.h"

namespace {

void BM_EatingBusiestFrame(benchmark::State& state) {
    engine::setLogToStderr(false);
    headless::Config config;
    config.start = 2;
    headless::Session session(headless::nurseryGame(), config);
    if (!session.launch()) {
        state.SkipWithError(session.error().c_str());
        return;
    }
    session.wait(3.0);   // the first request is up
    Eating_View* meal = framebench::layerOf<Eating_View>(session);
    if (!meal) {
        state.SkipWithError("the meal did not open");
        return;
    }
    // the plate chosen: the side panel comes in with its three foods
    const engine::Sprite* plate = meal->icon(eating::Plate_Food);
    session.tap(plate->parent()->convertToWorldSpace(plate->position()));
    session.wait(0.6);
    // the sparkle and the cheer (kept bursting, as they would if every request ended at once), the
    // bar, and the tissue over the mouth
    meal->toolSparkle()->setDuration(-1);
    meal->toolSparkle()->resetSystem();
    EV_Hand->Particle({384, 512}, 0, true);
    session.frame();
    EV_Hand->cheerParticle()->setDuration(-1);
    EV_Hand->cheerParticle()->resetSystem();
    meal->progressBack()->setPosition(700, 500);
    meal->progressBar()->setPercentage(60);
    meal->dragHolder()->setPicture(eating::kDragTissue);
    meal->dragHolder()->setPosition(meal->lips()->position());
    meal->faceDirt()->setPicture("EV_Character_Face_Dirt_1.png");
    meal->faceDirt()->setOpacity(200);
    session.wait(0.3);   // the bursts fill up

    framebench::timeFrames(state, session);
    state.counters["sparkle_particles"] = meal->toolSparkle()->particleCount();
    state.counters["cheer_particles"] = EV_Hand->cheerParticle()->particleCount();
}
BENCHMARK(BM_EatingBusiestFrame)->Unit(benchmark::kMicrosecond);

using framebench::BM_FrameCopyFloor;
BENCHMARK(BM_FrameCopyFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
