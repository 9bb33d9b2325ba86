// The soak loop: chooser, then each landed activity (autoplay, monkey, exit popup's yes), again
// and again; every check of the monkey stays on, and memory is sampled after every loop.
#include "tools/monkey/soak.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/director/director.h"
#include "game/activities/activities.h"
#include "game/menus/level_screen.h"
#include "tools/monkey/rss.h"

namespace monkey {
namespace {

namespace fs = std::filesystem;

// An activity's autoplay script, found by the scene it opens (the script taps its chooser button).
std::string scriptFor(const std::string& sourceDir, int number) {
    if (sourceDir.empty()) return {};
    const std::string button = "@ZUB_LS_" + std::to_string(number) + ".png";
    std::error_code ec;
    for (const auto& dir : fs::directory_iterator(fs::path(sourceDir) / "game" / "activities", ec)) {
        const fs::path script = dir.path() / "autoplay.script";
        std::ifstream in(script);
        const std::string text(std::istreambuf_iterator<char>(in), {});
        if (text.find(button) != std::string::npos) return text;
    }
    return {};
}

}  // namespace

int64_t SoakReport::growthKb() const {
    if (rssAfterLoopKb.size() < 2) return 0;
    return static_cast<int64_t>(rssAfterLoopKb.back()) - static_cast<int64_t>(rssAfterLoopKb.front());
}

std::string SoakReport::summary() const {
    std::ostringstream out;
    out << "soak: " << gameSeconds << " s of game time, " << loops << " loops, " << events << " monkey events, "
        << scripts << " autoplay scripts, " << frames << " frames\n";
    out << "slowest frame: " << slowestFrameMs << " ms\n";
    out << "rss: first loop " << (rssAfterLoopKb.empty() ? 0 : rssAfterLoopKb.front()) << " kB, peak " << peakRssKb
        << " kB, end " << endRssKb << " kB, growth " << growthKb() << " kB\n";
    out << "rss after each loop (kB):";
    for (size_t i = 0; i < rssAfterLoopKb.size(); i += std::max<size_t>(1, rssAfterLoopKb.size() / 12))
        out << ' ' << rssAfterLoopKb[i];
    out << '\n';
    for (const auto& f : faults) out << "FAULT [" << f.check << "] " << f.detail << "; last event: " << f.lastEvent << '\n';
    out << "result: " << (faults.empty() ? "passed" : std::to_string(faults.size()) + " failed check(s)") << '\n';
    return out.str();
}

SoakReport soak(headless::Session& session, const SoakConfig& config) {
    SoakReport report;
    const uint64_t firstFrame = session.frames();
    auto elapsed = [&] { return static_cast<double>(session.frames() - firstFrame) * headless::kFrameStep; };
    uint32_t seed = config.seed;

    auto visit = [&](const std::string& scene) {
        Config c;
        c.scene = scene;
        c.seed = seed++;
        c.events = config.eventsPerVisit;
        c.stopAtFirstFault = false;
        c.maxFrameMs = 3000;   // hangs; the slowest frame is reported
        Monkey m(session, c);
        m.attach();
        m.run();
        const Report& r = m.report();
        report.events += r.events;
        report.frames += r.frames;
        report.slowestFrameMs = std::max(report.slowestFrameMs, r.slowestFrameMs);
        for (Fault f : r.faults) {
            f.detail = scene + " (seed " + std::to_string(c.seed) + "): " + f.detail;
            report.faults.push_back(f);
        }
    };
    auto fault = [&](const std::string& check, const std::string& detail) {
        report.faults.push_back({report.events, check, detail, ""});
    };

    // From an activity the way back is its exit popup, and it must work; from a menu screen the
    // chooser simply takes over. Either way the chooser gets its 3 s before it takes input. The
    // monkey's last tap may still be on its way (a button's bounce), so the game settles first.
    auto toChooser = [&] {
        session.wait(1);
        bool inActivity = false;
        for (const auto& s : engine::director().stack())
            for (const auto& row : activityTable()) inActivity |= s->title() == row.sceneName;
        if (inActivity) {
            std::string why;
            if (!leaveThroughExitPopup(session, &why)) fault("way out", why);
        }
        if (session.sceneTitle() != "ZUB_Level_Screen") engine::director().resetToScene(ZUB_Level_Screen::createScene());
        session.wait(3);
        session.clearEvents();
    };

    while (elapsed() < config.gameSeconds) {
        visit("ZUB_Level_Screen");
        for (const auto& row : activityTable()) {
            if (!row.create) continue;
            toChooser();
            if (const std::string script = scriptFor(config.sourceDir, row.number); !script.empty()) {
                const headless::RunResult r = session.runScript(script);
                ++report.scripts;
                session.clearEvents();
                if (!r.ok) fault("autoplay", std::string(row.sceneName) + ": " + r.message);
                toChooser();
            }
            visit(row.sceneName);
        }
        toChooser();
        ++report.loops;
        report.rssAfterLoopKb.push_back(currentRssKb());
    }
    report.gameSeconds = elapsed();
    report.peakRssKb = peakRssKb();
    report.endRssKb = currentRssKb();
    return report;
}

}  // namespace monkey
