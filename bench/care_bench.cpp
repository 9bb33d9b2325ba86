// The care activity's busiest frames: the hair dryer blowing its mist over the wet hair while all
// fifteen drops still drip (busier than any real frame of the dryer, by which time the drops are
// dry), and the clock up over the oiled baby with its full-screen dimmer. A frame is the
// director's step plus the render of the whole window; the floor beside it is one copy of a
// window-sized frame, the least any renderer has to do per frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/base/image.h"
#include "engine/base/log.h"
#include "game/activities/care/care_view.h"
#include "platform/headless/game_entry.h"
#include "platform/headless/session.h"

namespace {

Care_View* findCare(headless::Session& s) {
    engine::Scene* scene = s.scene();
    if (!scene) return nullptr;
    for (const auto& c : scene->children())
        if (auto* v = dynamic_cast<Care_View*>(c.get())) return v;
    return nullptr;
}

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
    Care_View* care = findCare(session);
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

    engine::Image frame;
    int64_t drawn = 0;
    for (auto _ : state) {
        session.frame();
        drawn += session.renderFrame(frame) ? 1 : 0;
        benchmark::DoNotOptimize(frame);
    }
    state.counters["frames_drawn"] = benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
    state.counters["mist_particles"] = care->dryerParticle()->particleCount();
}

void BM_CareDryerFrame(benchmark::State& state) { runFrames(state, Moment::Dryer); }
BENCHMARK(BM_CareDryerFrame)->Unit(benchmark::kMicrosecond);

void BM_CareClockFrame(benchmark::State& state) { runFrames(state, Moment::Clock); }
BENCHMARK(BM_CareClockFrame)->Unit(benchmark::kMicrosecond);

void BM_FrameCopyFloor(benchmark::State& state) {
    const size_t bytes = 768u * 1024u * 4u;
    std::vector<unsigned char> from(bytes, 0x5a), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_FrameCopyFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
