// The desktop host's main loop: set-up of the engine services, the window and its texture, the
// event pump, fixed game steps from real time, and one presented frame per pass.
#include "platform/sdl/desktop.h"

#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <map>
#include <memory>
#include <optional>

#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/trace.h"
#include "engine/codec/install.h"
#include "engine/codec/png_decoder.h"
#include "engine/director/director.h"
#include "engine/render/renderer.h"
#include "engine/storage/file_store.h"
#include "platform/bridge/in_process_bridge.h"
#include "platform/host/ad_overlay.h"
#include "platform/host/ad_sim.h"
#include "platform/host/ad_taps.h"
#include "platform/host/game_input.h"
#include "platform/host/recording.h"
#include "platform/host/ad_taps.h"
#include "platform/sdl/debug_overlay.h"
#include "platform/sdl/demo_scene.h"
#include "platform/sdl/frame_clock.h"
#include "platform/sdl/input_map.h"
#include "platform/sdl/instance_lock.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/sdl/surface_presenter.h"

#if NURSERY_HAVE_GAME
#include "game/app/app_delegate.h"
#include "game/app/state.h"
#include "game/activities/activities.h"
#endif

#ifndef NURSERY_AD_CLASS
#error "NURSERY_AD_CLASS (the host's ad class path) is set by the build"
#endif
#ifndef NURSERY_DEFAULT_ASSETS
#define NURSERY_DEFAULT_ASSETS ""
#endif

namespace host {
namespace {

// What the mouse, the fingers and the keys did, on its way to the game: each touch gets the
// lowest free finger (the mouse is usually finger 1), is turned into design units, written to the
// recording when there is one, and goes on through the same path the headless runner uses, so a
// replay of the recording feeds the game exactly what it got here.
class GameFeed : public InputSink {
public:
    GameFeed(GameInput& game, Recorder& rec) : game_(game), rec_(rec) {}
    void touchBegan(int id, engine::Vec2 v) override {
        const int finger = game_.freeFinger();
        if (finger == 0) return;  // more fingers than a phone tracks: this one is nobody's
        fingers_[id] = finger;
        const engine::Vec2 p = engine::director().convertToGL(v);
        rec_.down(p, finger);
        game_.down(p, finger);
    }
    void touchMoved(int id, engine::Vec2 v) override {
        auto it = fingers_.find(id);
        if (it == fingers_.end()) return;
        const engine::Vec2 p = engine::director().convertToGL(v);
        rec_.move(p, it->second);
        game_.move(p, it->second);
    }
    void touchEnded(int id, engine::Vec2 v) override { end(id, v, false); }
    void touchCancelled(int id, engine::Vec2 v) override { end(id, v, true); }
    void keyPressed(int code) override {
        rec_.press(code);
        game_.press(code);
    }
    void keyReleased(int code) override {
        rec_.release(code);
        game_.release(code);
    }

private:
    void end(int id, engine::Vec2 v, bool cancelled) {
        auto it = fingers_.find(id);
        if (it == fingers_.end()) return;
        const int finger = it->second;
        fingers_.erase(it);
        const engine::Vec2 p = engine::director().convertToGL(v);
        if (cancelled) {
            rec_.cancel(p, finger);
            game_.cancel(p, finger);
        } else {
            rec_.up(p, finger);
            game_.up(p, finger);
        }
    }
    GameInput& game_;
    Recorder& rec_;
    std::map<int, int> fingers_;  // the host's touch id to the finger the game knows
};

// Where the recording is, for the crash message (a signal handler may only write what it has).
char gRecordingPath[4096] = "";

extern "C" void onWindowCrash(int) {
    const char* head = "nursery: the game crashed (fatal signal); this session is recorded in ";
    const char* tail = "\nnursery: please send that file with a word on what happened (see \"When something is wrong\" in docs/desktop.md)\n";
    ssize_t ignored = ::write(2, head, std::strlen(head));
    ignored = ::write(2, gRecordingPath, std::strlen(gRecordingPath));
    ignored = ::write(2, tail, std::strlen(tail));
    (void)ignored;
    ::_exit(1);
}

// The window's first size: as tall as the screen allows (a little margin for panels), the frame's
// aspect kept, so the portrait game is not squashed until the player chooses to resize.
void fittedWindowSize(int frameW, int frameH, int& w, int& h) {
    SDL_Rect usable{0, 0, frameW, frameH};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    h = static_cast<int>(usable.h * 0.92);
    w = static_cast<int>(std::lround(static_cast<double>(h) * frameW / frameH));
    if (w > usable.w) {
        w = static_cast<int>(usable.w * 0.92);
        h = static_cast<int>(std::lround(static_cast<double>(w) * frameH / frameW));
    }
    if (w < 64 || h < 64) w = frameW, h = frameH;
}

// The window's pixels as the player sees them, read back from the renderer.
bool saveWindow(SDL_Renderer* r, const std::filesystem::path& file) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    engine::Image img;
    img.width = w;
    img.height = h;
    img.pixels.resize(static_cast<size_t>(w) * h);
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, img.pixels.data(), w * 4) != 0) return false;
    for (uint32_t& p : img.pixels) p |= 0xff000000u;  // the window is opaque
    return engine::encodePng(img, file);
}

