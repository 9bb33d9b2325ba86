// One frame of the window popup while the child wipes: a 300-stamp stroke erased into the
// 768 x 1024 dirt texture, the director's step and the render of the whole window (the spray held
// and puffing, its mist running), with the room under it as the popup table opens it. The floor
// beside it is one copy of a window-sized frame; the report gives the frame as a ratio to it.
#include <benchmark/benchmark.h>

#include "bench/frame_bench.h"
#include "engine/base/log.h"
#include "game/activities/activities.h"
#include "game/activities/room/cleaning_popup.h"
#include "platform/headless/game_entry.h"
#include "platform/headless/session.h"

namespace {

void BM_WindowPopupWipingFrame(benchmark::State& state) {
    engine::setLogToStderr(false);
    headless::Session session(headless::nurseryGame(), {});
    if (!session.launch()) {
        state.SkipWithError(session.error().c_str());
        return;
    }
    // The room, and the popup pushed over it.
    if (!openPopup("Cleaning_Popup")) {
        state.SkipWithError("the popup table has no window popup");
        return;
    }
    session.wait(1.6);   // the spray is in and input open
    Cleaning_Popup* popup = framebench::layerOf<Cleaning_Popup>(session);
    if (!popup) {
        state.SkipWithError("the window popup did not open");
        return;
    }
    // The spray in the hand over the window, puffing.
    session.down(popup->convertToWorldSpace(window::kToolHomeRaw));
    session.move({200, 400});
    session.wait(0.5);

    engine::assets().waitForDecodes();  // the room's and the popup's pictures decoded ahead
    engine::Image frame;
    int64_t drawn = 0;
    bool forth = true;
    for (int i = 0; i < framebench::kWarmFrames; ++i) {  // the steady frames are timed
        session.frame();
        session.renderFrame(frame);
    }
    const long before = popup->stampCount();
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

// The stroke alone: 300 stamps of the one brush into the texture, without the frame around it.
void BM_WindowStroke300Stamps(benchmark::State& state) {
    engine::setLogToStderr(false);
    headless::Session session(headless::nurseryGame(), {});
    if (!session.launch() || !openPopup("Cleaning_Popup")) {
        state.SkipWithError("the window popup did not open");
        return;
    }
    session.wait(1.6);
    Cleaning_Popup* popup = framebench::layerOf<Cleaning_Popup>(session);
    if (!popup) {
        state.SkipWithError("the window popup did not open");
        return;
    }
    engine::assets().waitForDecodes();
    bool forth = true;
    for (auto _ : state) {
        const engine::Vec2 a{180, 420}, b{480.5f, 420};
        popup->Wipe_Stroke(forth ? a : b, forth ? b : a);
        forth = !forth;
        benchmark::DoNotOptimize(popup->dirt()->image().pixels.data());
    }
}
BENCHMARK(BM_WindowStroke300Stamps)->Unit(benchmark::kMicrosecond);

BENCHMARK(framebench::BM_FrameCopyFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
