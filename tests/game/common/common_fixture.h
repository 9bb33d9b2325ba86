// A fresh game per test: new director, fresh process state, silent recording audio, the placeholder
// pictures (so buttons and blockers have their real sizes), a seeded random generator, and the trace
// collected. Time steps in 1/60 s frames; touches are given in design coordinates.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/audio/recording_audio.h"
#include "engine/base/random.h"
#include "engine/base/trace.h"
#include "engine/codec/install.h"
#include "engine/director/director.h"
#include "game/app/state.h"
#include "game/menus/menu_navigation.h"
#include "tests/support/trace_query.h"

namespace commontest {

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetDirector();
        resetGameState();
        installMenuNavigation();  // yes leads to the chooser, next to the loading screen
        engine::setAudioBackend(std::make_unique<engine::RecordingAudio>());
        engine::installCodecs();
        engine::assets().setRoot(NURSERY_ASSET_DIR);
        engine::random().seed(1234);
        engine::setTraceSink([this](const engine::TraceEvent& e) { events.push_back(e); });
    }
    void TearDown() override {
        engine::setTraceSink(nullptr);
        engine::resetDirector();
        resetGameState();
    }

    void run(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < frames; ++i) engine::director().advance(1.0 / 60);
    }
    void frame() { engine::director().advance(1.0 / 60); }

    engine::RecordingAudio& sound() { return dynamic_cast<engine::RecordingAudio&>(engine::audioBackend()); }

    // Design point → view point (frame pixels, origin top-left) with the default 768 x 1024 frame.
    static engine::Vec2 view(engine::Vec2 design) { return engine::director().convertToUI(design); }
    void down(engine::Vec2 p, int id = 1) { engine::director().eventDispatcher().touchBegan(id, view(p)); }
    void move(engine::Vec2 p, int id = 1) { engine::director().eventDispatcher().touchMoved(id, view(p)); }
    void up(engine::Vec2 p, int id = 1) { engine::director().eventDispatcher().touchEnded(id, view(p)); }
    void tap(engine::Vec2 p, int id = 1) {
        down(p, id);
        up(p, id);
    }
    void key(int code = engine::kKeyBack) {
        engine::director().eventDispatcher().keyPressed(code);
        engine::director().eventDispatcher().keyReleased(code);
    }

    // Sounds started since `from` (an index into events), by file; ad methods called since `from`.
    std::vector<std::string> played(size_t from = 0) const { return trace::played(events, from); }
    std::vector<std::string> ads(size_t from = 0) const { return trace::adCalls(events, from); }
    size_t mark() const { return events.size(); }

    std::vector<engine::TraceEvent> events;
};

// Every node below `root`, `root` excluded.
inline size_t countNodes(const engine::Node* root) {
    size_t n = 0;
    for (const auto& c : root->children()) n += 1 + countNodes(c.get());
    return n;
}

}  // namespace commontest
