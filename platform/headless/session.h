// The headless host and scenario runner in one object: it launches a game with the recording
// audio, the simulated ad service on the in-process bridge, a fixed 1/60 s step and no window,
// keeps every trace event in memory (and writes them as JSON Lines when asked), and plays script
// commands — touches in design units fed through the engine's view-coordinate touch path.
// Tests drive it directly (tests/support/game_fixture.h); the nursery program runs scripts on it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/image.h"
#include "engine/base/trace.h"
#include "platform/headless/game_entry.h"
#include "platform/headless/script.h"
#include "platform/host/ad_sim.h"
#include "platform/host/game_input.h"

namespace engine {
class Node;
class Renderer;
class Scene;
}  // namespace engine

namespace headless {

inline constexpr double kFrameStep = 1.0 / 60;
inline constexpr int kTraceVersion = host::kTraceVersion;
inline constexpr int kScriptTouchId = 0;

struct Config {
    uint32_t seed = 1;
    int frameW = 768, frameH = 1024;
    int bannerHeight = 0;          // the simulated banner's height; 0 = nothing is squeezed
    double bannerLoadDelay = 0;    // game seconds between the first banner request and its height
    std::string assets;            // "" = the built placeholder pack
    std::string dataDir;           // "" = the store lives in memory only (every run is a first launch)
    int start = 0;                 // open activity N after launch (0 = stay on the title)
    std::string screenshots;       // where screenshot FILE and --screenshot-every frames go
    double screenshotEvery = 0;    // seconds of game time; 0 = off
    // What a window session offered, for its recording to play the same: the desktop has no ad
    // service unless it draws stand-ins, and a touch on a stand-in was the ads'.
    bool adService = true;         // false: the bridge answers no ad method (each call a no-op)
    bool adTaps = false;           // touches on the shown ads go to the ads, not the game
    double interstitialTime = 3, moreAppsTime = 3;
    bool mute = false;             // launch muted, as the window's --mute
    std::map<std::string, std::string> storeValues;  // saved values found at launch
};

// The outcome of a script or a line: ok, or the line that failed and why.
struct RunResult {
    bool ok = true;
    int line = 0;
    std::string message;           // "line 7: ..." when not ok
    bool ended = false;            // the game ended the application
    explicit operator bool() const { return ok; }
};

class Session {
public:
    Session(GameEntry game, Config config = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Installs the host's services, writes the trace header, launches the game (and opens
    // config.start). False with error() when launch failed or --start could not open.
    bool launch();
    const std::string& error() const { return error_; }
    const Config& config() const { return config_; }

    // Every later event is also written to `out` (one JSON line each, header first if not yet).
    void writeTraceTo(std::ostream* out);

    // ---- time -----------------------------------------------------------------------------------
    void frame();                         // one 1/60 s step of the director and the ad service
    void wait(double seconds);            // round(seconds * 60) frames
    uint64_t frames() const { return frames_; }
    // Called after every frame (the autoplay's stage screenshots).
    void setFrameHook(std::function<void()> hook) { frameHook_ = std::move(hook); }

    // ---- input, in design units (origin bottom-left) ----------------------------------------------
    // `finger` 1 is the script's usual finger; 2.. are more fingers on the screen at once. Each
    // finger's touches carry their own touch id (finger - 1).
    void down(engine::Vec2 p, int finger = 1);
    void move(engine::Vec2 p, int finger = 1);
    void up(engine::Vec2 p, int finger = 1);
    void tap(engine::Vec2 p, int finger = 1);   // down, one frame, up
    bool fingerDown(int finger = 1) const;
    void drag(engine::Vec2 from, engine::Vec2 to, double seconds = kDefaultDragSeconds, int moves = kDefaultDragMoves);
    void path(const std::vector<engine::Vec2>& points, double seconds = kDefaultDragSeconds);
    void cancel(engine::Vec2 p, int finger = 1);  // the touch taken away (the window lost focus)
    void key(int code);                   // press, one frame, release
    void press(int code);
    void release(int code);
    void background();
    void foreground();

    // ---- the running scene ----------------------------------------------------------------------
    engine::Scene* scene() const;
    std::string sceneTitle() const;       // "" when there is none
    // The topmost visible, on-screen node showing `picture` (drawing order, top first).
    engine::Node* findPicture(std::string_view picture) const;
    engine::Node* findNamed(std::string_view name) const;
    // Any node of the running scene named `name` (hidden or parked too): what tests look at.
    engine::Node* node(std::string_view name) const;
    // Where a point of the script lands now, or an error message.
    std::optional<engine::Vec2> resolve(const PointSpec& p, std::string* error = nullptr) const;
    void dump();                          // a "dump" event with the running scene's nodes

    // ---- screenshots ----------------------------------------------------------------------------
    // Renders what the window would show (simulated ads included) and writes a PNG. A relative
    // path is taken under config.screenshots. False with a message when it cannot.
    bool screenshot(const std::filesystem::path& file, std::string* error = nullptr);
    static bool canRender();
    bool renderFrame(engine::Image& frame);

    // ---- trace ----------------------------------------------------------------------------------
    const std::vector<engine::TraceEvent>& events() const { return events_; }
    // Events of kind `ev` (from index `from`) whose field `key` is the text `value` (key "" = any).
    std::vector<const engine::TraceEvent*> find(std::string_view ev, std::string_view key = {},
                                                std::string_view value = {}, size_t from = 0) const;
    bool has(std::string_view ev, std::string_view key = {}, std::string_view value = {}, size_t from = 0) const {
        return !find(ev, key, value, from).empty();
    }
    size_t mark() const { return events_.size(); }   // index for a later find(..., from)
    void clearEvents() {
        events_.clear();
        soundMark_ = logMark_ = adMark_ = 0;  // the expect-* lines look from these indexes on
    }
    std::string traceHeader() const;                // the first trace line

    // ---- scripts --------------------------------------------------------------------------------
    RunResult run(const Command& c);
    RunResult runLine(std::string_view line, int lineNumber = 1);
    // Parses the whole text first (a bad line fails before anything plays), then plays it.
    RunResult runScript(std::string_view text);

    host::AdSim& ads() { return ads_; }
    bool ended() const;

private:
    void onEvent(const engine::TraceEvent& e);
    void everyShot();
    RunResult check(const Command& c);

    GameEntry game_;
    Config config_;
    host::AdSim ads_;
    std::vector<engine::TraceEvent> events_;
    std::ostream* out_ = nullptr;
    bool headerWritten_ = false;
    bool launched_ = false;
    std::string error_;
    uint64_t frames_ = 0;
    double nextShot_ = 0;
    std::function<void()> frameHook_;
    // Kept across frames: its picture views and scratch buffers are made once, not per shot.
    std::shared_ptr<engine::Renderer> renderer_;
    size_t soundMark_ = 0, logMark_ = 0, adMark_ = 0;
    host::GameInput input_;      // the one touch and key path, shared with the window host
};

}  // namespace headless
