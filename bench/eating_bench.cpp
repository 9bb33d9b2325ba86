// One frame of the meal at its busiest: the baby blinking behind the table, the thought bubble up,
// both panels in with the side foods popping, the tool sparkle and the cheer bursting, the bar in,
// the hint hand tapping and the tissue carried over the mouth. A frame is the director's step plus
// the render of the whole window; the floor beside it is one copy of a window-sized frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/base/image.h"
#include "engine/base/log.h"
#include "game/activities/eating/eating_view.h"
#include "game/app/state.h"
#include "game/common/hand_indication.h"
#include "platform/headless/game_entry.h"
#include "platform/headless/session.h"

namespace {

Eating_View* findMeal(headless::Session& s) {
    engine::Scene* scene = s.scene();
    if (!scene) return nullptr;
    for (const auto& c : scene->children())
        if (auto* e = dynamic_cast<Eating_View*>(c.get())) return e;
    return nullptr;
}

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
    Eating_View* meal = findMeal(session);
    if (!meal) {
        state.SkipWithError("the meal did not open");
        return;
    }
    // the plate chosen: the side panel comes in with its three foods
    const engine::Sprite* plate = meal->icon(eating::Plate_Food);
    session.tap(plate->parent()->convertToWorldSpace(plate->position()));
    session.wait(0.6);
    // the sparkle, the cheer and the bar, with the tissue over the mouth
    meal->toolSparkle()->resetSystem();
    EV_Hand->Particle({384, 512}, 0, true);
    meal->progressBack()->setPosition(700, 500);
    meal->progressBar()->setPercentage(60);
    meal->dragHolder()->setPicture(eating::kDragTissue);
    meal->dragHolder()->setPosition(meal->lips()->position());
    meal->faceDirt()->setPicture("EV_Character_Face_Dirt_1.png");
    meal->faceDirt()->setOpacity(200);
    session.wait(0.3);   // the bursts fill up

    engine::Image frame;
    int64_t drawn = 0;
    int frames = 0;
    for (auto _ : state) {
        // The bursts are short: they start again every half second, as at the end of each request.
        if (++frames % 30 == 0) {
            meal->toolSparkle()->resetSystem();
            EV_Hand->cheerParticle()->resetSystem();
        }
        session.frame();
        drawn += session.renderFrame(frame) ? 1 : 0;
        benchmark::DoNotOptimize(frame);
    }
    state.counters["frames_drawn"] = benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
    state.counters["sparkle_particles"] = meal->toolSparkle()->particleCount();
    state.counters["cheer_particles"] = EV_Hand->cheerParticle()->particleCount();
}
BENCHMARK(BM_EatingBusiestFrame)->Unit(benchmark::kMicrosecond);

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
