// Memory probes for the robustness runs: the process's resident set now and at its peak, read
// from /proc (0 where the system does not offer it).
#pragma once

#include <cstdint>

namespace monkey {

uint64_t currentRssKb();   // VmRSS
uint64_t peakRssKb();      // VmHWM: the high-water mark since the process started

}  // namespace monkey
