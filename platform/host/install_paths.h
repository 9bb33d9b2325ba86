// Where the running program finds its asset pack and its autoplay scripts, whether it runs from a
// build tree (build/<preset>/nursery beside build/<preset>/asset_pack) or from an installed prefix
// (P/bin/nursery with P/share/nursery/). Looked up from the executable's own location, never from
// the working folder, so the game starts the same from any folder.
#pragma once

#include <filesystem>
#include <string>

namespace host {

struct InstallPaths {
    std::filesystem::path assets;    // the asset root to use when --assets is not given
    std::filesystem::path scripts;   // the tree the autoplay looks in (game/activities/*/autoplay.script, ...)
    std::string where;               // "build tree", "installed", or "compiled-in default"
};

// `exe` is the program's own path (see selfExecutable). Order: the pack beside the executable (a
// build tree), then PREFIX/share/nursery for an executable in PREFIX/bin (or PREFIX/games, where
// Debian puts games), then the compiled-in
// fallbacks. The autoplay scripts follow the same order (the source tree for a build tree).
InstallPaths findInstallPaths(const std::filesystem::path& exe, const std::filesystem::path& builtAssets,
                              const std::filesystem::path& sourceTree);

// The running executable's path (/proc/self/exe), or argv0 when that cannot be read.
std::filesystem::path selfExecutable(const char* argv0);

}  // namespace host
