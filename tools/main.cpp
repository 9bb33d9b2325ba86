// The nursery program: the window host by default, the headless scenario runner with
// --headless, the autoplay with --autoplay. Exit codes: 0 done, 1 the game crashed or a script
// line failed, 2 bad arguments.
#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "platform/headless/game_entry.h"
#include "platform/headless/session.h"
#include "platform/host/install_paths.h"
#include "platform/host/options.h"
#include "platform/host/recording.h"
#include "tools/autoplay.h"

#ifdef NURSERY_HAVE_DESKTOP
#include "platform/sdl/desktop.h"
#endif
#ifdef NURSERY_HAVE_MONKEY
#include "tools/monkey/monkey.h"
#endif

#ifndef NURSERY_SOURCE_TREE
#define NURSERY_SOURCE_TREE "."
#endif
#ifndef NURSERY_BUILT_ASSETS
#define NURSERY_BUILT_ASSETS "assets"
#endif

namespace {

// A crash must still end with exit code 1 and a word on stderr; the trace is flushed per line,
// so everything before the crash is on disk.
extern "C" void onCrash(int sig) {
    const char* msg = "nursery: the game crashed (fatal signal)\n";
    ssize_t ignored = ::write(2, msg, std::strlen(msg));
    (void)ignored;
    (void)sig;
    ::_exit(1);
}

void catchCrashes() {
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, onCrash);
}

headless::Config sessionConfig(const host::Options& o) {
    headless::Config c;
    c.seed = o.seed;
    c.frameW = o.frameW;
    c.frameH = o.frameH;
    c.bannerHeight = o.bannerHeight < 0 ? 0 : o.bannerHeight;  // headless: nothing squeezed unless asked
    c.assets = o.assets;
    c.dataDir = o.dataDir;
    c.start = o.start;
    c.screenshots = o.screenshots;
    c.screenshotEvery = o.screenshotEvery;
    return c;
}

int runHeadless(const host::Options& o) {
    std::string text;
    std::error_code ec;
    if (o.script != "-" && std::filesystem::is_directory(o.script, ec)) {
        std::cerr << "nursery: the script " << o.script << " is a directory; --script needs a file\n";
        return 2;
    }
    if (o.script == "-") {
        std::ostringstream s;
        s << std::cin.rdbuf();
        text = s.str();
    } else {
        std::ifstream in(o.script);
        if (!in) {
            std::cerr << "nursery: cannot read the script " << o.script << "\n";
            return 2;
        }
        std::ostringstream s;
        s << in.rdbuf();
        text = s.str();
    }
    // Parse before launching: a bad line is reported without playing anything.
    headless::ParsedScript parsed = headless::parseScript(text);
    const std::string name = o.script == "-" ? std::string("<stdin>") : o.script;
    if (parsed.errorLine) {
        std::cerr << "nursery: " << name << ": line " << parsed.errorLine << ": " << parsed.error << "\n";
        return 1;
    }
    if (parsed.commands.empty()) {
        // Nothing to play would pass as a run that checked everything.
        std::cerr << "nursery: " << name << ": the script is empty (no command to play)\n";
        return 2;
    }
    std::ofstream trace;
    if (!tools::openTraceFile(o.trace, trace)) return 2;
    headless::Config config = sessionConfig(o);
    // A recording of a window session sets the game up as the window had it; what the command
    // line says explicitly still wins (e.g. another --seed, to see whether the fault follows it).
    std::string headerError;
    if (auto h = host::parseRecordingHeader(text, &headerError)) {
        auto given = [&o](const char* name) { return std::find(o.given.begin(), o.given.end(), name) != o.given.end(); };
        if (!given("seed")) config.seed = h->seed;
        if (!given("frame")) config.frameW = h->frameW, config.frameH = h->frameH;
        if (!given("start")) config.start = h->start;
        if (!given("banner-height")) config.bannerHeight = h->ads ? h->bannerHeight : 0;
        config.mute = h->mute;
        config.adService = h->ads;
        config.adTaps = h->ads;
        config.bannerLoadDelay = h->bannerLoadDelay;
        config.interstitialTime = h->interstitialTime;
        config.moreAppsTime = h->moreAppsTime;
        config.storeValues = h->store;
    } else if (!headerError.empty()) {
        std::cerr << "nursery: " << name << ": " << headerError << "\n";
        return 2;
    }
    headless::Session session(headless::nurseryGame(), config);
    if (trace.is_open()) {
        session.writeTraceTo(&trace);
        engine::setLogToStderr(false);  // the game's log lines are in the trace; stderr keeps the errors
    }
    if (!session.launch()) {
        std::cerr << "nursery: " << session.error() << "\n";
        return 1;
    }
    headless::RunResult r = session.runScript(text);
    if (!tools::closeTraceFile(o.trace, trace)) return 2;
    if (!r.ok) {
        std::cerr << "nursery: " << name << ": " << r.message << "\n";
        return 1;
    }
    return 0;
}

