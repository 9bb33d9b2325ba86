// One frame of the toy repair at its busiest: its picture puzzle with the board, six pieces lying
// at the edges, one carried over its blinking place, the hint hand sliding and the sparkle bursting
// (restarted whenever it ends). A frame is the director's step plus the render of the whole
// window; the floor beside it is one copy of a window-sized frame, the least any renderer has to
// do per frame.
#include "bench/frame_bench.h"
#include "engine/base/log.h"
#include "game/activities/toys/puzzle_playarea.h"
#include "game/activities/toys/puzzle_view.h"
#include "game/app/state.h"
#include "game/common/hand_indication.h"
#include "platform/headless/game_entry.h"
#include "platform/headless/session.h"

namespace {

void BM_ToysBusiestFrame(benchmark::State& state) {
    engine::setLogToStderr(false);
    headless::Config config;
    config.start = 7;
    headless::Session session(headless::nurseryGame(), config);
    if (!session.launch()) {
        state.SkipWithError(session.error().c_str());
        return;
    }
    session.wait(1.2);   // the bubble shows the first toy
    auto* area = framebench::layerOf<Puzzle_PlayArea>(session);
    if (!area) {
        state.SkipWithError("the toy repair did not open");
        return;
    }
    session.tap(area->toy(area->askedToy())->worldBoundingBox().center());
    session.wait(4.0);   // the puzzle has slid in and broken
    auto* puzzle = framebench::layerOf<Puzzle_View>(session);
    if (!puzzle || !puzzle->acceptsTouches()) {
        state.SkipWithError("the puzzle did not open");
        return;
    }
    // the hint hand slides again; piece 1 carried near its place, which blinks
    PV_Hand->OneWayMove(puzzle->spread(2), puzzle->target(2), 0, 0, 0.7f, -1);
    session.down(puzzle->loosePiece(1)->worldBoundingBox().center());
    session.move(puzzle->target(1) + engine::Vec2{40, 40});
    PV_Hand->Particle(puzzle->target(3), 0, false);
    session.wait(0.3);

    framebench::timeFrames(state, session, [] {
        if (engine::ParticleSystem* p = PV_Hand->completionParticle(); p && !p->isActive()) p->resetSystem();
    });
    state.counters["sparkle_particles"] = PV_Hand->completionParticle()->particleCount();
}
BENCHMARK(BM_ToysBusiestFrame)->Unit(benchmark::kMicrosecond);

using framebench::BM_FrameCopyFloor;
BENCHMARK(BM_FrameCopyFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
