// Scene entries against steady frames: for the title (from the launch), the chooser (from the
// title's play button), the bath (from the chooser's button) and each other activity (from the
// loading screen, the way the settings panel's next goes), the worst frame of the entry — the tick
// that builds the scene and the frames after it, each a step of the director and the render of
// the whole window — beside the mean and the worst of a steady second of the same scene later on.
//
// The argument is the picture cache's decoding ahead: 0 off (every picture decoded when the
// scene first asks for it), 1 on (the game hands a screen's pictures to the cache before it is
// built). Each iteration is a fresh launch with empty caches. Frames up to and through the entry
// are paced at 60 a second, as the window host's are (the workers decode while the main thread
// waits for the next frame); the steady second is timed back to back.
//
//   entry_worst_ms    the slowest frame from the trigger until the scene has run for a second
//   build_tick_ms     the frame in which the scene was built (for the title, the launch and its
//                     first frame)
//   build_step_ms     of that frame, the director's step (the scene's construction) alone; the rest
//                     is its first render
//   steady_mean_ms, steady_worst_ms   a second of frames once the scene's entry motion is over
//   entry_vs_steady   entry_worst_ms / steady_worst_ms (<= 1: no entry frame is slower than the
//                     slowest steady one)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/assets/assets.h"
#include "engine/base/image.h"
#include "engine/base/log.h"
#include "engine/render/renderer.h"
#include "game/activities/activities.h"
#include "game/app/navigation.h"
#include "game/app/state.h"
#include "platform/headless/game_entry.h"
#include "platform/headless/session.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFramesAfterEntry = 60;   // the second after the scene came in (a fade's length)
constexpr double kSettle = 5.0;         // until buttons have flown in and bars slid
constexpr int kSteadyFrames = 60;

struct Timer {
    headless::Session& session;
    engine::Image frame;
    bool paced = true;
    double stepMs = 0;  // of the last frame
    // The game's own frame: the host's stand-in ads (banners with their captions) are not drawn
    // over it, as the window host draws none unless asked.
    engine::Renderer renderer;

    // One frame as the window has it: the step, then the whole window drawn. The stand-in
    // full-screen ad an activity opens with is taken off first, so that the frames timed are
    // the game's own.
    double frameMs(const std::function<void()>& before = {}) {
        session.ads().closeFullScreen();
        const auto t0 = Clock::now();
        if (before) before();
        session.frame();
        stepMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        renderer.renderFrame(frame);
        benchmark::DoNotOptimize(frame.pixels.data());
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (paced) std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
        return ms;
    }
    void idle(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) frameMs();
    }
};

struct EntryTimes {
    double worst = 0, buildTick = 0, buildStep = 0, steadyMean = 0, steadyWorst = 0;
};

// Frames from `trigger` (run inside the first timed frame) until `scene` has been the running
// scene for a second; then the steady second.
EntryTimes timeEntry(Timer& t, const std::string& scene, const std::function<void()>& trigger) {
    EntryTimes e;
    int after = 0;
    bool first = true;
    std::string before = t.session.sceneTitle();
    for (int guard = 0; guard < 60 * 30 && after < kFramesAfterEntry; ++guard) {
        const double ms = t.frameMs(first ? trigger : std::function<void()>{});
        first = false;
        const std::string now = t.session.sceneTitle();
        if (now != before && ms > e.buildTick) {  // the tick where the scene changed
            e.buildTick = ms;
            e.buildStep = t.stepMs;
        }
        before = now;
        e.worst = std::max(e.worst, ms);
        if (now == scene) ++after;
    }
    t.paced = false;
    t.idle(kSettle);
    double sum = 0;
    for (int i = 0; i < kSteadyFrames; ++i) {
        const double ms = t.frameMs();
        sum += ms;
        e.steadyWorst = std::max(e.steadyWorst, ms);
    }
    e.steadyMean = sum / kSteadyFrames;
    t.paced = true;
    return e;
}