// The asset folder must exist and hold the game's files: a wrong --assets would otherwise play a
// black, silent game and end "successfully". A pack with some files missing or broken still plays
// (each missing picture is an empty node and one warning).
bool checkAssetRoot(const host::Options& o, bool given) {
    const std::filesystem::path root = o.assets;
    std::error_code ec;
    const char* what = given ? "--assets " : "the game's asset folder ";
    if (!std::filesystem::is_directory(root, ec)) {
        std::cerr << "nursery: " << what << root.string() << (std::filesystem::exists(root, ec) ? " is not a folder" : " does not exist")
                  << (given ? "" : " (build the pack: cmake --build --preset release)") << "\n";
        return false;
    }
    for (const char* file : {"ZUB_MS_BG.png", "ZUB_MS_Play.png", "background_music_01.mp3", "fonts/arial.ttf"})
        if (std::filesystem::exists(root / file, ec)) return true;
    std::cerr << "nursery: " << what << root.string()
              << " holds none of the game's files (looked for ZUB_MS_BG.png, ZUB_MS_Play.png, background_music_01.mp3, fonts/arial.ttf)\n";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    host::ParseResult parsed = host::parseOptions(argc, argv);
    if (!parsed.error.empty()) {
        std::cerr << "nursery: " << parsed.error << "\n";
        return 2;
    }
    // The pack and the autoplay scripts are found from where the program itself lies (a build tree
    // or an installed prefix), whatever the working folder; --assets overrides the pack.
    const host::InstallPaths paths =
        host::findInstallPaths(host::selfExecutable(argv[0]), NURSERY_BUILT_ASSETS, NURSERY_SOURCE_TREE);
    host::Options o = parsed.options;
    const bool assetsGiven = !o.assets.empty();
    if (!assetsGiven) o.assets = paths.assets.string();
    if (o.mode != host::Mode::Help && o.mode != host::Mode::Version && !checkAssetRoot(o, assetsGiven)) return 2;
    engine::assets().setDecodeAhead(o.decodeAhead);
    switch (o.mode) {
        case host::Mode::Help: std::cout << host::usage(); return 0;
        case host::Mode::Version: std::cout << host::versionText(); return 0;
        case host::Mode::Headless: catchCrashes(); return runHeadless(o);
        case host::Mode::Autoplay:
            catchCrashes();
            return tools::runAutoplay(o, tools::findAutoplayScripts(paths.scripts), [] { return headless::nurseryGame(); });
        case host::Mode::Window:
#ifdef NURSERY_HAVE_DESKTOP
            return host::runDesktop(o);
#else
            std::cerr << "nursery: the window host (platform/sdl) is not built in this build; "
                         "use --headless --script FILE or --autoplay\n";
            return 2;
#endif
        case host::Mode::Monkey: {
#ifdef NURSERY_HAVE_MONKEY
            catchCrashes();
            monkey::Config m;
            m.events = o.monkeyEvents;
            m.seed = o.seed;
            m.scene = o.monkeyScene;
            if (o.monkeyMaxFrameMs > 0) m.maxFrameMs = o.monkeyMaxFrameMs;
            // Its frames are judged against the not-responding line: the decoders get the time
            // between frames a device gives them.
            m.paceDecodes = true;
            m.start = o.start;
            std::ofstream trace;
            if (!tools::openTraceFile(o.trace, trace)) return 2;
            headless::Config host = sessionConfig(o);
            host.start = 0;  // the monkey opens its own target
            const int rc = monkey::runAndPrint(m, host, trace.is_open() ? &trace : nullptr);
            if (!tools::closeTraceFile(o.trace, trace)) return 2;
            return rc;
#else
            break;
#endif
        }
    }
    std::cerr << "nursery: this mode is not built in this build\n";
    return 2;
}
