// The trace seam: one sink, events stamped with game time, JSON Lines formatting.
#include "engine/base/trace.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {
// Holds one sink and one game clock for the whole process; trace() stamps an event with the clock
// and hands it to the sink before returning, and toJson() turns an event into one JSON object.
// Neither global is locked, so calls from several threads need their own ordering. Without a sink
// trace() drops the event, but the caller has built it by then; traceEnabled() lets a caller skip
// that work.
TraceSink g_sink;
double g_time = 0;
}  // namespace

TraceSink setTraceSink(TraceSink sink) {
    // The previous sink is handed back so that a caller can put it in again later; an empty sink
    // turns tracing off.
    TraceSink old = std::move(g_sink);
    g_sink = std::move(sink);
    return old;
}

bool traceEnabled() { return static_cast<bool>(g_sink); }

void trace(TraceEvent e) {
    if (!g_sink) return;
    // Overwrites whatever time the caller had set in the event.
    e.t = g_time;
    g_sink(e);
}

double gameTime() { return g_time; }
void setGameTime(double t) { g_time = t; }

const TraceValue* TraceEvent::find(std::string_view key) const {
    // Bound by reference, so the returned pointer leads into fields and holds only while they are
    // unchanged. The first of several equal keys wins.
    for (const auto& [k, v] : fields)
        if (k == key) return &v;
    return nullptr;
}

std::string TraceEvent::str(std::string_view key) const {
    const TraceValue* v = find(key);
    // A value of another type reads like a missing key, so a number gives an empty string here.
    if (v && std::holds_alternative<std::string>(*v)) return std::get<std::string>(*v);
    return {};
}

double TraceEvent::num(std::string_view key) const {
    const TraceValue* v = find(key);
    if (!v) return 0;
    // Whole numbers are widened to double, which is exact up to 2^53. A bool is not taken as a
    // number and gives 0.
    if (std::holds_alternative<int64_t>(*v)) return static_cast<double>(std::get<int64_t>(*v));
    if (std::holds_alternative<double>(*v)) return std::get<double>(*v);
    return 0;
}

bool TraceEvent::flag(std::string_view key) const {
    const TraceValue* v = find(key);
    return v && std::holds_alternative<bool>(*v) && std::get<bool>(*v);
}

std::string jsonEscape(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    // Unsigned matters: as signed chars, UTF-8 bytes from 0x80 up would be negative and fall into
    // the control-character branch below. They pass through unchanged.
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
    return out;
}

std::string jsonNumber(double v) {
    // JSON has no way to write infinity or NaN.
    if (!std::isfinite(v)) return "null";
    // Whole values are printed without a fraction or exponent; the %g loop below would turn 100000
    // into 1e+05.
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        if (std::string(buf) == "-0") return "0";
        return buf;
    }
    // Most values come from floats: print the shortest text that reads back as the same float, so
    // 0.2f shows as 0.2 rather than 0.20000000298023224.
    const bool isFloat = static_cast<double>(static_cast<float>(v)) == v;
    char buf[40];
    // Tries one more digit each time: 0.25 first gives "0.2", which reads back differently, then
    // "0.25", which matches. 17 digits are enough for any double, so the loop ends with an exact
    // text.
    for (int prec = 1; prec <= 17; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*g", prec, v);
        const double back = std::strtod(buf, nullptr);
        if (isFloat ? static_cast<float>(back) == static_cast<float>(v) : back == v) break;
    }
    return buf;
}

std::string TraceEvent::toJson() const {
    char tbuf[32];
    std::snprintf(tbuf, sizeof tbuf, "%.3f", t);
    std::string out = "{\"t\":";
    out += tbuf;
    out += ",\"ev\":";
    out += jsonEscape(ev);
    for (const auto& [k, v] : fields) {
        out += ',';
        out += jsonEscape(k);
        out += ':';
        std::visit(
            [&](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                // Picks the JSON form by the type held. The last branch writes x.text without
                // quotes or escapes, so that text must already be valid JSON.
                if constexpr (std::is_same_v<T, std::nullptr_t>) out += "null";
                else if constexpr (std::is_same_v<T, bool>) out += x ? "true" : "false";
                else if constexpr (std::is_same_v<T, int64_t>) out += std::to_string(x);
                else if constexpr (std::is_same_v<T, double>) out += jsonNumber(x);
                else if constexpr (std::is_same_v<T, std::string>) out += jsonEscape(x);
                else out += x.text;
            },
            v);
    }
    out += '}';
    return out;
}

}  // namespace engine