void report(benchmark::State& state, const EntryTimes& sum, int runs) {
    auto avg = [&](double v) { return benchmark::Counter(v / runs); };
    state.counters["entry_worst_ms"] = avg(sum.worst);
    state.counters["build_tick_ms"] = avg(sum.buildTick);
    state.counters["build_step_ms"] = avg(sum.buildStep);
    state.counters["steady_mean_ms"] = avg(sum.steadyMean);
    state.counters["steady_worst_ms"] = avg(sum.steadyWorst);
    state.counters["entry_vs_steady"] = benchmark::Counter(sum.steadyWorst > 0 ? sum.worst / sum.steadyWorst : 0);
    state.SetLabel(state.range(0) ? "decode ahead" : "decode on first use");
}

void add(EntryTimes& sum, const EntryTimes& e) {
    sum.worst += e.worst;
    sum.buildTick += e.buildTick;
    sum.buildStep += e.buildStep;
    sum.steadyMean += e.steadyMean;
    sum.steadyWorst += e.steadyWorst;
}

// Runs `entry` once per iteration on a fresh launch; only the entry's own frames are timed.
template <class Entry>
void runEntries(benchmark::State& state, Entry entry) {
    engine::setLogToStderr(false);
    engine::assets().setDecodeAhead(state.range(0) != 0);
    EntryTimes sum;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        headless::Session session(headless::nurseryGame());
        Timer t{session, {}, true, 0, {}};
        state.ResumeTiming();
        EntryTimes e;
        if (!entry(t, e)) {
            state.SkipWithError(("the entry did not happen: " + session.error()).c_str());
            break;
        }
        add(sum, e);
        ++runs;
    }
    engine::assets().setDecodeAhead(true);
    if (runs > 0) report(state, sum, runs);
}

// Presses the visible picture `picture` and times the entry of `scene` that follows.
bool pressInto(Timer& t, const char* picture, const std::string& scene, EntryTimes& e) {
    auto* node = t.session.findPicture(picture);
    if (!node) return false;
    const engine::Vec2 p = node->worldBoundingBox().center();
    e = timeEntry(t, scene, [&] { t.session.down(p); });
    t.session.up(p);
    return t.session.sceneTitle() == scene;
}

void BM_TitleEntry(benchmark::State& state) {
    runEntries(state, [](Timer& t, EntryTimes& e) {
        bool launched = false;
        // The launch builds the title; its first frame follows in the same tick.
        e = timeEntry(t, "ZUB_Main_Screen", [&] { launched = t.session.launch(); });
        return launched;
    });
}

void BM_ChooserEntry(benchmark::State& state) {
    runEntries(state, [](Timer& t, EntryTimes& e) {
        if (!t.session.launch()) return false;
        t.idle(1.5);  // the title's input gate
        return pressInto(t, "ZUB_MS_Play.png", "ZUB_Level_Screen", e);
    });
}

void BM_BathEntry(benchmark::State& state) {
    runEntries(state, [](Timer& t, EntryTimes& e) {
        if (!t.session.launch()) return false;
        t.idle(1.5);
        EntryTimes chooser;
        if (!pressInto(t, "ZUB_MS_Play.png", "ZUB_Level_Screen", chooser)) return false;
        return pressInto(t, "ZUB_LS_1.png", "Bath_View", e);
    });
}

// Activity `number` (the chooser's) from the loading screen.
void BM_ActivityEntryFromLoading(benchmark::State& state) {
    const int number = static_cast<int>(state.range(1));
    int level = 0;
    for (int n = 1; n <= kActivityCount; ++n)
        if (const ActivityEntry* a = loadingActivity(n); a && a->number == number) level = n;
    const ActivityEntry* target = chooserActivity(number);
    if (level == 0 || !target) {
        state.SkipWithError("the loading screen opens no such activity");
        return;
    }
    runEntries(state, [&](Timer& t, EntryTimes& e) {
        if (!t.session.launch()) return false;
        t.idle(1.0);
        e = timeEntry(t, target->sceneName, [&] {
            isSelectedLevel = level;
            openLoading();
        });
        return t.session.sceneTitle() == target->sceneName;
    });
    state.SetLabel(std::string(target->sceneName) + (state.range(0) ? ", decode ahead" : ", decode on first use"));
}

// Paced runs take their time in real seconds: a few iterations each (the counters are means).
BENCHMARK(BM_TitleEntry)->DenseRange(0, 1)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooserEntry)->DenseRange(0, 1)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BathEntry)->DenseRange(0, 1)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ActivityEntryFromLoading)
    ->ArgsProduct({{0, 1}, {2, 3, 4, 5, 6, 7}})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
