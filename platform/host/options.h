// The command line and config file of the nursery program, shared by both hosts.
// Precedence: defaults < $XDG_CONFIG_HOME/nursery/nursery.conf (key=value) < command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

enum class Mode { Window, Headless, Autoplay, Monkey, Help, Version };

struct Options {
    Mode mode = Mode::Window;
    // headless / scenario runner
    std::string script;          // "-" = standard input
    std::string trace;           // trace file (JSON Lines); "" = none
    std::string screenshots;     // directory for screenshots / autoplay stages
    double screenshotEvery = 0;  // seconds; 0 = only on "screenshot" lines
    // shared
    uint32_t seed = 1;
    int frameW = 768, frameH = 1024;   // the frame size the game sees, pixels
    int bannerHeight = -1;             // -1: host default
    std::string assets;                // asset root ("" = the built pack)
    std::string dataDir;               // key-value store directory ("" = XDG default)
    int start = 0;                     // open activity N directly (0 = title)
    // window
    bool fullscreen = false;
    bool mute = false;
    bool kiosk = false;
    bool allKeys = false;              // every key reaches the game, not only the back key
    bool standInAds = false;           // draw stand-in ads (default: no ad service, as without one)
    bool verbose = false;              // the game's debug log lines on stderr too
    std::string record;                // write the window session as a replayable script ("" = off)
    bool decodeAhead = true;           // the picture cache decodes a screen's pictures before it opens
    bool fullRedraw = false;           // composite and present every frame whole (for comparisons)
    // monkey
    uint64_t monkeyEvents = 0;
    std::string monkeyScene;
    double monkeyMaxFrameMs = 0;  // 0 = the monkey's own limit
    // config file
    std::string configFile;            // the file that was read ("" = none); --config FILE picks one
    bool noConfig = false;             // --no-config: defaults and the command line only
    // The options given on the command line (names without dashes): a replayed recording takes
    // its settings from its header, except those.
    std::vector<std::string> given;
};

struct ParseResult {
    Options options;
    std::string error;      // non-empty: bad arguments (exit code 2)
};

ParseResult parseOptions(int argc, char** argv);
// The whole text is one finite decimal number (what options and script lines accept as a number).
bool parseNumber(const std::string& text, double& out);
std::string usage();
// The manual page (roff, section 6), made from the same option table as usage().
std::string manPage();
std::string versionText();

}  // namespace host
