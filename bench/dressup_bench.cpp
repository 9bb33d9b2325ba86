// One frame of the dress-up at its busiest: the baby wearing an item of every category, the item
// strip in view with its seven buttons, the chosen icon pulsing, and the sparkle and the cheer
// bursting over the baby (restarted whenever they end). A frame is the director's step plus the
// render of the whole window; the floor beside it is one copy of a window-sized frame, the least
// any renderer has to do per frame.
#include "bench/frame_bench.h"
#include "engine/base/log.h"
#include "game/activities/dressup/dressup_view.h"
#include "game/app/state.h"
#include "game/common/hand_indication.h"
#include "platform/headless/game_entry.h"
#include "platform/headless/session.h"

namespace {

void BM_DressupBusiestFrame(benchmark::State& state) {
    engine::setLogToStderr(false);
    headless::Config config;
    config.start = 5;
    headless::Session session(headless::nurseryGame(), config);
    if (!session.launch()) {
        state.SkipWithError(session.error().c_str());
        return;
    }
    session.wait(2.3);   // the icons have popped in, input is open
    Dressup_View* dv = framebench::layerOf<Dressup_View>(session);
    if (!dv) {
        state.SkipWithError("the dress-up did not open");
        return;
    }
    for (int k = 1; k <= dressup::kCategoryCount; ++k) {
        session.tap(dv->icon(k)->worldBoundingBox().center());
        session.wait(1.1);
        session.tap(dv->itemButton(k)->worldBoundingBox().center());
        session.wait(0.25);
    }
    if (!dv->isDone()) {
        state.SkipWithError("the baby was not dressed in every category");
        return;
    }
    framebench::timeFrames(state, session, [] {
        for (engine::ParticleSystem* p : {DV_Hand->completionParticle(), DV_Hand->cheerParticle()})
            if (p && !p->isActive()) p->resetSystem();
    });
    state.counters["cheer_particles"] = DV_Hand->cheerParticle()->particleCount();
}
BENCHMARK(BM_DressupBusiestFrame)->Unit(benchmark::kMicrosecond);

using framebench::BM_FrameCopyFloor;
BENCHMARK(BM_FrameCopyFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
