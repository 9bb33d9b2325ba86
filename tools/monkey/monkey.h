// The monkey: a seeded, repeatable stream of taps, drags, long presses, picture taps, keys and
// background switches fed to the running game through the engine's own input path, with the
// checks that catch a crash, a frozen or stuck game, a runaway scene stack and nodes that outlive
// their scene. The same seed gives the same events and, with the same game, the same run.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "platform/headless/session.h"

namespace engine {
class Node;
class Scene;
}

namespace monkey {

// The default not-responding line for one frame.
inline constexpr double kNotRespondingMs = 50;

struct Config {
    uint64_t events = 1000;
    uint32_t seed = 1;
    // Keep the run on one screen: a scene class ("Bath_View", "ZUB_Level_Screen", ...) or an
    // activity number of the chooser (1..7). Empty / 0: roam the whole game from the title.
    std::string scene;
    int start = 0;
    // A target that has been gone this long (game seconds) is opened again.
    double reopenAfter = 1.0;
    // "Not responding": one frame (its input and its update) taking longer than this, wall clock.
    double maxFrameMs = kNotRespondingMs;
    size_t maxStackDepth = 4;
    double frameDt = 1.0 / 60;
    // Between frames, what is left of a frame's time (frameDt less what the frame took) goes to
    // the pictures being decoded ahead, as on a device, whose main thread waits for its next
    // frame while the cache's workers decode the next screen. Played back to back, frames leave
    // the workers no such time, and the screen after a short one waits for all of its pictures
    // in its first frame: a stall no device shows. Nothing is waited while no decode is pending.
    // Off (frames back to back) where frame times are not judged: only the run's length changes.
    bool paceDecodes = false;
    // Stop at the first failed check (the CLI); tests may want every fault of a run.
    bool stopAtFirstFault = true;
};

enum class EventKind { Tap, PictureTap, Drag, LongPress, TwoFingers, Key, Background };
const char* eventName(EventKind k);

// One monkey event, fully decided before it is played (so the stream depends on the seed and on
// the pictures on screen, never on timing).
struct Event {
    EventKind kind = EventKind::Tap;
    std::vector<engine::Vec2> path;   // design units; taps have one point, drags many
    std::string picture;              // PictureTap: the picture aimed at
    int key = 0;
    int holdFrames = 1;               // frames between down and up (or in the background)
    int waitFrames = 0;               // idle frames after the event
};

// A visible, on-screen picture the monkey may aim at: its name and world box centre.
struct Target {
    std::string picture;
    engine::Vec2 centre;
};
// Every visible node of `root` that shows a picture and whose world box meets the window.
std::vector<Target> visiblePictures(engine::Node* root, engine::Size window);

// The seeded chooser of events. Pure: the game is seen only through the targets handed in.
class EventPicker {
public:
    explicit EventPicker(uint32_t seed) : rng_(seed) {}
    Event next(const std::vector<Target>& targets, engine::Size window);

private:
    double uniform(double lo, double hi);
    int range(int lo, int hi);
    engine::Vec2 point(engine::Size window);
    std::mt19937_64 rng_;
};

struct Fault {
    uint64_t event = 0;        // index of the event after which the check failed (1-based)
    std::string check;         // "open_check", "exit popups", "stack depth", "not responding", ...
    std::string detail;
    std::string lastEvent;     // the event that preceded it, as text
};

struct Report {
    uint64_t events = 0;
    uint64_t frames = 0;
    uint64_t relaunches = 0;   // the game ended itself (a key on the title) and was launched again
    uint64_t reopens = 0;      // the target screen was left and opened again
    uint64_t eventsOnTarget = 0;   // events after which the target was still on the stack
    double slowestFrameMs = 0;
    uint64_t slowestFrameEvent = 0;
    // Frames over the default not-responding line (50 ms), counted whatever --max-frame-ms says:
    // with the limit lifted, how often a run would have been stopped.
    uint64_t framesOver50Ms = 0;
    double decodeWaitMs = 0;   // waited between frames for pictures decoded ahead (paceDecodes)
    std::set<std::string> scenesVisited;
    std::map<std::string, size_t> sceneNodeLevel;   // live nodes when each scene first settled
    std::vector<Fault> faults;
    uint64_t peakRssKb = 0, endRssKb = 0;
    bool ok() const { return faults.empty(); }
    std::string summary() const;   // the lines the CLI prints
};

std::string describe(const Event& e);

// Drives a game in the headless host. The session launches the game; a game that ended itself
// (any key on the title screen) is launched again, as a child would start it again.
class Monkey {
public:
    Monkey(headless::Session& session, Config config);

    // Launches the game and opens the target, if any.
    void start();
    // Plays on the game as the session has it now (no launch): opens the target, if any.
    void attach();
    // Plays `count` more events (all of config.events when 0). Returns false once a check failed
    // and config.stopAtFirstFault is set.
    bool run(uint64_t count = 0);
    // One event, with its checks.
    bool step();
    // The checks of the game's state, as after every event (failures land in the report).
    void check();

    const Report& report() const { return report_; }
    const Config& config() const { return config_; }
    headless::Session& session() { return session_; }
    // Opens the target screen now (after it was left).
    bool openTarget();
    // The running scene's class, "" when none.
    static std::string runningTitle();
    // Frames of game time, with input delivered by nothing; the checks that belong to a frame run.
    void idle(int frames);

private:
    void play(const Event& e);
    void frame();
    void relaunch();
    void fail(const std::string& check, const std::string& detail);
    bool targetOnStack() const;
    void checkNodeLevel();
    engine::Vec2 toView(engine::Vec2 design) const;

    headless::Session& session_;
    Config config_;
    EventPicker picker_;
    Report report_;
    std::string lastEvent_;
    double goneSince_ = -1;      // game time the target was last seen leaving; -1: on stack
    double gateClosedSince_ = -1;
    const engine::Scene* settledScene_ = nullptr;
    double frameMs_ = 0;         // time taken by input delivered before the next frame
};

// The way out that must always work: the exit popup (opened with the back key unless one is
// open) and its yes button lead to the activity chooser as the only scene, with the game running.
// False with the reason when they do not.
bool leaveThroughExitPopup(headless::Session& session, std::string* why);

// The whole command: `nursery --monkey N [--seed S] [--scene NAME|--start K]` on the nursery game
// in the headless host. Prints the summary and returns the exit code (0 passed, 1 a check failed).
int runAndPrint(const Config& config, const headless::Config& host, std::ostream* trace = nullptr);

}  // namespace monkey
