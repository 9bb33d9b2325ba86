// Launch of the game in the headless host up to its first drawn title frame: the application
// object's whole launch (audio set-up, the 58 preloads, the store, the title screen's set-up with
// its pictures decoded afresh, since a launch starts with empty asset caches), one frame step and
// the render of that frame.
#include <benchmark/benchmark.h>

#include "engine/base/image.h"
#include "engine/base/log.h"
#include "platform/headless/game_entry.h"
#include "platform/headless/session.h"

namespace {

void BM_LaunchToFirstTitleFrame(benchmark::State& state) {
    engine::setLogToStderr(false);
    int64_t drawn = 0;
    for (auto _ : state) {
        headless::Session session(headless::nurseryGame());
        if (!session.launch()) {
            state.SkipWithError(session.error().c_str());
            return;
        }
        session.frame();
        engine::Image frame;
        drawn += session.renderFrame(frame) ? 1 : 0;
        benchmark::DoNotOptimize(frame);
    }
    // 1 when every launch drew its frame; 0 means the host was built without the renderer.
    state.counters["frames_drawn"] =
        benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_LaunchToFirstTitleFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
