// icon_generator: writes the game's icon into an icon-theme tree, one PNG a size:
//   DIR/<n>x<n>/apps/NAME.png
// Usage: icon_generator --out DIR --name NAME [SIZE ...]   (default sizes 16 24 32 48 64 128 256 512)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/generator/icon.h"

namespace fs = std::filesystem;

// Arguments are read in one pass and in any order: the two named options take the word after them,
// and any other word has to be a size. Drawing starts after the whole command line is accepted,
// and the first file that fails ends the run with status 1, leaving the earlier ones in place.
int main(int argc, char** argv) {
    fs::path out;
    std::string name;
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
            continue;
        }
        if (a == "--name" && i + 1 < argc) {
            name = argv[++i];
            continue;
        }
        char* end = nullptr;
        const long n = std::strtol(a.c_str(), &end, 10);
        // The number must use up the whole word, so "64x" is refused. An option given last without
        // its value ends here too, since "--out" does not start with a number.
        if (end == a.c_str() || *end || n < 8 || n > 1024) {
            std::fprintf(stderr, "icon_generator: '%s' is not a size from 8 to 1024\n", a.c_str());
            return 2;
        }
        sizes.push_back(int(n));
    }
    if (out.empty() || name.empty()) {
        std::fprintf(stderr, "usage: icon_generator --out DIR --name NAME [SIZE ...]\n");
        return 2;
    }
    if (sizes.empty()) sizes = {16, 24, 32, 48, 64, 128, 256, 512};
    for (int s : sizes) {
        const fs::path dir = out / (std::to_string(s) + "x" + std::to_string(s)) / "apps";
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (std::string err = assetpack::writePng(dir / (name + ".png"), assetpack::drawIcon(s)); !err.empty()) {
            std::fprintf(stderr, "icon_generator: %s\n", err.c_str());
            return 1;
        }
    }
    return 0;
}
