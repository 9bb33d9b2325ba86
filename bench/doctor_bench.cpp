// One frame of the doctor at its busiest: the x-ray in the hand over the baby, so that the window
// draws both of its stencils (the baby's outline and the lens, inverted) every frame, with a
// completion burst sparkling over it. A frame is the director's step plus the render of the whole
// window; the floor beside it is one copy of a window-sized frame.
#include "bench/frame_bench.h"
#include "engine/base/log.h"
#include "game/activities/doctor/doctor_view.h"
#include "game/app/state.h"
#include "platform/headless/game_entry.h"
#include "platform/headless/session.h"

namespace {

void BM_DoctorBusiestFrame(benchmark::State& state) {
    engine::setLogToStderr(false);
    headless::Config config;
    config.start = 4;
    headless::Session session(headless::nurseryGame(), config);
    if (!session.launch()) {
        state.SkipWithError(session.error().c_str());
        return;
    }
    session.wait(1.6);
    Doctore_View* doctor = framebench::layerOf<Doctore_View>(session);
    if (!doctor || !hnd_DoctoreView[1]) {
        state.SkipWithError("the doctor did not open");
        return;
    }
    // the x-ray device and its window over the chest, as while the child searches
    const engine::Vec2 over{360, 600};
    doctor->handTool(doctor::Xray)->setOpacity(255);
    doctor->handTool(doctor::Xray)->setPosition(over);
    doctor->film()->setPosition(over);
    hnd_DoctoreView[1]->Particle({390, 640}, 0, false);
    session.wait(0.3);  // the burst is under way

    framebench::timeFrames(state, session);
    state.counters["sparkles"] = hnd_DoctoreView[1]->completionParticle()->particleCount();
}
BENCHMARK(BM_DoctorBusiestFrame)->Unit(benchmark::kMicrosecond);

using framebench::BM_FrameCopyFloor;
BENCHMARK(BM_FrameCopyFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
