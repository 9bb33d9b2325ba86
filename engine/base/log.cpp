// Debug log lines (stderr + trace), developer warnings (stderr) and printf into strings.
#include "engine/base/log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "engine/base/trace.h"

namespace engine {
namespace {
// Formats each line through vformat(), then routes it: g_stderr gates both log() and warn() on
// stderr, g_lines gates log() alone, and neither keeps a log line from trace().
bool g_stderr = true;
bool g_lines = true;

std::string vformat(const char* fmt, va_list ap) {
    va_list copy;
    // The first pass only measures, and it uses up its argument list, so it runs on a copy and
    // leaves ap for the second.
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n < 0) return {};
    // One extra byte for the terminator: "abc" measures 3 and needs 4. The returned string leaves
    // it out.
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, ap);
    return std::string(buf.data(), static_cast<size_t>(n));
}
}  // namespace

void setLogToStderr(bool on) { g_stderr = on; }
void setLogLinesToStderr(bool on) { g_lines = on; }

void log(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string line = vformat(fmt, ap);
    va_end(ap);
    if (g_stderr && g_lines) std::fprintf(stderr, "%s\n", line.c_str());
    trace(TraceEvent{.ev = "log"}.add("text", line));
}

void warn(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string line = vformat(fmt, ap);
    va_end(ap);
    if (g_stderr) std::fprintf(stderr, "warning: %s\n", line.c_str());
}

std::string format(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string s = vformat(fmt, ap);
    va_end(ap);
    return s;
}

}  // namespace engine