struct Lifecycle {
#if NURSERY_HAVE_GAME
    AppDelegate app;
#endif
    bool background = false;

    // The drawing surface the game asks for, before the window exists. It counts where SDL draws
    // through OpenGL; the software renderer has no depth or stencil to give.
    static void requestSurface() {
#if NURSERY_HAVE_GAME
        const AppDelegate::GLContextAttrs a = AppDelegate::initGLContextAttrs();
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.multisampling > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.multisampling);
#endif
    }

    void launch(int startActivity) {
#if NURSERY_HAVE_GAME
        app.applicationDidFinishLaunching();
        // The development shortcut: straight into an activity, past the title and the chooser.
        if (startActivity > 0) openActivity(startActivity);  // warns itself when it cannot
#else
        if (startActivity > 0) engine::warn("--start %d: built without the game", startActivity);
        engine::director().runWithScene(makeDemoScene());
        engine::audio().playBackgroundMusic("background_music_01.mp3", true);
        engine::audio().setBackgroundMusicVolume(0.2f);
        // The game asks for its banner at launch; the demo does the same, so the ad shows.
        platform::nativeBridge().callStaticVoid(NURSERY_AD_CLASS, "bannerAdTop", "()V");
#endif
    }
    ~Lifecycle() {
#if !NURSERY_HAVE_GAME
        engine::audio().end();  // the game's application object does this itself
#endif
    }
    void enterBackground() {
        if (background) return;
        background = true;
#if NURSERY_HAVE_GAME
        app.applicationDidEnterBackground();
#else
        engine::audio().pauseBackgroundMusic();
        engine::audio().pauseAllEffects();
#endif
        engine::director().enterBackground();  // the game's own call may already have done it
    }
    void enterForeground() {
        if (!background) return;
        background = false;
#if NURSERY_HAVE_GAME
        app.applicationWillEnterForeground();
#else
        engine::audio().resumeBackgroundMusic();
        engine::audio().resumeAllEffects();
#endif
        engine::director().enterForeground();
    }
};

// Like a phone's: 8 % of the frame height unless asked, loading for 2 s of game time.
AdSim::Config adConfig(const Options& o, int frameH) {
    AdSim::Config c;
    c.bannerHeight = o.bannerHeight >= 0 ? o.bannerHeight : static_cast<int>(std::lround(frameH * 0.08));
    c.bannerLoadDelay = 2.0;
    c.interstitialTime = 5.0;
    c.moreAppsTime = 8.0;
    return c;
}

void setMuted() {
#if NURSERY_HAVE_GAME
    // The title screen's toggle reads this: it then shows "off" and keeps both volumes at 0.
    isSound = false;
#endif
}

