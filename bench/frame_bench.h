// What the activities' frame benchmarks share: the screen layer of a running scene, the timed loop
// of frames (the director's step plus the render of the whole window), and the floor they are read
// against, one copy of a window-sized frame, the least any renderer has to do per frame.
#pragma once

#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/base/image.h"
#include "engine/render/renderer.h"
#include "engine/scene/layer.h"
#include "platform/headless/session.h"

namespace framebench {

// The layer of class T in the running scene (null when it is not there).
template <class T>
T* layerOf(headless::Session& s) {
    engine::Scene* scene = s.scene();
    if (!scene) return nullptr;
    for (const auto& c : scene->children())
        if (auto* layer = dynamic_cast<T*>(c.get())) return layer;
    return nullptr;
}

inline constexpr int kWarmFrames = 8;

// Steps and renders one frame per iteration; "frames_drawn" is 1 when the renderer is built in.
// The stand-in full-screen ad an activity may open with is closed first: the frames timed are
// the activity's own, not a translucent box over them. `eachFrame` runs before every step (to
// keep a burst going, say).
inline void timeFrames(benchmark::State& state, headless::Session& session,
                       const std::function<void()>& eachFrame = {}) {
    session.ads().closeFullScreen();
    // The pictures the screen handed to the decoders ahead are decoded before the frames are
    // timed: those threads are a one-off of opening the screen, and run with the timed frames on
    // the one core a pinned run (taskset) gives them all.
    engine::assets().waitForDecodes();
    session.frame();
    engine::Image frame;
    // A few frames drawn first: the pictures a screen keeps as drawn are made in its first frames
    // (and its pictures decoded); the frames timed are the steady ones.
    for (int i = 0; i < kWarmFrames; ++i) {
        if (eachFrame) eachFrame();
        session.frame();
        session.renderFrame(frame);
    }
    int64_t drawn = 0;
    for (auto _ : state) {
        if (eachFrame) eachFrame();
        session.frame();
        drawn += session.renderFrame(frame) ? 1 : 0;
        benchmark::DoNotOptimize(frame);
    }
    state.counters["frames_drawn"] = benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
}

// The same frames drawn the way the window draws them: only what changed since the last frame,
// into the renderer's own canvas. "share_redrawn" is the part of the frame's pixels composited.
inline void timeDamagedFrames(benchmark::State& state, headless::Session& session) {
    engine::assets().waitForDecodes();  // as in timeFrames
    engine::Renderer renderer;
    renderer.updateCanvas();  // the first frame is drawn whole
    double redrawn = 0;
    const double pixels = static_cast<double>(session.config().frameW) * session.config().frameH;
    for (auto _ : state) {
        session.frame();
        for (const engine::DamageRect& r : renderer.updateCanvas()) redrawn += static_cast<double>(r.w) * r.h / pixels;
        benchmark::DoNotOptimize(renderer.canvas().pixels.data());
    }
    state.counters["share_redrawn"] = benchmark::Counter(redrawn, benchmark::Counter::kAvgIterations);
}

// One copy of a frame `scale` times the design size on each side.
inline void copyFloor(benchmark::State& state, size_t scale) {
    // Decodes a benchmark before this one left running are no part of the floor.
    engine::assets().waitForDecodes();
    const size_t bytes = 768u * 1024u * 4u * scale * scale;
    std::vector<unsigned char> from(bytes, 0x5a), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

inline void BM_FrameCopyFloor(benchmark::State& state) { copyFloor(state, 1); }
inline void BM_FrameCopyFloor2x(benchmark::State& state) { copyFloor(state, 2); }

}  // namespace framebench
