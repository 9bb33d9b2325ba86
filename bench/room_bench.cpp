// One frame of the room at its busiest: every picture of the untidy room on screen (trash, toys,
// cobwebs, floor dust, the two drifting stains), the water mop carried with its splash running,
// the three tap hints over the spots, the main hint sliding and the bar in view. A frame is the
// director's step plus the render of the whole window; the floor beside it is one copy of a
// window-sized frame, the least any renderer has to do per frame.
#include "bench/frame_bench.h"
#include "engine/base/log.h"
#include "game/activities/room/room_view.h"
#include "game/app/state.h"
#include "game/common/hand_indication.h"
#include "platform/headless/game_entry.h"
#include "platform/headless/session.h"

namespace {

void BM_RoomBusiestFrame(benchmark::State& state) {
    engine::setLogToStderr(false);
    headless::Config config;
    config.start = 6;
    headless::Session session(headless::nurseryGame(), config);
    if (!session.launch()) {
        state.SkipWithError(session.error().c_str());
        return;
    }
    session.wait(2.0);   // the trash has popped up, the dustbin is in
    Room_Cleaning_View* room = framebench::layerOf<Room_Cleaning_View>(session);
    if (!room) {
        state.SkipWithError("the room did not open");
        return;
    }
    // the mop in the hand over the first stain, splashing, with every hint showing
    room->carried()->setPicture(room::kWaterMobPicture);
    room->carried()->setAnchorPoint(room::kToolAnchor[room::Water_Mob]);
    room->carried()->setPosition(540, 570);
    room->particle(room::Water_Mob)->resetSystem();
    room->Progress_In_Out(1);
    room->Tool_Click_Indication(1);
    room->Tool_Indication(1);
    session.wait(1.0);   // the splash fills up, the hints are running

    framebench::timeFrames(state, session);
    state.counters["splash_particles"] = room->particle(room::Water_Mob)->particleCount();
}
BENCHMARK(BM_RoomBusiestFrame)->Unit(benchmark::kMicrosecond);

using framebench::BM_FrameCopyFloor;
BENCHMARK(BM_FrameCopyFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