// What the host draws over the game this frame, as text: when it is the same as last frame's and the
// game's canvas did not change, there is nothing to send to the window.
std::string overlayState(const AdSim& ads, bool debugBoxes, int frameW, int frameH) {
    std::string s = debugBoxes ? "debug;" : "";
    auto rect = [&s](const char* what, AdSim::Rect r) {
        s += engine::format("%s %d %d %d %d;", what, r.x, r.y, r.w, r.h);
    };
    if (ads.bannerVisible()) rect("banner", ads.bannerRect(frameW, frameH));
    if (ads.rectangleVisible()) rect("rectangle", ads.rectangleRect(frameW, frameH));
    rect("icon", ads.iconAd());
    if (ads.interstitialVisible()) s += "interstitial;";
    if (ads.moreAppsVisible()) s += "more;";
    return s;
}

// A renderer backed by a real GPU: not SDL's software renderer, nor OpenGL rasterised by the CPU
// (Mesa's llvmpipe, softpipe or swrast, as on a virtual display).
bool hasGpu(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE)) return false;
    if (!info.name || std::string(info.name).rfind("opengl", 0) != 0) return true;
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString && SDL_GL_GetCurrentContext() ? getString(kGlRenderer) : nullptr;
    if (!name) return true;
    const std::string gl(reinterpret_cast<const char*>(name));
    return gl.find("llvmpipe") == std::string::npos && gl.find("softpipe") == std::string::npos &&
           gl.find("swrast") == std::string::npos;
}

// SDL falls back to drivers that draw nowhere when no display can be opened; a game nobody can see
// must say so and end, unless that driver was asked for by name.
bool noDisplay(std::string* why) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) {
        *why = "no video driver";
        return true;
    }
    const std::string d = driver;
    if (d != "offscreen" && d != "dummy" && d != "evdev") return false;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && d == asked) return false;
    *why = "SDL found only its '" + d + "' driver";
    return true;
}

int noDisplayExit(const std::string& why) {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    std::fprintf(stderr,
                 "nursery: no display: %s (DISPLAY=%s, WAYLAND_DISPLAY=%s); without one, play headless: "
                 "nursery --autoplay --screenshots DIR\n",
                 why.c_str(), x ? x : "", w ? w : "");
    return 1;
}

}  // namespace

