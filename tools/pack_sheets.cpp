// pack_sheets: one contact sheet per screen family of every picture in a pack, so the whole face
// of the game (placeholder or real art) can be looked over family by family.
// Usage: pack_sheets --manifest assets/manifest.tsv --pack DIR --out DIR
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "assets/generator/manifest.h"
#include "engine/codec/png_decoder.h"
#include "tools/contact_sheet.h"

namespace fs = std::filesystem;

namespace {

// The screen family of a picture, by its name's prefix.
std::string family(const std::string& name) {
    // No prefix here begins another, so the table's order does not matter yet. The first match
    // wins, so a longer prefix that overlaps a shorter one must stand before it.
    struct Prefix {
        const char* prefix;
        const char* family;
    } const prefixes[] = {{"ZUB_", "menus"}, {"ZBU_", "menus"}, {"BV_", "bath"},     {"Care_", "care"},
                          {"Doc", "doctor"}, {"Dos", "doctor"}, {"DV_", "dressup"},  {"EV", "eating"},
                          {"RCV_", "room"},  {"CP_", "room"},   {"WP_", "room"},     {"LP_", "room"},
                          {"PV", "toys"}};
    // rfind from position 0 can match only at the start of the name: "ZUB_LS_1.png" goes to menus,
    // while "x_ZUB_.png" falls through to shared.
    for (const Prefix& p : prefixes)
        if (name.rfind(p.prefix, 0) == 0) return p.family;
    return "shared";
}

}  // namespace

int main(int argc, char** argv) {
    fs::path manifestFile, pack, out;
    // Options come in name and value pairs; an unknown name is skipped with its value, and a
    // repeated one keeps its last value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i];
        if (k == "--manifest") manifestFile = argv[i + 1];
        else if (k == "--pack") pack = argv[i + 1];
        else if (k == "--out") out = argv[i + 1];
    }
    // The program name plus whole pairs makes argc odd, so an even count means an option without
    // its value.
    if (manifestFile.empty() || pack.empty() || out.empty() || argc % 2 == 0) {
        std::fprintf(stderr, "usage: pack_sheets --manifest FILE --pack DIR --out DIR\n");
        return 2;
    }
    const assetpack::Manifest m = assetpack::readManifest(manifestFile);
    if (!m.ok()) {
        std::fprintf(stderr, "pack_sheets: %s: %s\n", manifestFile.c_str(), m.errors.front().c_str());
        return 1;
    }
    // A family gets its entry with its first decoded picture, so no list below is empty, and the
    // sheets are written in name order.
    std::map<std::string, std::vector<engine::Image>> families;
    size_t missing = 0;
    for (const assetpack::Row& row : m.rows) {
        // Clear rows are left out on purpose: they are neither drawn nor counted as missing.
        if (row.kind != assetpack::Kind::Picture || row.shape == assetpack::Shape::Clear) continue;
        engine::ImagePtr img = engine::decodePng(pack / row.name);
        if (!img || img->empty()) {
            ++missing;
            continue;
        }
        families[family(row.name)].push_back(*img);
    }
    // The error code keeps this from throwing; if the directory cannot be made, the writes below
    // fail and are counted there.
    std::error_code ec;
    fs::create_directories(out, ec);
    int failed = 0;
    for (const auto& [name, shots] : families) {
        const engine::Image sheet = tools::contactSheet(shots, 160, 8);
        const fs::path file = out / (name + ".png");
        if (sheet.empty() || !engine::encodePng(sheet, file)) {
            std::fprintf(stderr, "pack_sheets: cannot write %s\n", file.c_str());
            ++failed;
            continue;
        }
        std::printf("pack_sheets: %s: %zu pictures\n", file.c_str(), shots.size());
    }
    if (missing) std::fprintf(stderr, "pack_sheets: %zu pictures missing or unreadable in %s\n", missing, pack.c_str());
    // One bad picture or sheet does not stop the others, but it still turns the exit code to 1.
    return failed || missing ? 1 : 0;
}
