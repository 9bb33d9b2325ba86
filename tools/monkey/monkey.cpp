// The monkey's event stream, its player (every touch goes in as view pixels through the shared
// event dispatch, like a host's) and the checks after every event.
#include "tools/monkey/monkey.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <sstream>

#include "engine/assets/assets.h"
#include "engine/director/director.h"
#include "engine/input/events.h"
#include "engine/scene/layer.h"
#include "engine/scene/node.h"
#include "game/app/state.h"
#include "game/common/exit_popup.h"
#include "game/activities/activities.h"
#include "game/menus/level_screen.h"
#include "game/menus/loading_screen.h"
#include "game/menus/main_screen.h"
#include "tools/monkey/rss.h"

namespace monkey {
namespace {

using engine::director;
using engine::Node;
using engine::Vec2;

constexpr int kSecondFinger = headless::kScriptTouchId + 1;
// The input gate may close for an animation; closed this long (game seconds) is a dead game.
constexpr double kMaxGateClosed = 30;
// A target left for a screen whose input stays shut is opened again after this long all the same.
constexpr double kReopenClosedAfter = 10;

// The menu screens the monkey can be kept on, besides the activities of the table.
struct MenuScreen {
    const char* title;
    std::unique_ptr<engine::Scene> (*create)();
};
const MenuScreen kMenus[] = {
    {"ZUB_Main_Screen", &ZUB_Main_Screen::createScene},
    {"ZUB_Level_Screen", &ZUB_Level_Screen::createScene},
    {"Loading_AD", &Loading_AD::createScene},
};

void forEachNode(Node* n, const std::function<void(Node*)>& fn) {
    fn(n);
    for (const auto& c : n->children()) forEachNode(c.get(), fn);
}

size_t reachableNodes() {
    size_t n = 0;
    std::set<const Node*> roots;
    for (const auto& s : director().stack()) roots.insert(s.get());
    if (const auto& t = director().transition(); t && t->from) roots.insert(t->from);
    for (const Node* r : roots) forEachNode(const_cast<Node*>(r), [&](Node*) { ++n; });
    return n;
}

// Exit popups that are open and can be seen, over every scene of the stack.
std::vector<Exit_PopUp_Ad_View*> openExitPopups() {
    std::vector<Exit_PopUp_Ad_View*> out;
    for (const auto& s : director().stack())
        forEachNode(s.get(), [&](Node* n) {
            auto* p = dynamic_cast<Exit_PopUp_Ad_View*>(n);
            if (p && p->isOpen() && p->isVisibleInTree()) out.push_back(p);
        });
    return out;
}

std::string fmt(const char* f, double a, double b = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}

}  // namespace

const char* eventName(EventKind k) {
    switch (k) {
        case EventKind::Tap: return "tap";
        case EventKind::PictureTap: return "tap-picture";
        case EventKind::Drag: return "drag";
        case EventKind::LongPress: return "long-press";
        case EventKind::TwoFingers: return "two-fingers";
        case EventKind::Key: return "key";
        case EventKind::Background: return "background";
    }
    return "?";
}

std::string describe(const Event& e) {
    std::ostringstream out;
    out << eventName(e.kind);
    if (e.kind == EventKind::Key) out << ' ' << e.key;
    if (!e.picture.empty()) out << " @" << e.picture;
    for (size_t i = 0; i < e.path.size() && i < 4; ++i) out << " (" << e.path[i].x << ' ' << e.path[i].y << ')';
    if (e.path.size() > 4) out << " ... " << e.path.size() << " points";
    out << " hold " << e.holdFrames << " wait " << e.waitFrames;
    return out.str();
}

// ---- targets and the event stream ------------------------------------------------------------------

std::vector<Target> visiblePictures(Node* root, engine::Size window) {
    std::vector<Target> out;
    if (!root) return out;
    const engine::Rect screen(0, 0, window.width, window.height);
    for (Node* n : engine::drawOrder(root, true)) {
        const std::string picture = n->pictureName();
        if (picture.empty()) continue;
        const engine::Rect box = n->worldBoundingBox();
        if (n->displayedOpacity() == 0) continue;
        if (box.size.width <= 0 || box.size.height <= 0 || !box.intersectsRect(screen)) continue;
        out.push_back({picture, {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2}});
    }
    return out;
}

double EventPicker::uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
int EventPicker::range(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

Vec2 EventPicker::point(engine::Size window) {
    // Now and then a finger lands on the very edge or just beyond it.
    const double margin = uniform(0, 1) < 0.05 ? 40 : 0;
    return {static_cast<float>(uniform(-margin, window.width + margin)),
            static_cast<float>(uniform(-margin, window.height + margin))};
}

Event EventPicker::next(const std::vector<Target>& targets, engine::Size window) {
    // Weights: real buttons and tools first, then empty space, strokes, and the rarer system events.
    static constexpr struct {
        EventKind kind;
        int weight;
    } kMix[] = {{EventKind::PictureTap, 36}, {EventKind::Tap, 18}, {EventKind::Drag, 18},
                {EventKind::LongPress, 8},   {EventKind::TwoFingers, 4}, {EventKind::Key, 6},
                {EventKind::Background, 3}};
    int total = 0;
    for (const auto& m : kMix) total += m.weight;
    int roll = range(0, total - 1);
    Event e;
    for (const auto& m : kMix) {
        if (roll < m.weight) {
            e.kind = m.kind;
            break;
        }
        roll -= m.weight;
    }
    if (e.kind == EventKind::PictureTap && targets.empty()) e.kind = EventKind::Tap;

    switch (e.kind) {
        case EventKind::PictureTap: {
            const Target& t = targets[static_cast<size_t>(range(0, static_cast<int>(targets.size()) - 1))];
            e.picture = t.picture;
            e.path = {t.centre};
            e.holdFrames = range(1, 4);
            break;
        }
        case EventKind::Tap:
            e.path = {point(window)};
            e.holdFrames = range(1, 4);
            break;
        case EventKind::Drag: {
            // A random path through a few corners, walked in small steps one frame apart.
            const int corners = range(2, 5);
            std::vector<Vec2> corner;
            for (int i = 0; i < corners; ++i) corner.push_back(point(window));
            const int steps = range(4, 40);
            for (int i = 0; i <= steps; ++i) {
                const double u = static_cast<double>(i) / steps * (corners - 1);
                const int seg = std::min(static_cast<int>(u), corners - 2);
                const float f = static_cast<float>(u - seg);
                const Vec2 a = corner[seg], b = corner[seg + 1];
                e.path.push_back({a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f});
            }
            e.holdFrames = 1;
            break;
        }
        case EventKind::LongPress:
            e.path = {point(window)};
            e.holdFrames = range(40, 150);
            break;
        case EventKind::TwoFingers:
            e.path = {point(window), point(window), point(window), point(window)};
            e.holdFrames = range(2, 20);
            break;
        case EventKind::Key:
            e.key = uniform(0, 1) < 0.85 ? engine::kKeyBack : range(0, 300);
            break;
        case EventKind::Background:
            e.holdFrames = range(1, 120);
            break;
    }
    // Mostly quick succession; sometimes long enough for animations and timers to run out.
    const double w = uniform(0, 1);
    e.waitFrames = w < 0.7 ? range(0, 6) : w < 0.95 ? range(6, 60) : range(60, 300);
    return e;
}

// ---- the report ------------------------------------------------------------------------------------

std::string Report::summary() const {
    std::ostringstream out;
    out << "monkey: " << events << " events, " << frames << " frames, " << relaunches << " relaunches, "
        << reopens << " reopens\n";
    out << "scenes visited:";
    for (const auto& s : scenesVisited) out << ' ' << s;
    out << '\n';
    out << fmt("slowest frame: %.2f ms", slowestFrameMs) << " (after event " << slowestFrameEvent << "), "
        << framesOver50Ms << " frames over 50 ms, " << fmt("%.0f ms", decodeWaitMs)
        << " between frames for pictures decoded ahead\n";
    out << "rss: peak " << peakRssKb << " kB, end " << endRssKb << " kB\n";
    if (faults.empty()) {
        out << "result: passed\n";
    } else {
        for (const auto& f : faults)
            out << "FAULT after event " << f.event << " [" << f.check << "] " << f.detail << "; last event: " << f.lastEvent
                << '\n';
        out << "result: " << faults.size() << " failed check(s)\n";
    }
    return out.str();
}

// ---- the player --------------------------------------------------------------------------------------

Monkey::Monkey(headless::Session& session, Config config)
    : session_(session), config_(std::move(config)), picker_(config_.seed) {}

std::string Monkey::runningTitle() {
    engine::Scene* s = director().runningScene();
    return s ? s->title() : std::string();
}

bool Monkey::openTarget() {
    // Wandered off inside a popup: replacing only the top scene would leave its activity suspended
    // underneath for the rest of the run.
    if (director().stackDepth() > 1) director().resetToScene(ZUB_Level_Screen::createScene());
    if (config_.start > 0) return openActivity(config_.start);
    if (config_.scene.empty()) return false;
    for (const auto& row : activityTable())
        if (config_.scene == row.sceneName) return openActivity(row.number);
    // A popup: its activity underneath, the popup pushed over it as the activity would.
    if (findPopup(config_.scene)) return openPopup(config_.scene);
    for (const auto& m : kMenus)
        if (config_.scene == m.title) {
            // The loading screen follows the next button, which moves on to the next activity.
            if (config_.scene == "Loading_AD" && isSelectedLevel < kActivityCount) ++isSelectedLevel;
            director().resetToScene(m.create());
            return true;
        }
    return false;
}

bool Monkey::targetOnStack() const {
    std::string want = config_.scene;
    if (config_.start > 0) {
        const ActivityEntry* e = chooserActivity(config_.start);
        want = e ? e->sceneName : "";
    }
    for (const auto& s : director().stack())
        if (s->title() == want) return true;
    return false;
}

void Monkey::start() {
    if (!session_.launch()) fail("launch", session_.error());
    if ((config_.start > 0 || !config_.scene.empty()) && !openTarget())
        fail("target", "cannot open " + (config_.start > 0 ? "activity " + std::to_string(config_.start) : config_.scene));
    idle(1);
}

void Monkey::attach() {
    if ((config_.start > 0 || !config_.scene.empty()) && !targetOnStack() && !openTarget())
        fail("target", "cannot open " + (config_.start > 0 ? "activity " + std::to_string(config_.start) : config_.scene));
    idle(1);
}

void Monkey::fail(const std::string& check, const std::string& detail) {
    report_.faults.push_back({report_.events, check, detail, lastEvent_});
}

Vec2 Monkey::toView(Vec2 design) const { return director().convertToUI(design); }

void Monkey::relaunch() {
    ++report_.relaunches;
    if (!session_.launch()) fail("launch", session_.error());
    settledScene_ = nullptr;
    gateClosedSince_ = -1;
    if (config_.start > 0 || !config_.scene.empty()) {
        openTarget();
        goneSince_ = -1;
        // The launched title waits for the end of a frame to go; the node count must not see it.
        idle(1);
    }
}

void Monkey::frame() {
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    session_.frame();
    const double ms = frameMs_ + std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    frameMs_ = 0;
    ++report_.frames;
    if (ms > report_.slowestFrameMs) {
        report_.slowestFrameMs = ms;
        report_.slowestFrameEvent = report_.events;
    }
    if (ms > kNotRespondingMs) ++report_.framesOver50Ms;
    if (ms > config_.maxFrameMs) fail("not responding", fmt("a frame took %.1f ms (limit %.0f ms)", ms, config_.maxFrameMs));
    const double left = config_.frameDt * 1000 - ms;
    if (config_.paceDecodes && left > 0) {
        // (outside the frame's time: on a device this is the wait for the next frame)
        const auto w0 = Clock::now();
        engine::assets().waitForDecodes(left / 1000);
        report_.decodeWaitMs += std::chrono::duration<double, std::milli>(Clock::now() - w0).count();
    }
    // The trace is kept in memory by the host; a long run must not keep all of it.
    session_.clearEvents();
    if (director().hasEnded()) relaunch();
}

void Monkey::idle(int frames) {
    for (int i = 0; i < frames; ++i) frame();
}

void Monkey::play(const Event& e) {
    using Clock = std::chrono::steady_clock;
    const uint64_t launches = report_.relaunches;
    // Input is timed with the frame that follows it: a touch that builds a scene is part of it.
    auto deliver = [&](const std::function<void()>& fn) {
        const auto t0 = Clock::now();
        fn();
        frameMs_ += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    };
    auto ended = [&] { return report_.relaunches != launches; };
    auto hold = [&](int frames) {
        for (int i = 0; i < frames && !ended(); ++i) frame();
    };

    switch (e.kind) {
        // The first finger goes through the host's own touch path; a second one straight into the
        // dispatch under an id of its own (the host plays one finger at a time).
        case EventKind::Tap:
        case EventKind::PictureTap:
        case EventKind::LongPress:
            deliver([&] { session_.down(e.path[0]); });
            hold(e.holdFrames);
            if (!ended()) deliver([&] { session_.up(e.path[0]); });
            break;
        case EventKind::Drag:
            deliver([&] { session_.down(e.path.front()); });
            for (size_t i = 1; i < e.path.size() && !ended(); ++i) {
                frame();
                if (!ended()) deliver([&] { session_.move(e.path[i]); });
            }
            hold(e.holdFrames);
            if (!ended()) deliver([&] { session_.up(e.path.back()); });
            break;
        case EventKind::TwoFingers: {
            deliver([&] { session_.down(e.path[0]); });
            hold(1);
            if (!ended()) deliver([&] { director().eventDispatcher().touchBegan(kSecondFinger, toView(e.path[1])); });
            for (int i = 1; i <= e.holdFrames && !ended(); ++i) {
                frame();
                const float f = static_cast<float>(i) / e.holdFrames;
                auto lerp = [f](Vec2 a, Vec2 b) { return Vec2{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f}; };
                if (!ended())
                    deliver([&] {
                        session_.move(lerp(e.path[0], e.path[2]));
                        director().eventDispatcher().touchMoved(kSecondFinger, toView(lerp(e.path[1], e.path[3])));
                    });
            }
            // The first finger lifts first: the second one's end must not be taken for it.
            if (!ended()) deliver([&] { session_.up(e.path[2]); });
            hold(1);
            if (!ended()) deliver([&] { director().eventDispatcher().touchEnded(kSecondFinger, toView(e.path[3])); });
            break;
        }
        case EventKind::Key:
            deliver([&] { director().eventDispatcher().keyPressed(e.key); });
            hold(1);
            if (!ended()) deliver([&] { director().eventDispatcher().keyReleased(e.key); });
            break;
        case EventKind::Background:
            deliver([&] { session_.background(); });
            hold(e.holdFrames);
            if (!ended()) deliver([&] { session_.foreground(); });
            break;
    }
    hold(1);  // the frame that answers the last input
    hold(e.waitFrames);
}

void Monkey::checkNodeLevel() {
    // A scene that has just settled as the only one, with nothing leaving: the live nodes are this
    // scene's own. A fresh instance of a scene seen before must come back to the same level, or
    // something of an earlier visit was left alive.
    engine::Scene* s = director().runningScene();
    if (!s || s == settledScene_ || director().stackDepth() != 1 || director().inTransition() || director().isPaused())
        return;
    settledScene_ = s;
    const size_t live = Node::liveCount();
    auto [it, first] = report_.sceneNodeLevel.emplace(s->title(), live);
    if (!first && live > it->second) {
        std::ostringstream d;
        d << s->title() << " settled with " << live << " live nodes, " << it->second << " at its first visit ("
          << live - reachableNodes() << " outside every scene)";
        fail("nodes left behind", d.str());
    }
    if (!first && live < it->second) it->second = live;
}

void Monkey::check() {
    if (const std::string t = runningTitle(); !t.empty()) report_.scenesVisited.insert(t);

    if (open_check != 0 && open_check != 1) fail("open_check", "open_check is " + std::to_string(open_check));
    const auto popups = openExitPopups();
    if (popups.size() > 1) fail("exit popups", std::to_string(popups.size()) + " exit popups open at once");
    if (open_check == 1 && popups.empty())
        fail("open_check", "open_check is 1 with no exit popup open: keys and the home button are dead");
    if (open_check == 0 && !popups.empty()) fail("open_check", "an exit popup is open with open_check 0");
    if (director().isPaused() && popups.empty()) fail("frozen", "the engine is paused with no exit popup to resume it");
    if (director().stackDepth() > config_.maxStackDepth)
        fail("stack depth", std::to_string(director().stackDepth()) + " scenes on the stack");
    if (director().stackDepth() == 0) fail("stack depth", "no scene is running");
    checkNodeLevel();
}

bool Monkey::step() {
    const size_t faultsBefore = report_.faults.size();
    const Event e = picker_.next(visiblePictures(director().runningScene(), director().winSize()), director().winSize());
    ++report_.events;
    lastEvent_ = describe(e);
    try {
        play(e);
    } catch (const std::exception& ex) {
        fail("exception", ex.what());
    } catch (...) {
        fail("exception", "unknown exception");
    }
    check();

    // The input gate closed for good is a game that no longer answers.
    const double now = static_cast<double>(report_.frames) * config_.frameDt;
    if (director().eventDispatcher().isEnabled() || director().inBackground()) {
        gateClosedSince_ = -1;
    } else if (gateClosedSince_ < 0) {
        gateClosedSince_ = now;
    } else if (now - gateClosedSince_ > kMaxGateClosed) {
        fail("input gate", fmt("input has been switched off for %.0f s", now - gateClosedSince_));
        gateClosedSince_ = now;
    }

    if (config_.start > 0 || !config_.scene.empty()) {
        if (targetOnStack()) {
            goneSince_ = -1;
            ++report_.eventsOnTarget;
        } else if (goneSince_ < 0) {
            goneSince_ = now;
        } else if (!director().isPaused() && now - goneSince_ >= config_.reopenAfter &&
                   (director().eventDispatcher().isEnabled() || now - goneSince_ >= kReopenClosedAfter)) {
            // Only once the screen in between takes input (or has had long enough to): a child
            // cannot leave a screen before it answers, and leaving it earlier would keep its own
            // input gate from ever opening.
            if (openTarget()) ++report_.reopens;
            goneSince_ = -1;
            idle(1);
        }
    }
    return report_.faults.size() == faultsBefore || !config_.stopAtFirstFault;
}

bool Monkey::run(uint64_t count) {
    const uint64_t n = count ? count : config_.events;
    for (uint64_t i = 0; i < n; ++i)
        if (!step()) break;
    report_.peakRssKb = std::max(report_.peakRssKb, peakRssKb());
    report_.endRssKb = currentRssKb();
    return report_.ok() || !config_.stopAtFirstFault;
}

bool leaveThroughExitPopup(headless::Session& session, std::string* why) {
    auto failWith = [&](const std::string& w) {
        if (why) *why = w + " (running: " + session.sceneTitle() + ")";
        return false;
    };
    // An animation may hold the input gate shut for a while; a gate that never opens is a lock.
    for (int i = 0; i < 20 * 60 && !director().eventDispatcher().isEnabled(); ++i) session.frame();
    if (!director().eventDispatcher().isEnabled()) return failWith("input stayed switched off for 20 s");
    if (openExitPopups().empty()) {
        session.key(engine::kKeyBack);
        session.frame();
    }
    const auto popups = openExitPopups();
    if (popups.size() != 1) return failWith("the back key opened " + std::to_string(popups.size()) + " exit popups");
    session.tap(popups.front()->yesButton()->worldBoundingBox().center());
    for (int i = 0; i < 5; ++i) session.frame();
    if (session.sceneTitle() != "ZUB_Level_Screen") return failWith("yes did not lead to the chooser");
    if (director().stackDepth() != 1) return failWith(std::to_string(director().stackDepth()) + " scenes under the chooser");
    if (open_check != 0 || director().isPaused()) return failWith("the chooser came up with the game paused");
    return true;
}

int runAndPrint(const Config& config, const headless::Config& host, std::ostream* trace) {
    headless::Config h = host;
    h.start = 0;  // the monkey opens its target itself, and again after it was left
    headless::Session session(headless::nurseryGame(), h);
    session.writeTraceTo(trace);
    Monkey m(session, config);
    m.start();
    if (m.report().ok()) m.run();
    Report r = m.report();
    r.peakRssKb = peakRssKb();
    r.endRssKb = currentRssKb();
    std::fputs(("seed " + std::to_string(config.seed) + "\n" + r.summary()).c_str(), stdout);
    return r.ok() ? 0 : 1;
}

}  // namespace monkey