int runDesktop(const Options& o) {
    const int frameW = o.frameW > 0 ? o.frameW : 768, frameH = o.frameH > 0 ? o.frameH : 1024;

    // ---- a display first: nothing is locked or written for a window that cannot open ----
    // A finger is a touch, and only a touch: no mouse twin of it, no finger twin of the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (o.kiosk) SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
    // A window surface is the display's own framebuffer (X shared memory), never one emulated
    // through OpenGL: that would put a CPU-drawn GPU behind every software present.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return noDisplayExit(SDL_GetError());
    if (std::string why; noDisplay(&why)) {
        SDL_Quit();
        return noDisplayExit(why);
    }

    // ---- one game at a time, data under the data directory ----
    const std::filesystem::path dataDir = o.dataDir.empty() ? engine::FileStore::defaultDirectory() : std::filesystem::path(o.dataDir);
    std::error_code ec;
    if (dataDir.empty())
        engine::warn("settings: no home folder and no $XDG_DATA_HOME: they last until the game ends");
    else
        std::filesystem::create_directories(dataDir, ec);
    const std::filesystem::path lockFile = InstanceLock::defaultFile(dataDir.empty() ? std::filesystem::path("/nonexistent") : dataDir);
    LockRefusal refusal;
    auto lock = InstanceLock::acquire(lockFile, &refusal);
    if (!lock) {
        SDL_Quit();
        if (refusal.heldByAnother) {
            if (refusal.holderPid > 0)
                std::fprintf(stderr, "nursery: another game is already running (pid %ld; lock %s)\n", refusal.holderPid,
                             lockFile.c_str());
            else
                std::fprintf(stderr, "nursery: another game is already running (lock %s)\n", lockFile.c_str());
            return 3;
        }
        std::fprintf(stderr, "nursery: cannot make the lock file %s: %s\n", lockFile.c_str(), refusal.reason.c_str());
        return 2;
    }

    // ---- the trace, for people and tests watching the desktop game ----
    std::ofstream traceFile;
    if (!o.trace.empty()) {
        if (std::filesystem::is_directory(o.trace, ec)) {
            std::fprintf(stderr, "nursery: the trace %s is a directory; --trace needs a file\n", o.trace.c_str());
            SDL_Quit();
            return 2;
        }
        traceFile.open(o.trace, std::ios::trunc);
        if (!traceFile) {
            std::fprintf(stderr, "nursery: cannot write the trace %s (%s)\n", o.trace.c_str(), std::strerror(errno));
            SDL_Quit();
            return 2;
        }
        // The same first line as the headless runner's, so that a replay's trace can be diffed.
        traceFile << traceHeaderLine(o.seed, frameW, frameH, o.standInAds ? adConfig(o, frameH).bannerHeight : 0, o.start)
                  << '\n' << std::flush;
        engine::setTraceSink([&traceFile](const engine::TraceEvent& e) { traceFile << e.toJson() << '\n' << std::flush; });
    }
    // The game's debug lines reach the trace; on stderr only when asked.
    engine::setLogLinesToStderr(o.verbose);

    // ---- engine services ----
    engine::resetDirector();
    engine::installCodecs();
    engine::Renderer::installRenderTexturePainter();
    engine::assets().setRoot(o.assets.empty() ? std::filesystem::path(NURSERY_DEFAULT_ASSETS) : std::filesystem::path(o.assets));
    if (dataDir.empty())
        engine::setStore(std::make_unique<engine::MemoryStore>());
    else
        engine::setStore(std::make_unique<engine::FileStore>(dataDir));
    engine::random().seed(o.seed);
    std::string why;
    if (auto mixer = MixerAudio::open(&why)) {
        engine::setAudioBackend(std::move(mixer));
    } else {
        engine::warn("audio: no sound device (%s): playing silently", why.c_str());
        engine::setAudioBackend(nullptr);
    }
    engine::director().setFrameSize({static_cast<float>(frameW), static_cast<float>(frameH)});

    // No ad service on a desktop: the bridge has none of the host's methods, so every ad call is a
    // no-op and the banner is 0 high (the calls still show in the trace). --stand-in-ads draws
    // labelled stand-ins, for layout work.
    AdSim ads(adConfig(o, frameH));
    {
        auto bridge = std::make_unique<platform::InProcessBridge>();
        if (o.standInAds) ads.registerOn(*bridge, NURSERY_AD_CLASS);
        platform::setNativeBridge(std::move(bridge));
    }

    // ---- the recording: what the replay needs to set up, then every input as it comes ----
    Recorder recorder;
    if (!o.record.empty()) {
        RecordingHeader h;
        h.seed = o.seed;
        h.frameW = frameW;
        h.frameH = frameH;
        h.start = o.start;
        h.mute = o.mute;
        h.ads = o.standInAds;
        if (h.ads) {
            const AdSim::Config& c = ads.config();
            h.bannerHeight = c.bannerHeight;
            h.bannerLoadDelay = c.bannerLoadDelay;
            h.interstitialTime = c.interstitialTime;
            h.moreAppsTime = c.moreAppsTime;
        }
        if (const auto* saved = dynamic_cast<const engine::MemoryStore*>(&engine::store())) h.store = saved->values();
        std::string err;
        if (!recorder.open(o.record, h, &err)) {
            std::fprintf(stderr, "nursery: %s\n", err.c_str());
            engine::setAudioBackend(nullptr);
            platform::setNativeBridge(nullptr);
            engine::setTraceSink(nullptr);
            SDL_Quit();
            return 2;
        }
        const std::string where = std::filesystem::absolute(o.record, ec).string();
        std::snprintf(gRecordingPath, sizeof gRecordingPath, "%s", where.c_str());
        for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, onWindowCrash);
    }

    // ---- the window ----
    Lifecycle::requestSurface();
    int winW = frameW, winH = frameH;
    fittedWindowSize(frameW, frameH, winW, winH);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen || o.kiosk) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window =
        SDL_CreateWindow("nursery", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, winW, winH, flags);
    // Any renderer will do (vsync when it has it); SDL_RENDER_DRIVER picks one by name.
    SDL_Renderer* sdlRenderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (window && !sdlRenderer) sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (sdlRenderer) SDL_RenderSetVSync(sdlRenderer, 1);
    // Without a GPU (SDL's software renderer, or OpenGL drawn by the CPU as under Xvfb) a renderer
    // scales and sends the whole window at every present: the window's own surface takes only the
    // changed parts instead.
    std::unique_ptr<SurfacePresenter> presenter;
    if (sdlRenderer && !hasGpu(sdlRenderer)) {
        SDL_DestroyRenderer(sdlRenderer);
        sdlRenderer = nullptr;
        if (SDL_GetWindowSurface(window)) presenter = std::make_unique<SurfacePresenter>(window);
        else sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    SDL_Texture* texture = sdlRenderer ? SDL_CreateTexture(sdlRenderer, SDL_PIXELFORMAT_ARGB8888,
                                                           SDL_TEXTUREACCESS_STREAMING, frameW, frameH)
                                       : nullptr;
    if (!texture && !presenter) {
        std::fprintf(stderr, "nursery: no window: %s\n", SDL_GetError());
        if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
        if (window) SDL_DestroyWindow(window);
        engine::setAudioBackend(nullptr);
        platform::setNativeBridge(nullptr);
        engine::setTraceSink(nullptr);
        SDL_Quit();
        return 1;
    }
    if (o.kiosk) SDL_SetWindowKeyboardGrab(window, SDL_TRUE);
    SDL_DisableScreenSaver();  // a child watching a slow animation should not meet a blank screen

    InputMap input;
    input.setKiosk(o.kiosk);
    input.setAllKeys(o.allKeys);
    SDL_GetWindowSize(window, &winW, &winH);
    input.setSizes(winW, winH, frameW, frameH);
    GameInput gameInput;
    if (o.standInAds)
        gameInput.setAdFilter([&ads, frameW, frameH](engine::Vec2 p) { return adTakesTap(ads, p, frameW, frameH); });
    GameFeed sink(gameInput, recorder);

    // ---- the game ----
    if (o.mute) setMuted();
    auto life = std::make_unique<Lifecycle>();
    life->launch(o.start);
    // The title screen mutes itself when told; a start straight into an activity (or the demo)
    // does not, so the host makes sure.
    if (o.mute && engine::audio().backgroundMusicVolume() != 0) engine::audio().setBackgroundMusicVolume(0);
    if (o.mute && engine::audio().effectsVolume() != 0) engine::audio().setEffectsVolume(0);

    // ---- the frame loop ----
    FrameClock clock;
    engine::Renderer renderer;
    // A frame larger than the design size (a tablet's) is composited in bands on the machine's
    // cores, up to four; the design size itself is cheap enough on one.
    if (static_cast<long long>(frameW) * frameH > 768LL * 1024) {
        const unsigned cores = std::thread::hardware_concurrency();
        renderer.setBandThreads(static_cast<int>(std::clamp(cores, 1u, 4u)));
    }
    engine::Image frame;
    bool overlay = false, running = true, minimized = false, focused = true;
    bool presentAgain = true;      // the window needs its picture again (shown, exposed, resized)
    std::string overlaysBefore;    // what the host drew over the last presented frame
    long long passes = 0, presented = 0, redrawnPixels = 0;  // for --verbose
    double lastReport = 0;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    const double start = static_cast<double>(last) / freq;
    double nextShot = o.screenshotEvery > 0 ? o.screenshotEvery : -1;
    int shotNumber = 0;
    if (!o.screenshots.empty()) std::filesystem::create_directories(o.screenshots, ec);

    uint64_t stepped = 0;  // game steps run: the recording's clock
    auto updateLifecycle = [&] {
        if (minimized || !focused) {
            input.cancelAll(sink);
            if (!life->background) recorder.line("background");
            life->enterBackground();
        } else if (life->background) {
            recorder.line("foreground");
            life->enterForeground();
            clock.reset();  // the time away is not game time
            presentAgain = true;
        }
    };

    while (running) {
        const double now = static_cast<double>(SDL_GetPerformanceCounter()) / freq - start;
        SDL_Event e;
        // In the background nothing moves: wait for the window to come back instead of spinning.
        const bool waited = life->background && SDL_WaitEventTimeout(&e, 100);
        for (bool have = waited || SDL_PollEvent(&e); have; have = SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) {
                running = false;
            } else if (e.type == SDL_WINDOWEVENT) {
                switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: focused = false; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: focused = true; break;
                // Minimised, or unmapped (how some X window managers minimise): out of sight.
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: minimized = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN: minimized = false; break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    SDL_GetWindowSize(window, &winW, &winH);
                    input.setSizes(winW, winH, frameW, frameH);
                    // The game's frame stays as it was: only the window's stretch changes.
                    recorder.comment(engine::format("resize %dx%d (the frame stays %dx%d)", winW, winH, frameW, frameH));
                    presentAgain = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED: presentAgain = true; break;
                default: break;
                }
                updateLifecycle();
            } else if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
                // The renderer lost its textures' contents: everything is drawn and sent again.
                renderer.invalidate();
                overlaysBefore = "lost";
            } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && !e.key.repeat && !o.kiosk) {
                overlay = !overlay;
            } else if (e.type == SDL_KEYUP && e.key.keysym.sym == SDLK_F1 && !o.kiosk) {
                // F1 belongs to the host; the game never sees it.
            } else if (!life->background) {
                input.handle(e, now, sink);
            }
        }
        input.update(now, sink);

        const Uint64 tick = SDL_GetPerformanceCounter();
        const int steps = clock.tick(static_cast<double>(tick - last) / freq);
        last = tick;
        if (!life->background) {
            for (int i = 0; i < steps && !engine::director().hasEnded(); ++i) {
                engine::director().advance(clock.step());
                ads.update(clock.step());
                ++stepped;
                // A timed screenshot shows the first step at or past its time, whatever the passes.
                if (nextShot >= 0 && engine::director().time() >= nextShot) break;
            }
        }
        // Flushed every frame: a crash or a kill loses at most this last frame.
        recorder.reached(stepped);
        recorder.flush();
        if (engine::director().hasEnded()) running = false;
        if (life->background && running) continue;

        // ---- only what changed is composited, and only a changed frame is presented ----
        if (o.fullRedraw) {
            renderer.invalidate();
            presentAgain = true;
        }
        const std::vector<engine::DamageRect>& damage = renderer.updateCanvas();
        const engine::Image& canvas = renderer.canvas();
        const std::string overlaysNow = o.standInAds || overlay ? overlayState(ads, overlay, frameW, frameH) : "";
        const bool shotDue =
            !o.screenshots.empty() && ((nextShot >= 0 && engine::director().time() >= nextShot) || !running);
        const bool changed = !damage.empty() || overlaysNow != overlaysBefore;
        for (const engine::DamageRect& r : damage) redrawnPixels += static_cast<long long>(r.w) * r.h;
        const bool sized = canvas.width == frameW && canvas.height == frameH;
        if (changed && sized && (o.standInAds || overlay) && !overlaysNow.empty()) {
            // Host overlays go on a copy, so that the canvas keeps only the game.
            frame = canvas;
            if (o.standInAds) drawAdOverlays(ads, frame);
            if (overlay) drawDebugOverlay(frame, engine::director().runningScene());
        }
        const bool overlaid = !overlaysNow.empty() || !overlaysBefore.empty();
        const engine::Image& shown = overlaysNow.empty() ? canvas : frame;
        if (presenter) {
            if (sized && (changed || presentAgain)) {
                presenter->present(shown, damage, presentAgain || overlaid);
                ++presented;
            }
            if (shotDue) {
                engine::Image window;
                const std::string name = running ? engine::format("window-%04d.png", shotNumber++) : "window-last.png";
                if (presenter->readWindow(window)) engine::encodePng(window, std::filesystem::path(o.screenshots) / name);
                if (nextShot >= 0) nextShot += o.screenshotEvery;
            }
            presentAgain = false;
        } else {
            if (changed && sized) {
                if (!overlaid) {
                    for (const engine::DamageRect& r : damage) {
                        const SDL_Rect rect{r.x, r.y, r.w, r.h};
                        SDL_UpdateTexture(texture, &rect,
                                          canvas.pixels.data() + static_cast<size_t>(r.y) * frameW + r.x, frameW * 4);
                    }
                } else {
                    SDL_UpdateTexture(texture, nullptr, shown.pixels.data(), frameW * 4);
                }
            }
            if (changed || shotDue || presentAgain) {
                SDL_RenderClear(sdlRenderer);
                SDL_RenderCopy(sdlRenderer, texture, nullptr, nullptr);  // exact fit: stretched over the window
                if (shotDue) {
                    const std::string name = running ? engine::format("window-%04d.png", shotNumber++) : "window-last.png";
                    saveWindow(sdlRenderer, std::filesystem::path(o.screenshots) / name);
                    if (nextShot >= 0) nextShot += o.screenshotEvery;
                }
                SDL_RenderPresent(sdlRenderer);
                presentAgain = false;
                ++presented;
            }
        }
        if (changed) overlaysBefore = overlaysNow;
        ++passes;
        if (o.verbose && now - lastReport >= 10) {
            std::fprintf(stderr, "nursery: %lld passes, %lld presented, %.1f %% of the frame's pixels composited\n", passes,
                         presented, 100.0 * redrawnPixels / (static_cast<double>(passes) * frameW * frameH));
            passes = presented = redrawnPixels = 0;
            lastReport = now;
        }

        // Without vsync (software renderers, Xvfb) keep to about 60 passes a second.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - tick) / freq;
        if (spent < clock.step()) SDL_Delay(static_cast<Uint32>((clock.step() - spent) * 1000));
    }

    // ---- tear down in the reverse order ----
    // The trace ends with the game: what the shutdown releases is no part of the session (the
    // headless runner's trace ends there too).
    engine::setTraceSink(nullptr);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, SIG_DFL);
    const bool recorded = recorder.close();
    life.reset();  // the application object releases the audio engine
    engine::resetDirector();
    engine::setAudioBackend(nullptr);
    platform::setNativeBridge(nullptr);
    SDL_EnableScreenSaver();
    if (texture) SDL_DestroyTexture(texture);
    if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
    presenter.reset();
    SDL_DestroyWindow(window);
    SDL_Quit();
    engine::setLogLinesToStderr(true);
    if (!recorded) {
        std::fprintf(stderr, "nursery: cannot write the recording %s to its end\n", o.record.c_str());
        return 2;
    }
    if (!o.record.empty() && o.verbose)
        std::fprintf(stderr, "nursery: this session is recorded in %s\n", gRecordingPath);
    if (traceFile.is_open()) {
        traceFile.flush();
        if (!traceFile.good()) {
            std::fprintf(stderr, "nursery: cannot write the trace %s to its end\n", o.trace.c_str());
            return 2;
        }
    }
    return 0;
}

}  // namespace host
