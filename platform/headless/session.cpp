// The headless session: the host's services around the game, the fixed-step clock, touches fed
// through the view-coordinate path, picture lookup for selectors, screenshots and the trace.
#include "platform/headless/session.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <ostream>
#include <system_error>

#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/audio/recording_audio.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/codec/install.h"
#include "engine/codec/png_decoder.h"
#include "engine/director/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/node.h"
#include "engine/storage/file_store.h"
#include "engine/storage/store.h"
#include "platform/bridge/in_process_bridge.h"
#include "platform/bridge/native_bridge.h"
#include "platform/host/ad_taps.h"

#ifdef NURSERY_HAVE_RENDERER
#include "engine/render/renderer.h"
#include "platform/host/ad_overlay.h"
#endif

#ifndef NURSERY_AD_CLASS
#error "NURSERY_AD_CLASS (the host's ad class path) is set by the build"
#endif
#ifndef NURSERY_DEFAULT_ASSET_DIR
#define NURSERY_DEFAULT_ASSET_DIR "assets"
#endif

namespace headless {
namespace {

// Rounds to the nearest whole frame: with a step of 1/60 s, 0.5 s is 30 frames, and anything under
// half a step is 0. The result is unsigned, so seconds must not be negative.
uint64_t framesFor(double seconds) { return static_cast<uint64_t>(std::llround(seconds / kFrameStep)); }

// f runs from 0 at a to 1 at b; from 10 to 30, f = 0.25 gives 15.
engine::Vec2 lerp(engine::Vec2 a, engine::Vec2 b, double f) {
    return {static_cast<float>(a.x + (b.x - a.x) * f), static_cast<float>(a.y + (b.y - a.y) * f)};
}

std::string fingerName(int finger) {
    return finger == 1 ? std::string("the finger") : "finger " + std::to_string(finger);
}

RunResult failure(const Command& c, const std::string& why) {
    RunResult r;
    r.ok = false;
    r.line = c.line;
    r.message = "line " + std::to_string(c.line) + ": " + c.source + ": " + why;
    return r;
}

}  // namespace

// Only this object is set up here; the process-wide services are replaced in launch(). The ad
// filter captures this and reads ads_ and config_ at each touch, so the session must stay at one
// address while input_ holds the filter.
Session::Session(GameEntry game, Config config) : game_(std::move(game)), config_(std::move(config)) {
    host::AdSim::Config ad;
    ad.bannerHeight = config_.bannerHeight;
    ad.bannerLoadDelay = config_.bannerLoadDelay;
    ad.interstitialTime = config_.interstitialTime;
    ad.moreAppsTime = config_.moreAppsTime;
    ads_ = host::AdSim(ad);
    if (config_.adTaps)
        input_.setAdFilter([this](engine::Vec2 p) { return host::adTakesTap(ads_, p, config_.frameW, config_.frameH); });
}

Session::~Session() {
    // Cleared first, so that events raised during the teardown below are no longer written to the
    // caller's stream. They still reach events_ until the sink is removed.
    out_ = nullptr;
    // Scenes go first, while the ad service, the audio and the sink they may call are still here.
    engine::resetDirector();
    // Drops the game's callables and whatever they own. For nurseryGame() that is the shared
    // AppDelegate, whose destructor releases the audio engine unless another copy of the entry
    // keeps it alive.
    game_ = GameEntry{};
    // Null puts an empty bridge in the slot, so the callables registered by ads_ are gone before
    // ads_ itself is destroyed.
    platform::setNativeBridge(nullptr);
    // The sink captures this and must not outlive the session. It goes last so that the steps
    // above can still trace.
    engine::setTraceSink(nullptr);
}

bool Session::ended() const { return engine::director().hasEnded(); }

std::string Session::traceHeader() const {
    return host::traceHeaderLine(config_.seed, config_.frameW, config_.frameH, config_.bannerHeight, config_.start);
}

// A stream attached after launch gets the header at once, but of the events only those still to
// come; the earlier ones are in events_ alone. Attached before launch, it gets its header from
// launch() or from the first event. The header is written once per session, and null stops the
// writing.
void Session::writeTraceTo(std::ostream* out) {
    out_ = out;
    if (out_ && launched_ && !headerWritten_) {
        *out_ << traceHeader() << '\n';
        headerWritten_ = true;
    }
}

void Session::onEvent(const engine::TraceEvent& e) {
    // Stored whether or not a stream is attached, because find() and the expect commands search
    // events_.
    events_.push_back(e);
    if (out_) {
        // Events can arrive before launch() has written the header, as the sink is installed ahead
        // of the resets there. The header still has to be the first line.
        if (!headerWritten_) {
            *out_ << traceHeader() << '\n';
            headerWritten_ = true;
        }
        // Flushed per line, so that a crash loses nothing that happened before it.
        *out_ << e.toJson() << '\n' << std::flush;
    }
}

bool Session::launch() {
    // Installed before everything else, so that events from the resets and the setup are recorded
    // too.
    engine::setTraceSink([this](const engine::TraceEvent& e) { onEvent(e); });
    // The old scenes go before the game's state is reset, so that none of them is left running on
    // freshly reset values.
    engine::resetDirector();
    if (game_.reset) game_.reset();
    launched_ = true;
    if (out_ && !headerWritten_) {
        *out_ << traceHeader() << '\n' << std::flush;
        headerWritten_ = true;
    }

    engine::setAudioBackend(std::make_unique<engine::RecordingAudio>());
    if (config_.dataDir.empty()) {
        engine::setStore(std::make_unique<engine::MemoryStore>());
    } else {
        std::error_code ec;
        // This form reports through ec instead of throwing. The try block starts further down, so
        // a file system exception here would escape from launch().
        std::filesystem::create_directories(config_.dataDir, ec);
        engine::setStore(std::make_unique<engine::FileStore>(config_.dataDir));
    }
    // Written after the store is chosen and before the game starts, so the game finds these values
    // from its first read. They replace what a data directory already holds under the same keys.
    for (const auto& [key, value] : config_.storeValues) engine::store().setString(key, value);
    const std::string root = config_.assets.empty() ? std::string(NURSERY_DEFAULT_ASSET_DIR) : config_.assets;
    std::error_code ec;
    // A missing directory is no failure: the game still launches, which lets scripts check its
    // logic without assets.
    if (!std::filesystem::is_directory(root, ec))
        engine::warn("nursery: asset directory %s not found; pictures and sounds will be empty", root.c_str());
    engine::assets().setRoot(root);
    // The caches belong to the process, so entries loaded under an earlier session's root must not
    // be served for this one.
    engine::assets().clearCaches();
    engine::installCodecs();
#ifdef NURSERY_HAVE_RENDERER
    // Render textures (the window popup's dirt) are drawn into as the game plays, so that
    // screenshots show what the child sees.
    engine::Renderer::installRenderTexturePainter();
#endif
    // Seeded before the game starts, so that the draws made while its first scene is built also
    // depend on the seed.
    engine::random().seed(config_.seed);

    // The table is filled before it is installed. Without the ad service an empty bridge goes in,
    // and each ad call then finds no callable and reports false.
    auto bridge = std::make_unique<platform::InProcessBridge>();
    if (config_.adService) ads_.registerOn(*bridge, NURSERY_AD_CLASS);
    platform::setNativeBridge(std::move(bridge));

    engine::director().setFrameSize({static_cast<float>(config_.frameW), static_cast<float>(config_.frameH)});
    // Frame numbers count from the launch: the first call of frame() makes this 1.
    frames_ = 0;
    nextShot_ = config_.screenshotEvery;

    bool ok = false;
    // From here on the game's own code runs. A standard exception becomes a false return with its
    // text in error_, so the host can report it and end normally.
    try {
        // Has to precede the launch: the nursery game's mute only sets a flag, which the title
        // screen reads.
        if (config_.mute && game_.mute) game_.mute();
        ok = game_.launch && game_.launch();
        if (!ok) error_ = game_.launch ? "the game's launch returned false" : "no game to launch";
        // The activity opens after a successful launch, so the application object has done its
        // setup by then. A start of 0 stays with whatever the launch shows.
        if (ok && config_.start > 0) {
            if (!game_.openActivity) {
                ok = false;
                error_ = "--start: the game offers no way to open an activity directly";
            } else if (!game_.openActivity(config_.start)) {
                ok = false;
                error_ = "--start " + std::to_string(config_.start) + ": that activity cannot be opened (not built yet?)";
            }
        }
        // The title screen mutes itself when told; a start straight into an activity does not.
        if (ok && config_.mute && engine::audio().backgroundMusicVolume() != 0) engine::audio().setBackgroundMusicVolume(0);
        if (ok && config_.mute && engine::audio().effectsVolume() != 0) engine::audio().setEffectsVolume(0);
    } catch (const std::exception& e) {
        ok = false;
        error_ = std::string("the game crashed while launching: ") + e.what();
    }
    return ok;
}

// ---- time ---------------------------------------------------------------------------------------

void Session::frame() {
    // The order is fixed: the game advances, then the ads, then the count, so that a periodic
    // screenshot shows the frame just played and carries its number. The hook runs last and sees
    // all of it.
    engine::director().advance(kFrameStep);
    // Ad time stands still in the background, while frames_ goes on counting.
    if (!engine::director().inBackground()) ads_.update(kFrameStep);
    ++frames_;
    everyShot();
    if (frameHook_) frameHook_();
}

void Session::wait(double seconds) {
    // Asked before each frame, since any frame may end the application; the rest of the wait is
    // then dropped.
    for (uint64_t n = framesFor(seconds); n > 0 && !ended(); --n) frame();
}

void Session::everyShot() {
    if (config_.screenshotEvery <= 0) return;
    // An interval shorter than half a step rounds to 0 frames, and max turns that into 1 so that
    // the modulo never divides by zero. At 1 s and a step of 1/60 s the shots fall on frames 60,
    // 120 and so on, the first as frame_000060.png.
    const uint64_t every = std::max<uint64_t>(1, framesFor(config_.screenshotEvery));
    if (frames_ % every != 0) return;
    // A shot that fails is logged as a warning and the game plays on; only the screenshot command
    // fails a script.
    std::string err;
    if (!screenshot(engine::format("frame_%06llu.png", static_cast<unsigned long long>(frames_)), &err))
        engine::warn("nursery: %s", err.c_str());
}

// ---- input --------------------------------------------------------------------------------------

void Session::down(engine::Vec2 p, int finger) { input_.down(p, std::clamp(finger, 1, kMaxFingers)); }
// Script lines already keep to 1..kMaxFingers; the clamp is for direct callers, where 0 becomes 1
// and 12 becomes 10.
void Session::move(engine::Vec2 p, int finger) { input_.move(p, std::clamp(finger, 1, kMaxFingers)); }
void Session::up(engine::Vec2 p, int finger) { input_.up(p, std::clamp(finger, 1, kMaxFingers)); }
void Session::cancel(engine::Vec2 p, int finger) { input_.cancel(p, std::clamp(finger, 1, kMaxFingers)); }
bool Session::fingerDown(int finger) const { return input_.fingerDown(finger); }

// The frame in between lets the game run once with the finger down, so a tap takes one frame of
// game time.
void Session::tap(engine::Vec2 p, int finger) {
    down(p, finger);
    frame();
    up(p, finger);
}

void Session::drag(engine::Vec2 from, engine::Vec2 to, double seconds, int moves) {
    // At least one move is needed: it is the divisor below, and the last move is the one that
    // reaches the end point.
    moves = std::max(1, moves);
    // N moves evenly along the line over S seconds; the last one lands on `to`.
    down(from);
    // Frames are counted from the start of the drag and compared with the rounded total time, so
    // rounding errors do not add up over the moves. With 0.5 s, 20 moves and a step of 1/60 s,
    // move 2 (t = 0.05) waits for frame 3 and move 20 for frame 30. With more moves than frames,
    // several moves share a frame.
    uint64_t stepped = 0;
    for (int j = 1; j <= moves && !ended(); ++j) {
        const double t = seconds * j / moves;
        while (stepped < framesFor(t) && !ended()) {
            frame();
            ++stepped;
        }
        move(lerp(from, to, double(j) / moves));
    }
    // Once the application has ended there is nothing left to receive the touch, so the finger is
    // not lifted.
    if (!ended()) up(to);
}

void Session::path(const std::vector<engine::Vec2>& points, double seconds) {
    // Must come before points.size() - 1, which would wrap around for an empty list. A single
    // point gives no segments, just a down and an up with no frame between them.
    if (points.empty()) return;
    // Each segment gets the default number of moves and a share of the time by its length, so
    // that the finger moves at one speed and passes every corner exactly.
    std::vector<double> ends;
    // ends[s] is the distance from the first point to the end of segment s. For (0,0), (30,0),
    // (30,10) it holds 30 and 40, so over 2 s the corner is reached at 1.5 s.
    double total = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        total += points[i - 1].distance(points[i]);
        ends.push_back(total);
    }
    const size_t segments = points.size() - 1;
    down(points[0]);
    uint64_t stepped = 0;
    double segStart = 0;
    for (size_t s = 0; s < segments; ++s) {
        // If all points coincide the total is 0 and no share by length exists, so each segment
        // gets an equal part of the time.
        const double segEnd = total > 0 ? seconds * ends[s] / total : seconds * double(s + 1) / double(segments);
        for (int j = 1; j <= kDefaultDragMoves && !ended(); ++j) {
            const double t = segStart + (segEnd - segStart) * j / kDefaultDragMoves;
            // As in drag(), stepped runs on across the segments, so the whole path takes the
            // rounded number of frames rather than a sum of rounded parts.
            while (stepped < framesFor(t) && !ended()) {
                frame();
                ++stepped;
            }
            move(lerp(points[s], points[s + 1], double(j) / kDefaultDragMoves));
        }
        segStart = segEnd;
    }
    if (!ended()) up(points.back());
}

