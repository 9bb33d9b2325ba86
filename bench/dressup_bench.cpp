// One frame of the dress-up at its busiest: the baby wearing an item of every category, the item
// strip in view with its seven buttons, the chosen icon pulsing, and the sparkle and the cheer
// bursting over the baby (restarted whenever they end). A frame is the director's step plus the
// render of the whole window; the floor beside it is one copy of a window-sized frame, the least
// any renderer has to do per frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/base/image.h"
#include "engine/base/log.h"
#include "game/activities/dressup/dressup_view.h"
#include "game/app/state.h"
#include "game/common/hand_indication.h"
#include "platform/headless/game_entry.h"
#include "platform/headless/session.h"

namespace {

Dressup_View* findDressup(headless::Session& s) {
    engine::Scene* scene = s.scene();
    if (!scene) return nullptr;
    for (const auto& c : scene->children())
        if (auto* d = dynamic_cast<Dressup_View*>(c.get())) return d;
    return nullptr;
}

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
    Dressup_View* dv = findDressup(session);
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
    engine::Image frame;
    int64_t drawn = 0;
    for (auto _ : state) {
        for (engine::ParticleSystem* p : {DV_Hand->completionParticle(), DV_Hand->cheerParticle()})
            if (p && !p->isActive()) p->resetSystem();
        session.frame();
        drawn += session.renderFrame(frame) ? 1 : 0;
        benchmark::DoNotOptimize(frame);
    }
    state.counters["frames_drawn"] = benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
    state.counters["cheer_particles"] = DV_Hand->cheerParticle()->particleCount();
}
BENCHMARK(BM_DressupBusiestFrame)->Unit(benchmark::kMicrosecond);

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
