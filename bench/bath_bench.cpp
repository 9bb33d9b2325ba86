// One frame of the bath at its busiest: both water grids waving, all 60 foam bubbles and all 60
// drops shown with their pulse and drip loops, the shower carried with its spray running. A frame
// is the director's step plus the render of the whole window. The floor beside it is one copy of
// a window-sized frame, the least any renderer has to do per frame.
#include "bench/frame_bench.h"
#include "engine/base/log.h"
#include "game/activities/bath/bath_view.h"
#include "platform/headless/game_entry.h"
#include "platform/headless/session.h"

namespace {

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
    Bath_View* bath = framebench::layerOf<Bath_View>(session);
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

    framebench::timeFrames(state, session);
    state.counters["spray_particles"] = bath->showerParticle()->particleCount();
}
BENCHMARK(BM_BathBusiestFrame)->Unit(benchmark::kMicrosecond);

using framebench::BM_FrameCopyFloor;
BENCHMARK(BM_FrameCopyFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
