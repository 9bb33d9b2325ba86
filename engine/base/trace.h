// The observable seam: everything a child can see or hear is reported here as a trace event
// (sounds, ad calls, log lines, scene changes, input gate, engine pause, store writes, dumps).
// A host installs one sink; the scenario runner writes the events as JSON Lines.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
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

    // Numbers become int64 or double, texts std::string, RawJson stays raw.
    template <class T>
    TraceEvent& add(std::string key, T v) {
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::nullptr_t> || std::is_same_v<T, RawJson>)
            fields.emplace_back(std::move(key), TraceValue(std::move(v)));
        else if constexpr (std::is_integral_v<T>)
            fields.emplace_back(std::move(key), TraceValue(static_cast<int64_t>(v)));
        else if constexpr (std::is_floating_point_v<T>)
            fields.emplace_back(std::move(key), TraceValue(static_cast<double>(v)));
        else
            fields.emplace_back(std::move(key), TraceValue(std::string(std::move(v))));
        return *this;
    }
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