// The key is held for one frame. That frame may close the game, as a back key can, and then no
// release is sent.
void Session::key(int code) {
    press(code);
    frame();
    if (ended()) return;
    release(code);
}

void Session::press(int code) { input_.press(code); }
void Session::release(int code) { input_.release(code); }

void Session::background() {
    // One of the two runs, not both: a game that brings its own handler is responsible for telling
    // the director, and frame() asks the director whether ad time stands still.
    if (game_.enterBackground) game_.enterBackground();
    else engine::director().enterBackground();
}

void Session::foreground() {
    if (game_.enterForeground) game_.enterForeground();
    else engine::director().enterForeground();
}

// ---- the running scene --------------------------------------------------------------------------

engine::Scene* Session::scene() const { return engine::director().runningScene(); }

std::string Session::sceneTitle() const {
    engine::Scene* s = scene();
    return s ? s->title() : std::string();
}

namespace {
// Goes through the draw order from its end, so of several matches the one drawn last, on top,
// wins. Fully transparent nodes and those wholly off screen are passed over. A node covered by
// another one still counts.
engine::Node* topmost(engine::Scene* scene, const std::function<bool(engine::Node*)>& wanted) {
    if (!scene) return nullptr;
    const engine::Size win = engine::director().winSize();
    const engine::Rect screen(0, 0, win.width, win.height);
    const std::vector<engine::Node*> order = engine::drawOrder(scene, true);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        engine::Node* n = *it;
        if (!wanted(n) || n->displayedOpacity() == 0) continue;
        // Touching the screen with part of its box is enough, so the centre that resolve() aims at
        // may lie outside.
        if (!n->worldBoundingBox().intersectsRect(screen)) continue;
        return n;
    }
    return nullptr;
}
}  // namespace

