// One frame of the window popup while the child wipes: a 300-stamp stroke erased into the
// 768 x 1024 dirt texture, the director's step and the render of the whole window (the spray held
// and puffing, its mist running). The floor beside it is one copy of a window-sized frame, the
// least any renderer has to do per frame; the report gives the frame as a ratio to it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/base/image.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "game/activities/room/cleaning_popup.h"
#include "platform/headless/game_entry.h"
#include "platform/headless/session.h"

namespace {

Cleaning_Popup* findPopup(headless::Session& s) {
    engine::Scene* scene = s.scene();
    if (!scene) return nullptr;
    for (const auto& c : scene->children())
        if (auto* p = dynamic_cast<Cleaning_Popup*>(c.get())) return p;
    return nullptr;
}

void BM_WindowPopupWipingFrame(benchmark::State& state) {
    engine::setLogToStderr(false);
    headless::Session session(headless::nurseryGame(), {});
    if (!session.launch()) {
        state.SkipWithError(session.error().c_str());
        return;
    }
    // Pushed over the title, as the room pushes it over itself.
    engine::director().pushScene(Cleaning_Popup::createScene());
    session.wait(1.6);   // the spray is in and input open
    Cleaning_Popup* popup = findPopup(session);
    if (!popup) {
        state.SkipWithError("the window popup did not open");
        return;
    }
    // The spray in the hand over the window, puffing.
    const engine::Vec2 home = popup->convertToWorldSpace(window::kToolHomeRaw);
    session.down(home);
    session.move({200, 400});
    session.wait(0.5);

    engine::Image frame;
    int64_t drawn = 0;
    const long before = popup->stampCount();
    bool forth = true;
    for (auto _ : state) {
        // 300 stamps: a stroke of 300.5 units, one way and back across the window.
        const engine::Vec2 a{180, 420}, b{480.5f, 420};
        popup->Wipe_Stroke(forth ? a : b, forth ? b : a);
        forth = !forth;
        session.frame();
        drawn += session.renderFrame(frame) ? 1 : 0;
        benchmark::DoNotOptimize(frame);
    }
    state.counters["frames_drawn"] = benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
    state.counters["stamps_per_frame"] =
        benchmark::Counter(static_cast<double>(popup->stampCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WindowPopupWipingFrame)->Unit(benchmark::kMicrosecond);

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
