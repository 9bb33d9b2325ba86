// The autoplay: launches the game headless, goes through the title and the chooser, and plays
// every activity that ships an autoplay script, each from a fresh launch, writing a screenshot of
// every stage (each new scene once it has settled, and each script's end) and a contact sheet.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless/game_entry.h"
#include "platform/host/options.h"

namespace tools {

struct AutoplayPlan {
    std::vector<std::filesystem::path> menus;       // title -> chooser, run first in every launch
    std::vector<std::filesystem::path> activities;  // one launch each, after the menus
    std::filesystem::path back;                     // chooser -> title, when there is no activity
};

// Menu scripts: game/menus/autoplay*.script, else tools/autoplay/menus.script; activity scripts:
// game/activities/<name>/autoplay.script, in name order.
AutoplayPlan findAutoplayScripts(const std::filesystem::path& sourceDir);

// 0 when every script played to its end, 1 when one failed (the others still play).
int runAutoplay(const host::Options& options, const AutoplayPlan& plan,
                const std::function<headless::GameEntry()>& game);

// Opens --trace FILE for writing when one is given; false (with a message) when it cannot be written.
bool openTraceFile(const std::string& path, std::ofstream& out);
// Flushes the trace at the end of a run; false (with a message) when it could not be written to its
// end (a full disk, /dev/full): a trace that stops short must not pass for a whole one.
bool closeTraceFile(const std::string& path, std::ofstream& out);

}  // namespace tools