engine::Node* Session::findPicture(std::string_view picture) const {
    return topmost(scene(), [&](engine::Node* n) { return n->pictureName() == picture; });
}

engine::Node* Session::findNamed(std::string_view name) const {
    return topmost(scene(), [&](engine::Node* n) { return n->name() == name; });
}

// Unlike findNamed(), this also finds transparent and off-screen nodes, and takes the first match
// in draw order instead of the topmost.
engine::Node* Session::node(std::string_view name) const {
    engine::Node* found = nullptr;
    if (engine::Scene* s = scene())
        engine::visitInDrawOrder(s, [&](engine::Node* n) {
            // The test of found keeps the first match even if the visit goes on to further nodes
            // after it.
            if (!found && n->name() == name) found = n;
            return !found;
        });
    return found;
}

// Selectors are looked up in the scene as it is at this moment. error may be null; it is written
// only when nothing matches.
std::optional<engine::Vec2> Session::resolve(const PointSpec& p, std::string* error) const {
    if (p.kind == PointSpec::Kind::At) return p.at + p.offset;
    engine::Node* n = p.kind == PointSpec::Kind::Picture ? findPicture(p.target) : findNamed(p.target);
    if (!n) {
        if (error) {
            const std::string where = sceneTitle().empty() ? "no scene is running" : "in " + sceneTitle();
            *error = (p.kind == PointSpec::Kind::Picture ? "no visible on-screen picture '" : "no visible on-screen node named '") +
                     p.target + "' " + where;
        }
        return std::nullopt;
    }
    // Aims at the middle of the node's box: for a box at (100, 200) of 40 by 20 and an offset of
    // (5, -3), the point is (125, 207).
    return n->worldBoundingBox().center() + p.offset;
}

