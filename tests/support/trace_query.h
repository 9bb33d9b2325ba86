// One way for every fixture to read a trace: the events of a kind, the sounds played, the ad
// calls, the scenes, the log lines and the stage changes, each from an index on (a mark taken
// earlier), over the events as the host or a test sink collected them.
//
//   const size_t m = events.size();
//   ...;
//   EXPECT_EQ(trace::played(events, m), (std::vector<std::string>{"button_press.mp3"}));
//   EXPECT_EQ(trace::stages(events, "Bath_View", m).back().to, 4);
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/trace.h"

namespace trace {

using Events = std::vector<engine::TraceEvent>;

// Events of kind `ev` from index `from` whose field `key` is the text `value` (key "" = any).
inline std::vector<const engine::TraceEvent*> find(const Events& events, std::string_view ev, std::string_view key = {},
                                                   std::string_view value = {}, size_t from = 0) {
    std::vector<const engine::TraceEvent*> out;
    for (size_t i = from; i < events.size(); ++i) {
        const engine::TraceEvent& e = events[i];
        if (e.ev != ev) continue;
        if (!key.empty() && e.str(key) != value) continue;
        out.push_back(&e);
    }
    return out;
}

inline int count(const Events& events, std::string_view ev, size_t from = 0) {
    return static_cast<int>(find(events, ev, {}, {}, from).size());
}

// The text of field `field` of every event of kind `ev` (with `key` = `value` when given).
inline std::vector<std::string> column(const Events& events, std::string_view ev, std::string_view field,
                                       size_t from = 0, std::string_view key = {}, std::string_view value = {}) {
    std::vector<std::string> out;
    for (const auto* e : find(events, ev, key, value, from)) out.push_back(e->str(field));
    return out;
}

// Effect files started, in order.
inline std::vector<std::string> played(const Events& events, size_t from = 0) {
    return column(events, "sound", "file", from, "op", "play");
}
inline int timesPlayed(const Events& events, std::string_view file, size_t from = 0) {
    int n = 0;
    for (const auto& f : played(events, from)) n += f == file;
    return n;
}
// Host ad methods called, in order; the once-a-second banner-height question left out unless asked.
inline std::vector<std::string> adCalls(const Events& events, size_t from = 0, bool withBannerHeight = true) {
    std::vector<std::string> out;
    for (const auto& m : column(events, "ad", "method", from))
        if (withBannerHeight || m != "bannerHeight") out.push_back(m);
    return out;
}
// Scene titles as they ran (run, replace, push, pop, reset).
inline std::vector<std::string> scenes(const Events& events, size_t from = 0) {
    return column(events, "scene", "scene", from);
}
inline std::vector<std::string> logLines(const Events& events, size_t from = 0) {
    return column(events, "log", "text", from);
}

struct StageChange {
    std::string scene;
    int from = 0, to = 0;
    double t = 0;
    bool operator==(const StageChange& o) const { return scene == o.scene && from == o.from && to == o.to; }
};
// The "stage" events of `scene` ("" = every scene).
inline std::vector<StageChange> stages(const Events& events, std::string_view scene = {}, size_t from = 0) {
    std::vector<StageChange> out;
    for (const auto* e : find(events, "stage", scene.empty() ? std::string_view{} : "scene", scene, from))
        out.push_back({e->str("scene"), static_cast<int>(e->num("from")), static_cast<int>(e->num("to")), e->t});
    return out;
}

}  // namespace trace
