// The care activity's busiest frames: the hair dryer blowing its mist over the wet hair while all
// fifteen drops still drip (busier than any real frame of the dryer, by which time the drops are
// dry), and the clock up over the oiled baby with its full-screen dimmer; beside them the floor of
// bench/frame_bench.h.
#include "bench/frame_bench.h"
#include "engine/base/log.h"
#include "game/activities/care/care_view.h"
#include "platform/headless/game_entry.h"
#include "platform/headless/session.h"

namespace {

enum class Moment { Dryer, Clock };

void runFrames(benchmark::State& state, Moment moment) {
    engine::setLogToStderr(false);
    headless::Config config;
    config.start = 3;
    headless::Session session(headless::nurseryGame(), config);
    if (!session.launch()) {
        state.SkipWithError(session.error().c_str());
        return;
    }
    session.wait(2.3);
    Care_View* care = framebench::layerOf<Care_View>(session);
    if (!care) {
        state.SkipWithError("the care scene did not open");
        return;
    }
    if (moment == Moment::Dryer) {
        // The dryer in the hand at the hair, its mist blowing.
        engine::Sprite* dryer = care->useTool(care::Dryer);
        dryer->setOpacity(255);
        dryer->setPosition(care->hairWater()->position() - care::kDryerReach);
        care->dryerParticle()->resetSystem();
    } else {
        care->oilOnBody()->setOpacity(255);
        care->oilShine()->setOpacity(255);
        care->Clock_Come();
    }
    session.wait(1.0);   // the mist fills up, the clock has slid in

    framebench::timeFrames(state, session);
    state.counters["mist_particles"] = care->dryerParticle()->particleCount();
}

void BM_CareDryerFrame(benchmark::State& state) { runFrames(state, Moment::Dryer); }
BENCHMARK(BM_CareDryerFrame)->Unit(benchmark::kMicrosecond);

void BM_CareClockFrame(benchmark::State& state) { runFrames(state, Moment::Clock); }
BENCHMARK(BM_CareClockFrame)->Unit(benchmark::kMicrosecond);

using framebench::BM_FrameCopyFloor;
BENCHMARK(BM_FrameCopyFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
