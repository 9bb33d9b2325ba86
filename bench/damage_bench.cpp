// Frames that cost what changed, beside the whole redraw: the title once its buttons have flown in
// (only its idle pulses move) and the bath at its busiest (both water grids waving over the whole
// window), each drawn whole and drawn by damage, with the one-frame copy floor of the same run.
#include "bench/frame_bench.h"
#include "engine/base/log.h"
#include "engine/scene/effects.h"
#include "engine/scene/sprite.h"
#include "game/activities/bath/bath_data.h"
#include "platform/headless/game_entry.h"
#include "platform/headless/session.h"

namespace {

enum class Draw { Whole, Damage };

bool openTitle(headless::Session& s) {
    if (!s.launch()) return false;
    s.wait(4);  // the buttons are in, the title idles
    return s.sceneTitle() == "ZUB_Main_Screen";
}

bool openBusiestBath(headless::Session& s) {
    if (!s.launch()) return false;
    s.wait(1.1);
    auto* shower = dynamic_cast<engine::ParticleSystem*>(s.node("shower_particle"));
    auto* carried = dynamic_cast<engine::Sprite*>(s.node("carried_tool"));
    if (s.sceneTitle() != "Bath_View" || !shower || !carried) return false;
    for (int i = 0; i < bath::kBodyBubbleCount; ++i) {
        s.node(engine::format("body_bubble_%d", i))->setVisible(true);
        s.node(engine::format("body_drop_%d", i))->setVisible(true);
    }
    for (int j = 0; j < bath::kHeadBubbleCount; ++j) {
        s.node(engine::format("head_bubble_%d", j))->setVisible(true);
        s.node(engine::format("head_drop_%d", j))->setVisible(true);
    }
    carried->setPicture(bath::kShowerUse);
    carried->setAnchorPoint(bath::kShowerAnchor);
    carried->setPosition(500, 700);
    shower->resetSystem();
    s.wait(1.0);
    return true;
}

template <bool (*Open)(headless::Session&), int Start>
void BM_Frame(benchmark::State& state) {
    engine::setLogToStderr(false);
    headless::Config config;
    config.start = Start;
    headless::Session session(headless::nurseryGame(), config);
    if (!Open(session)) {
        state.SkipWithError("the screen did not open");
        return;
    }
    if (static_cast<Draw>(state.range(0)) == Draw::Whole) framebench::timeFrames(state, session);
    else framebench::timeDamagedFrames(state, session);
}

BENCHMARK_TEMPLATE(BM_Frame, openTitle, 0)->ArgName("damage")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Frame, openBusiestBath, 1)->ArgName("damage")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

using framebench::BM_FrameCopyFloor;
BENCHMARK(BM_FrameCopyFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
