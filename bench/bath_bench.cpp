// One frame of the bath at its busiest: both water grids waving, all 60 foam bubbles and all 60
// drops shown with their pulse and drip loops, the shower carried with its spray running. A frame
// is the director's step plus the render of the whole window. The floor beside it is one copy of
// a window-sized frame, the least any renderer has to do per frame.
#include "bench/frame_bench.h"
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
    shower->resetSystem();
    session.wait(1.0);  // the spray fills up

    framebench::timeFrames(state, session);
    state.counters["spray_particles"] = shower->particleCount();
}
BENCHMARK(BM_BathBusiestFrame)->Unit(benchmark::kMicrosecond);

using framebench::BM_FrameCopyFloor;
BENCHMARK(BM_FrameCopyFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
