// Touches and keys to the engine's event dispatch, each one in the trace first.
#include "platform/host/game_input.h"

#include "engine/base/trace.h"
#include "engine/director/director.h"

namespace host {

std::string traceHeaderLine(uint32_t seed, int frameW, int frameH, int bannerHeight, int start) {
    engine::TraceEvent h{.t = 0, .ev = "trace"};
    h.add("version", kTraceVersion)
        .add("seed", static_cast<int64_t>(seed))
        .add("frame", engine::RawJson{"[" + std::to_string(frameW) + "," + std::to_string(frameH) + "]"})
        .add("step", engine::RawJson{"\"1/60\""})
        .add("banner_height", bannerHeight)
        .add("start", start);
    return h.toJson();
}

int GameInput::freeFinger() const {
    for (int f = 1; f <= kMaxFingers; ++f)
        if (!fingerDown(f)) return f;
    return 0;
}

void GameInput::touch(const char* op, engine::Vec2 p, int finger) {
    engine::TraceEvent e{.ev = "touch"};
    e.add("op", op).add("x", p.x).add("y", p.y);
    if (finger != 1) e.add("finger", finger);  // the usual finger goes unnamed
    engine::trace(std::move(e));
}

void GameInput::down(engine::Vec2 p, int finger) {
    if (!valid(finger)) return;
    const unsigned bit = 1u << (finger - 1);
    // Design units to frame pixels, top-left origin: the engine converts them back, as it does
    // for a real touch.
    const engine::Vec2 view = engine::director().convertToUI(p);
    down_ |= bit;
    if (adFilter_ && adFilter_(view)) {
        taken_ |= bit;
        return;
    }
    taken_ &= ~bit;
    touch("down", p, finger);
    engine::director().eventDispatcher().touchBegan(finger - 1, view);
}

// Moves and lifts of a finger that is not down still reach the game (tests poke at that); only
// a touch the ads took stays theirs to its end.
void GameInput::move(engine::Vec2 p, int finger) {
    if (!valid(finger) || (fingerDown(finger) && !forGame(finger))) return;
    touch("move", p, finger);
    engine::director().eventDispatcher().touchMoved(finger - 1, engine::director().convertToUI(p));
}

void GameInput::up(engine::Vec2 p, int finger) {
    if (!lift(finger)) return;
    touch("up", p, finger);
    engine::director().eventDispatcher().touchEnded(finger - 1, engine::director().convertToUI(p));
}

void GameInput::cancel(engine::Vec2 p, int finger) {
    if (!lift(finger)) return;
    touch("cancel", p, finger);
    engine::director().eventDispatcher().touchCancelled(finger - 1, engine::director().convertToUI(p));
}

bool GameInput::lift(int finger) {
    if (!valid(finger)) return false;
    const bool ads = fingerDown(finger) && !forGame(finger);
    down_ &= ~(1u << (finger - 1));
    taken_ &= ~(1u << (finger - 1));
    return !ads;
}

void GameInput::press(int code) {
    engine::trace(engine::TraceEvent{.ev = "key"}.add("op", "press").add("code", code));
    engine::director().eventDispatcher().keyPressed(code);
}

void GameInput::release(int code) {
    engine::trace(engine::TraceEvent{.ev = "key"}.add("op", "release").add("code", code));
    engine::director().eventDispatcher().keyReleased(code);
}

}  // namespace host
