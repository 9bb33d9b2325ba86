// Reads the resident-set lines of /proc/self/status.
#include "tools/monkey/rss.h"

#include <fstream>
#include <sstream>
#include <string>

namespace monkey {
namespace {

// Scans the status file from the top for the line starting with the key and its colon, then parses
// the number that follows. A file that cannot be opened or a key that is absent gives 0.
uint64_t statusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(in, line)) {
        if (line.compare(0, prefix.size(), prefix) != 0) continue;
        std::istringstream fields(line.substr(prefix.size()));
        uint64_t kb = 0;
        fields >> kb;
        return kb;
    }
    return 0;
}

}  // namespace

uint64_t currentRssKb() { return statusKb("VmRSS"); }
uint64_t peakRssKb() { return statusKb("VmHWM"); }

}  // namespace monkey
