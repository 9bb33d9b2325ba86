// One frame of the bath at its busiest: both water grids waving, all 60 foam bubbles and all 60
// drops shown with their pulse and drip loops, the shower carried with its spray running. A frame
// is the director's step plus the render of the whole window. The floor beside it is one copy of
// a window-sized frame, the least any renderer has to do per frame.
#include <cstdlib>

#include "bench/frame_bench.h"
#include "engine/codec/png_decoder.h"
#include "engine/base/log.h"
#include "engine/scene/effects.h"
#include "engine/scene/sprite.h"
#include "game/activities/bath/bath_data.h"
#include "platform/headless/game_entry.h"
#include "platform/headless/session.h"

namespace {

// The bath's pictures by the node names it gives them.
engine::Sprite* sprite(headless::Session& s, const std::string& name) {
    return dynamic_cast<engine::Sprite*>(s.node(name));
}

// range(0): the frame's size in design sizes (1 = 768 x 1024, 2 = 1536 x 2048).
void BM_BathBusiestFrame(benchmark::State& state) {
    engine::setLogToStderr(false);
    headless::Config config;
    config.start = 1;
    config.frameW = 768 * static_cast<int>(state.range(0));
    config.frameH = 1024 * static_cast<int>(state.range(0));
    headless::Session session(headless::nurseryGame(), config);
    if (!session.launch()) {
        state.SkipWithError(session.error().c_str());
        return;
    }
    session.wait(1.1);
    auto* shower = dynamic_cast<engine::ParticleSystem*>(session.node("shower_particle"));
    engine::Sprite* carried = sprite(session, "carried_tool");
    if (session.sceneTitle() != "Bath_View" || !shower || !carried) {
        state.SkipWithError("the bath did not open");
        return;
    }
    for (int i = 0; i < bath::kBodyBubbleCount; ++i) {
        sprite(session, engine::format("body_bubble_%d", i))->setVisible(true);
        sprite(session, engine::format("body_drop_%d", i))->setVisible(true);
    }
    for (int j = 0; j < bath::kHeadBubbleCount; ++j) {
        sprite(session, engine::format("head_bubble_%d", j))->setVisible(true);
        sprite(session, engine::format("head_drop_%d", j))->setVisible(true);
    }
    // the shower in the hand, over the body, spraying
    carried->setPicture(bath::kShowerUse);
    carried->setAnchorPoint(bath::kShowerAnchor);
    carried->setPosition(500, 700);
    // The spray's place rides on the shower picture's size; with the placeholder pictures it
    // lands below the window. It is put in the middle of the body, where it plays.
    shower->setPosition(shower->parent()->convertToNodeSpace({480, 640}));
    shower->resetSystem();
    session.wait(1.0);  // the spray fills up

    framebench::timeFrames(state, session);
    state.counters["spray_particles"] = shower->particleCount();
    if (const char* dump = std::getenv("NURSERY_BENCH_FRAME")) {
        engine::Image frame;
        session.renderFrame(frame);
        engine::encodePng(frame, dump);
    }
}
BENCHMARK(BM_BathBusiestFrame)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The 2x frame as the window draws it, into its canvas, in range(0) bands on threads (run it
// without taskset to give them cores; real time is what counts).
void BM_BathBusiest2xInBands(benchmark::State& state) {
    engine::setLogToStderr(false);
    headless::Config config;
    config.start = 1;
    config.frameW = 1536;
    config.frameH = 2048;
    headless::Session session(headless::nurseryGame(), config);
    if (!session.launch()) {
        state.SkipWithError(session.error().c_str());
        return;
    }
    session.wait(1.1);
    session.ads().closeFullScreen();
    engine::Renderer renderer;
    renderer.setBandThreads(static_cast<int>(state.range(0)));
    engine::assets().waitForDecodes();  // as in timeFrames
    for (int i = 0; i < framebench::kWarmFrames; ++i) {  // the steady frames are timed
        session.frame();
        renderer.invalidate();
        renderer.updateCanvas();
    }
    for (auto _ : state) {
        session.frame();
        renderer.invalidate();
        benchmark::DoNotOptimize(renderer.updateCanvas().data());
    }
}
BENCHMARK(BM_BathBusiest2xInBands)->ArgName("bands")->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMicrosecond);

using framebench::BM_FrameCopyFloor;
using framebench::BM_FrameCopyFloor2x;
BENCHMARK(BM_FrameCopyFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameCopyFloor2x)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