void Session::dump() {
    engine::Scene* s = scene();
    // The dump goes into the trace as an event, so it keeps its place in the order of what
    // happened around it.
    engine::trace(engine::TraceEvent{.ev = "dump"}
                      .add("scene", s ? s->title() : std::string())
                      .add("nodes", engine::RawJson{engine::dumpNodes(s)}));
}

// ---- screenshots --------------------------------------------------------------------------------

bool Session::canRender() {
#ifdef NURSERY_HAVE_RENDERER
    return true;
#else
    return false;
#endif
}

bool Session::renderFrame(engine::Image& frame) {
#ifdef NURSERY_HAVE_RENDERER
    // Created on the first frame asked for and then reused, so a run without screenshots never
    // builds one here.
    if (!renderer_) renderer_ = std::make_shared<engine::Renderer>();
    renderer_->renderFrame(frame);
    // Drawn after the game's frame, so that the ads lie on top of it.
    host::drawAdOverlays(ads_, frame);
    return !frame.empty();
#else
    (void)frame;
    return false;
#endif
}

bool Session::screenshot(const std::filesystem::path& file, std::string* error) {
    std::filesystem::path target = file;
    // Only relative names are placed under the configured directory; an absolute path is used as
    // given.
    if (target.is_relative() && !config_.screenshots.empty()) target = std::filesystem::path(config_.screenshots) / target;
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (!canRender()) return fail("screenshots need the compositor (engine/render), which is not built");
    engine::Image frame;
    if (!renderFrame(frame)) return fail("the frame could not be drawn");
    std::error_code ec;
    // The error code is not looked at, because a directory that could not be made shows up as a
    // failed write on the next line.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    if (!engine::encodePng(frame, target)) return fail("cannot write " + target.string());
    // Traced only once the file is written, so the event stands for a picture that exists.
    engine::trace(engine::TraceEvent{.ev = "screenshot"}
                      .add("file", target.string())
                      .add("frame", static_cast<int64_t>(frames_))
                      .add("scene", sceneTitle()));
    return true;
}

