// The soak: an hour of game time (headless, as fast as the machine goes) through the chooser and
// every activity that exists, in a loop — each activity played by its autoplay script, then by
// the monkey, then left through the exit popup — with the resident memory sampled every loop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/session.h"
#include "tools/monkey/monkey.h"

namespace monkey {

struct SoakConfig {
    double gameSeconds = 3600;
    uint32_t seed = 1;
    uint64_t eventsPerVisit = 200;   // monkey events on each screen per loop
    std::string sourceDir;           // where game/activities/*/autoplay.script are ("" = none)
};

struct SoakReport {
    double gameSeconds = 0;
    uint64_t loops = 0, events = 0, frames = 0, scripts = 0;
    double slowestFrameMs = 0;
    std::vector<uint64_t> rssAfterLoopKb;   // the first one is the warm start (caches full)
    uint64_t peakRssKb = 0, endRssKb = 0;
    std::vector<Fault> faults;              // monkey checks, scripts that failed, ways out that did not work
    bool ok() const { return faults.empty(); }
    // Growth from the first loop's end to the last one's: flat memory keeps this small.
    int64_t growthKb() const;
    std::string summary() const;
};

// Plays on a launched session until config.gameSeconds of game time have passed.
SoakReport soak(headless::Session& session, const SoakConfig& config);

}  // namespace monkey
