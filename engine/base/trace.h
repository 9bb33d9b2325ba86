// The observable seam: everything a child can see or hear is reported here as a trace event
// (sounds, ad calls, log lines, scene changes, input gate, engine pause, store writes, dumps).
// A host installs one sink; the scenario runner writes the events as JSON Lines.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

struct RawJson {
    std::string text;  // already valid JSON (arrays, nested objects)
};

using TraceValue = std::variant<std::nullptr_t, bool, int64_t, double, std::string, RawJson>;

struct TraceEvent {
    double t = 0;     // game time in seconds
    std::string ev;   // "sound", "ad", "log", "scene", "input", "engine", "store", "flush", "exit", "dump", ...
    std::vector<std::pair<std::string, TraceValue>> fields;

    TraceEvent& add(std::string key, TraceValue v) {
        fields.emplace_back(std::move(key), std::move(v));
        return *this;
    }
    TraceEvent& add(std::string key, const char* v) { return add(std::move(key), std::string(v)); }
    TraceEvent& add(std::string key, int v) { return add(std::move(key), static_cast<int64_t>(v)); }
    TraceEvent& add(std::string key, unsigned v) { return add(std::move(key), static_cast<int64_t>(v)); }
    TraceEvent& add(std::string key, float v) { return add(std::move(key), static_cast<double>(v)); }
    const TraceValue* find(std::string_view key) const;
    std::string str(std::string_view key) const;   // "" unless a string field
    double num(std::string_view key) const;        // 0 unless a number field
    bool flag(std::string_view key) const;         // false unless a bool field
    std::string toJson() const;                    // one line, "t" with 3 decimals first
};

using TraceSink = std::function<void(const TraceEvent&)>;

// Installs the sink (nullptr: events go nowhere). Returns the previous one.
TraceSink setTraceSink(TraceSink sink);
// Stamps the event with the game time and hands it to the sink.
void trace(TraceEvent e);
bool traceEnabled();

// Game time, advanced by the director's clock.
double gameTime();
void setGameTime(double t);

std::string jsonEscape(std::string_view s);  // with the surrounding quotes
std::string jsonNumber(double v);            // shortest round-trip text, finite only

}  // namespace engine
