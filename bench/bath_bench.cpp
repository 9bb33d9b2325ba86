// One frame of the bath at its busiest: both water grids waving, all 60 foam bubbles and all 60
// drops shown with their pulse and drip loops, the shower carried with its spray running. A frame
// is the director's step plus the render of the whole window. The floor beside it is one copy of
// a window-sized frame, the least any renderer has to do per frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/base/image.h"
#include "engine/base/log.h"
#include "game/activities/bath/bath_view.h"
#include "platform/headless/game_entry.h"
#include "platform/headless/session.h"

namespace {

Bath_View* findBath(headless::Session& s) {
    engine::Scene* scene = s.scene();
    if (!scene) return nullptr;
    for (const auto& c : scene->children())
        if (auto* b = dynamic_cast<Bath_View*>(c.get())) return b;
    return nullptr;
}

void BM_BathBusiestFrame(benchmark::State& state) {
    engine::setLogToStderr(false);
    headless::Config config;
    config.start = 1;
    headless::Session session(headless::nurseryGame(), config);
    if (!session.launch()) {
        state.SkipWithError(session.error().c_str());
        return;
    }
    session.wait(1.1);
    Bath_View* bath = findBath(session);
    if (!bath) {
        state.SkipWithError("the bath did not open");
        return;
    }
    for (int i = 0; i < bath::kBodyBubbleCount; ++i) {
        bath->bodyBubble(i)->setVisible(true);
        bath->bodyDrop(i)->setVisible(true);
    }
    for (int j = 0; j < bath::kHeadBubbleCount; ++j) {
        bath->headBubble(j)->setVisible(true);
        bath->headDrop(j)->setVisible(true);
    }
    // the shower in the hand, over the body, spraying
    bath->carried()->setPicture(bath::kShowerUse);
    bath->carried()->setAnchorPoint(bath::kShowerAnchor);
    bath->carried()->setPosition(500, 700);
    bath->showerParticle()->resetSystem();
    session.wait(1.0);  // the spray fills up

    engine::Image frame;
    int64_t drawn = 0;
    for (auto _ : state) {
        session.frame();
        drawn += session.renderFrame(frame) ? 1 : 0;
        benchmark::DoNotOptimize(frame);
    }
    state.counters["frames_drawn"] = benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
    state.counters["spray_particles"] = bath->showerParticle()->particleCount();
}
BENCHMARK(BM_BathBusiestFrame)->Unit(benchmark::kMicrosecond);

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