// ---- trace --------------------------------------------------------------------------------------

std::vector<const engine::TraceEvent*> Session::find(std::string_view ev, std::string_view key, std::string_view value,
                                                     size_t from) const {
    // from is an index into events_, usually an earlier mark. An empty key accepts each event of
    // the wanted kind and ignores value. The pointers lead into events_, so they are of no use
    // once the session is gone.
    std::vector<const engine::TraceEvent*> out;
    for (size_t i = from; i < events_.size(); ++i) {
        const engine::TraceEvent& e = events_[i];
        if (e.ev != ev) continue;
        if (!key.empty() && e.str(key) != value) continue;
        out.push_back(&e);
    }
    return out;
}

// ---- scripts ------------------------------------------------------------------------------------

RunResult Session::check(const Command& c) {
    switch (c.op) {
        case Op::ExpectScene: {
            // Compares with the scene running right now and does not wait for one, so a script
            // must let a scene change finish first.
            const std::string title = sceneTitle();
            if (title != c.arg) return failure(c, "the running scene is " + (title.empty() ? std::string("(none)") : title));
            return {};
        }
        case Op::ExpectSound: {
            // The mark moves on before the search, whether or not it succeeds. If "a" and "b" were
            // both played before "expect-sound a", a following "expect-sound b" looks only at
            // later events and fails. Sounds, logs and ads have a mark each, so one kind of check
            // does not use up another's events.
            const size_t from = soundMark_;
            soundMark_ = mark();
            for (const auto* e : find("sound", "op", "play", from))
                if (e->str("file") == c.arg) return {};
            return failure(c, "no \"" + c.arg + "\" was played since the previous expect-sound");
        }
        case Op::ExpectLog: {
            // Same window as for sounds, but the text may match any part of the log line, while a
            // sound file must match whole.
            const size_t from = logMark_;
            logMark_ = mark();
            for (const auto* e : find("log", {}, {}, from))
                if (e->str("text").find(c.arg) != std::string::npos) return {};
            return failure(c, "no log line containing \"" + c.arg + "\" since the previous expect-log");
        }
        case Op::ExpectAd: {
            const size_t from = adMark_;
            adMark_ = mark();
            if (has("ad", "method", c.arg, from)) return {};
            return failure(c, "no ad call " + c.arg + " since the previous expect-ad");
        }
        default: return {};
    }
}

