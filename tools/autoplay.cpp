// Autoplay: the plan from the source tree, one fresh launch per activity, stage screenshots from
// a frame hook, and the contact sheet at the end.
#include "tools/autoplay.h"

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include "engine/base/log.h"
#include "engine/director/director.h"
#include "platform/headless/session.h"
#include "tools/contact_sheet.h"

namespace tools {
namespace fs = std::filesystem;

namespace {

// Plays scripts against the headless game and turns the result into pictures, a trace and an exit
// code. findAutoplayScripts() gathers the scripts, and runAutoplay() chains the menus with one
// activity per launch, gives each chain its own session, and photographs settled scenes from the
// session's frame hook. The trace stream, the picture counter and the failure count run through
// all launches, while the session and the scene tracking start anew with each. The trace is opened
// before the first launch and closed after the last, and the close reports whether it was written
// to its end.
std::vector<fs::path> sortedGlob(const fs::path& dir, const std::function<bool(const fs::path&)>& wanted, bool intoDirs) {
    std::vector<fs::path> out;
    std::error_code ec;
    // A missing folder gives an empty list, not an error; the menus' fallback relies on this.
    if (!fs::is_directory(dir, ec)) return out;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (intoDirs) {
            // In this mode `wanted` is not called, so the caller may pass an empty function.
            const fs::path script = e.path() / "autoplay.script";
            if (e.is_directory(ec) && fs::is_regular_file(script, ec)) out.push_back(script);
        } else if (e.is_regular_file(ec) && wanted(e.path())) {
            out.push_back(e.path());
        }
    }
    // Directory iteration has no defined order; sorting keeps the launches and picture numbers the
    // same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

// Leaves `text` untouched when the file cannot be opened; an empty file succeeds with "".
bool readFile(const fs::path& f, std::string& text) {
    std::ifstream in(f);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// An activity's script takes its folder's name, because the stem "autoplay" would be the same for
// all of them. The result becomes part of the picture names.
std::string stageName(const fs::path& script) {
    // game/activities/bath/autoplay.script -> bath; tools/autoplay/menus.script -> menus
    return script.stem() == "autoplay" ? script.parent_path().filename().string() : script.stem().string();
}

}  // namespace

AutoplayPlan findAutoplayScripts(const fs::path& sourceDir) {
    AutoplayPlan plan;
    // Sorted order is also play order, and it goes by text: autoplay_10.script would run before
    // autoplay_2.script.
    plan.menus = sortedGlob(sourceDir / "game" / "menus", [](const fs::path& p) {
        const std::string n = p.filename().string();
        return n.rfind("autoplay", 0) == 0 && p.extension() == ".script";
    }, false);
    // Not checked for existence here; if it is missing, runAutoplay() reports it as unreadable and
    // counts a failure.
    if (plan.menus.empty()) plan.menus.push_back(sourceDir / "tools" / "autoplay" / "menus.script");
    plan.activities = sortedGlob(sourceDir / "game" / "activities", {}, true);
    plan.back = sourceDir / "tools" / "autoplay" / "back.script";
    return plan;
}

bool openTraceFile(const std::string& path, std::ofstream& out) {
    // No path means no trace: the stream stays closed, and the is_open() tests later take that as
    // "not asked for".
    if (path.empty()) return true;
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        std::cerr << "nursery: the trace " << path << " is a directory; --trace needs a file\n";
        return false;
    }
    out.open(path);
    if (out) return true;
    std::cerr << "nursery: cannot write the trace " << path << " (" << std::strerror(errno) << ")\n";
    return false;
}

bool closeTraceFile(const std::string& path, std::ofstream& out) {
    if (!out.is_open()) return true;
    // Cleared so that a leftover value from some earlier call is not reported as the reason.
    errno = 0;
    out.flush();
    const bool ok = out.good();
    // Saved before close(), which may change errno.
    const int why = errno;
    out.close();
    if (ok && !out.fail()) return true;
    // Prefers the flush's reason, then the close's. EIO stands in when neither set one, as can
    // happen when the stream had already failed and the flush did nothing.
    std::cerr << "nursery: cannot write the trace " << path << " to its end ("
              << std::strerror(why ? why : errno ? errno : EIO) << ")\n";
    return false;
}

// `game` is called once per launch, so each session gets its own entry. A trace that cannot be
// opened or finished gives 2.
int runAutoplay(const host::Options& o, const AutoplayPlan& plan, const std::function<headless::GameEntry()>& game) {
    const bool shots = !o.screenshots.empty();
    if (shots && !headless::Session::canRender())
        std::cerr << "nursery: screenshots need the compositor, which is not built; playing without them\n";
    std::ofstream trace;
    if (!openTraceFile(o.trace, trace)) return 2;

    // Each launch plays the menus and then one activity (or, with none yet, goes back to the title).
    std::vector<std::vector<fs::path>> launches;
    if (plan.activities.empty()) {
        std::vector<fs::path> l = plan.menus;
        l.push_back(plan.back);
        launches.push_back(l);
    }
    for (const fs::path& a : plan.activities) {
        std::vector<fs::path> l = plan.menus;
        l.push_back(a);
        launches.push_back(l);
    }

    std::vector<fs::path> written;
    // `stage` is not reset between launches: if one ends at 007, the next starts at 008, and their
    // pictures cannot overwrite each other.
    int failures = 0, stage = 0;
    for (size_t li = 0; li < launches.size(); ++li) {
        headless::Config c;
        c.seed = o.seed;
        c.frameW = o.frameW;
        c.frameH = o.frameH;
        c.bannerHeight = o.bannerHeight < 0 ? 0 : o.bannerHeight;
        c.assets = o.assets;
        c.dataDir = o.dataDir;
        c.screenshots = o.screenshots;
        headless::Session session(game(), c);
        // The session keeps writing to this stream, which is declared outside the loop and so
        // outlives every session.
        if (trace.is_open()) session.writeTraceTo(&trace);

        // Captured by reference, so a picture taken by the hook while a script plays carries that
        // script's name.
        std::string current = "launch";
        auto shoot = [&](const std::string& what) {
            if (!shots || !headless::Session::canRender()) return;
            // The fourth picture, at the end of the bath script, becomes 004_bath_end.png.
            const std::string file = engine::format("%03d_%s_%s.png", ++stage, current.c_str(), what.c_str());
            std::string why;
            if (!session.screenshot(file, &why)) std::cerr << "nursery: " << why << "\n";
        };
        // A new scene is a stage: photographed half a second after its transition ended.
        std::string lastScene;
        int settle = -1;
        session.setFrameHook([&] {
            // During a transition the title counts as empty, so the countdown for a new scene
            // starts only once the transition is over.
            const std::string now = engine::director().inTransition() ? std::string() : session.sceneTitle();
            if (!now.empty() && now != lastScene) {
                lastScene = now;
                settle = 30;
            }
            // The countdown already drops to 29 in the frame that sets it, fires once on reaching
            // 0 and then rests there. Another new scene before that restarts it, so a scene left
            // quickly gets no picture.
            if (settle > 0 && --settle == 0) shoot(lastScene);
        });
        if (!session.launch()) {
            std::cerr << "nursery: autoplay: " << session.error() << "\n";
            return 1;
        }
        for (const fs::path& script : launches[li]) {
            current = stageName(script);
            std::string text;
            if (!readFile(script, text)) {
                std::cerr << "nursery: autoplay: cannot read " << script.string() << "\n";
                ++failures;
                break;
            }
            std::cout << "autoplay: " << script.string() << "\n";
            headless::RunResult r = session.runScript(text);
            // Taken before the result is looked at, so a failed script also leaves a picture of
            // where it stopped.
            shoot("end");
            if (!r.ok) {
                std::cerr << "nursery: " << script.string() << ": " << r.message << "\n";
                ++failures;
                break;  // the next script would start from the wrong screen
            }
            // The game has ended, so the launch's remaining scripts are skipped without counting
            // as failures.
            if (r.ended) break;
        }
        // Every picture of this launch goes on the sheet in the order it was taken: the stage shots
        // above and the scripts' own screenshot lines.
        for (const engine::TraceEvent& e : session.events())
            if (e.ev == "screenshot") written.push_back(e.str("file"));
    }
    if (shots && !written.empty()) {
        const fs::path sheet = fs::path(o.screenshots) / "contact_sheet.png";
        // A sheet that cannot be written is reported but does not change the exit code.
        if (writeContactSheet(written, sheet)) std::cout << "autoplay: " << written.size() << " screenshots, contact sheet " << sheet.string() << "\n";
        else std::cerr << "nursery: cannot write the contact sheet " << sheet.string() << "\n";
    }
    // Comes before the failure count, so an incomplete trace gives 2 even when scripts failed too.
    if (!closeTraceFile(o.trace, trace)) return 2;
    return failures ? 1 : 0;
}

}  // namespace tools
