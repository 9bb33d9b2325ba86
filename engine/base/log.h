// The engine's debug log: printf-style lines to stderr and to the trace ("log" events).
#pragma once

#include <string>

namespace engine {

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void log(const char* fmt, ...);

// Developer warnings (missing assets and the like): stderr only, never on screen or in the trace.
#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void warn(const char* fmt, ...);

// printf into a std::string.
#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
std::string format(const char* fmt, ...);

// Everything on stderr on or off (a scenario run writing its trace turns it off).
void setLogToStderr(bool on);
// The debug log lines alone on stderr (they always reach the trace); warnings are not affected.
// The window host keeps them off unless --verbose.
void setLogLinesToStderr(bool on);

}  // namespace engine