RunResult Session::run(const Command& c) {
    if (ended()) {
        RunResult r = failure(c, "the game has already ended the application; nothing can play this line");
        r.ended = true;
        return r;
    }
    try {
        // All points are resolved before the first touch, so a drag to a picture aims at where it
        // was when the command began, even if it moves meanwhile.
        std::vector<engine::Vec2> pts;
        for (const PointSpec& p : c.points) {
            std::string why;
            auto at = resolve(p, &why);
            if (!at) return failure(c, why);
            pts.push_back(*at);
        }
        switch (c.op) {
            case Op::Wait: wait(c.seconds); break;
            case Op::Tap:
                // Checked here because the session's own touch methods do not refuse: a second
                // down for a finger already held would not be a sequence a real screen produces.
                if (fingerDown(c.finger)) return failure(c, fingerName(c.finger) + " is still down (up first)");
                tap(pts[0], c.finger);
                break;
            case Op::Down:
                if (fingerDown(c.finger)) return failure(c, fingerName(c.finger) + " is already down (up first)");
                down(pts[0], c.finger);
                break;
            case Op::Move:
                if (!fingerDown(c.finger)) return failure(c, fingerName(c.finger) + " is not down (down first)");
                move(pts[0], c.finger);
                break;
            case Op::Up:
                if (!fingerDown(c.finger)) return failure(c, fingerName(c.finger) + " is not down (down first)");
                up(pts[0], c.finger);
                break;
            case Op::Cancel:
                if (!fingerDown(c.finger)) return failure(c, fingerName(c.finger) + " is not down (down first)");
                cancel(pts[0], c.finger);
                break;
            case Op::Drag:
            case Op::Path: {
                // Drags and paths are played with finger 1 only; other fingers may stay down
                // during them.
                if (fingerDown(1)) return failure(c, "the finger is still down (up first)");
                if (c.op == Op::Drag) drag(pts[0], pts[1], c.seconds, c.moves);
                else path(pts, c.seconds);
                break;
            }
            case Op::Key: key(c.key); break;
            case Op::Press: press(c.key); break;
            case Op::Release: release(c.key); break;
            case Op::Background: background(); break;
            case Op::Foreground: foreground(); break;
            case Op::Dump: dump(); break;
            case Op::Screenshot: {
                std::string why;
                if (!screenshot(c.arg, &why)) return failure(c, why);
                break;
            }
            case Op::ExpectScene:
            case Op::ExpectSound:
            case Op::ExpectLog:
            case Op::ExpectAd: return check(c);
        }
    } catch (const std::exception& e) {
        // An exception from the game fails the line that was playing, so the report names the
        // command that set it off.
        return failure(c, std::string("the game crashed: ") + e.what());
    }
    RunResult r;
    r.line = c.line;
    // A command that ends the application is still a success; whether the end came too early is
    // for runScript() to judge.
    r.ended = ended();
    return r;
}

RunResult Session::runLine(std::string_view line, int lineNumber) {
    ParsedLine p = parseLine(line, lineNumber);
    if (!p.error.empty()) {
        RunResult r;
        r.ok = false;
        r.line = lineNumber;
        r.message = "line " + std::to_string(lineNumber) + ": " + p.error;
        return r;
    }
    // Blank and comment lines succeed without playing anything, even after the application has
    // ended.
    if (!p.command) return {};
    return run(*p.command);
}

RunResult Session::runScript(std::string_view text) {
    ParsedScript s = parseScript(text);
    if (s.errorLine) {
        RunResult r;
        r.ok = false;
        r.line = s.errorLine;
        r.message = "line " + std::to_string(s.errorLine) + ": " + s.error;
        return r;
    }
    for (size_t i = 0; i < s.commands.size(); ++i) {
        const Command& c = s.commands[i];
        RunResult r = run(c);
        // The first failure stops the script, and the session stays in the state that the failing
        // line left.
        if (!r.ok) return r;
        if (r.ended) {
            // The game closed itself: fine at the end of a script, but lines still to come would
            // silently never run, so they fail the script.
            if (i + 1 < s.commands.size()) {
                const Command& next = s.commands[i + 1];
                RunResult f = failure(next, "the game ended the application at line " + std::to_string(c.line) +
                                                "; this line and the rest cannot play");
                f.ended = true;
                return f;
            }
            return r;
        }
    }
    // Reached when the commands ran out without one ending the application, or when the script had
    // none.
    RunResult done;
    done.ended = ended();
    return done;
}

}  // namespace headless
