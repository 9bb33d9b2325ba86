// Runs the desktop host for the window test: the nursery command line, plus "--trace FILE" (which
// the program itself keeps for headless runs) so the test can see what the game did.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/host/options.h"
#include "platform/sdl/desktop.h"

int main(int argc, char** argv) {
    std::string trace;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--trace") == 0 && i + 1 < argc)
            trace = argv[++i];
        else
            rest.push_back(argv[i]);
    }
    host::ParseResult r = host::parseOptions(static_cast<int>(rest.size()), rest.data());
    if (!r.error.empty()) {
        std::fprintf(stderr, "%s\n", r.error.c_str());
        return 2;
    }
    r.options.trace = trace;
    return host::runDesktop(r.options);
}
