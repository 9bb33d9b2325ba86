// A small test bed for the start-up and menu screens: a fresh engine with silent recording audio,
// an in-memory store, an in-process ad host and the placeholder pictures, the game launched
// through its application object, and the trace kept in memory.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/recording_audio.h"
#include "engine/base/random.h"
#include "engine/base/trace.h"
#include "engine/codec/install.h"
#include "engine/director/director.h"
#include "engine/storage/store.h"
#include "game/app/app_delegate.h"
#include "game/app/state.h"
#include "game/app/vantyx.h"
#include "platform/bridge/in_process_bridge.h"
#include "tests/support/trace_query.h"

// Sets up the whole game in one process and lets a test play it frame by frame. SetUp replaces the
// global services and starts recording, launch() starts the game, and wait(), tapNode() and key()
// then drive it through the director. Everything that happens is appended to events_, so a test
// takes mark() before an action and passes it to the query helpers to see only what followed.
// launch() must come before any helper that needs a running scene.
class MenuTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        engine::installCodecs();
        engine::assets().setRoot(NURSERY_ASSET_DIR);
        engine::setAudioBackend(std::make_unique<engine::RecordingAudio>());
        engine::setStore(std::make_unique<engine::MemoryStore>());
        auto bridge = std::make_unique<platform::InProcessBridge>();
        // Ownership moves to the global slot on the next line; this plain pointer is valid only
        // until TearDown empties the slot.
        bridge_ = bridge.get();
        platform::setNativeBridge(std::move(bridge));
        resetGameState();
        engine::resetDirector();
        // A fixed seed makes the game's random choices the same on every run.
        engine::random().seed(1);
        // Installed last, so the resets above leave no events. The sink holds this, so TearDown
        // must remove it before the fixture is destroyed. events_ is not cleared here.
        engine::setTraceSink([this](const engine::TraceEvent& e) { events_.push_back(e); });
    }

    void TearDown() override {
        // The application goes first, while the director and the bridge it was launched with are
        // still in place.
        app_.reset();
        engine::setTraceSink(nullptr);
        engine::resetDirector();
        platform::setNativeBridge(nullptr);
    }

    // The host's banner: its height text as the ad service would answer it.
    void setBannerHeight(int px) {
        // Name and signature must match the game's call exactly, or the height counts as missing.
        // Setting it again replaces the earlier answer.
        bridge_->registerString(std::string(Vantyx::adClass()), "bannerHeight", "()Ljava/lang/String;",
                                [px] { return std::to_string(px); });
    }

    void launch(engine::Size frame = {768, 1024}) {
        // The frame size is set first so that the game starts up with it.
        engine::director().setFrameSize(frame);
        app_ = std::make_unique<AppDelegate>();
        ASSERT_TRUE(app_->applicationDidFinishLaunching());
    }

    // Advances whole frames until `seconds` more game time has passed.
    void wait(double seconds) {
        // Time is a sum of many 1/60 steps and may end a hair below the target; the small margin
        // prevents an extra frame. A wait of 0.05 s is three frames, and a time between frames
        // rounds up.
        const double end = engine::director().time() + seconds - 1e-9;
        while (engine::director().time() < end) engine::director().advance(kFrame);
    }
    double now() const { return engine::director().time(); }

    // Taps the middle of a node as a finger on the frame would.
    void tapNode(const engine::Node* n) { tapWorld(n->worldBoundingBox().center()); }
    void tapWorld(engine::Vec2 world) {
        // The dispatcher takes view coordinates, so the world point is converted first. Both touch
        // events come within the same frame, with no game time between them.
        const engine::Vec2 view = engine::director().convertToUI(world);
        engine::director().eventDispatcher().touchBegan(1, view);
        engine::director().eventDispatcher().touchEnded(1, view);
    }
    void key(int code) {
        engine::director().eventDispatcher().keyPressed(code);
        engine::director().eventDispatcher().keyReleased(code);
    }

    template <class L>
    L* screen() const {
        engine::Scene* s = engine::director().runningScene();
        if (!s) return nullptr;
        // Only direct children of the running scene are searched, and the first of the wanted type
        // wins. The pointer is borrowed from the scene.
        for (const auto& c : s->children())
            if (auto* l = dynamic_cast<L*>(c.get())) return l;
        return nullptr;
    }
    std::string sceneTitle() const {
        engine::Scene* s = engine::director().runningScene();
        return s ? s->title() : std::string();
    }

    // ---- the trace -------------------------------------------------------------------------------
    std::vector<engine::TraceEvent> since(size_t mark) const {
        // Returns copies, so the list stays valid while more events are recorded.
        return {events_.begin() + static_cast<long>(mark), events_.end()};
    }
    size_t mark() const { return events_.size(); }
    std::vector<std::string> effectsPlayed(size_t from = 0) const { return trace::played(events_, from); }
    std::vector<std::string> adCalls(size_t from = 0) const { return trace::adCalls(events_, from, false); }
    int count(const std::string& ev, size_t from = 0) const { return trace::count(events_, ev, from); }
    const engine::TraceEvent* firstScene(const std::string& op, size_t from = 0) const {
        auto found = trace::find(events_, "scene", "op", op, from);
        return found.empty() ? nullptr : found.front();
    }

    // The cast holds only while the backend installed by SetUp is still in place.
    engine::RecordingAudio& recording() { return static_cast<engine::RecordingAudio&>(engine::audioBackend()); }

    std::vector<engine::TraceEvent> events_;
    platform::InProcessBridge* bridge_ = nullptr;
    std::unique_ptr<AppDelegate> app_;
};
