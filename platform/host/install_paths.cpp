// Install-relative lookup of the asset pack and the autoplay scripts (see install_paths.h).
#include "platform/host/install_paths.h"

#include <system_error>

namespace fs = std::filesystem;

namespace host {

namespace {

bool isDir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

}  // namespace

InstallPaths findInstallPaths(const fs::path& exe, const fs::path& builtAssets, const fs::path& sourceTree) {
    InstallPaths out;
    const fs::path dir = exe.parent_path();
    if (!dir.empty() && isDir(dir / "asset_pack")) {
        // A build tree: the pack sits beside the program, the scripts in the source tree.
        out.assets = dir / "asset_pack";
        out.scripts = sourceTree;
        out.where = "build tree";
        return out;
    }
    if (!dir.empty() && (dir.filename() == "bin" || dir.filename() == "games")) {
        const fs::path share = dir.parent_path() / "share" / "nursery";
        if (isDir(share)) {
            out.assets = share;
            out.scripts = share / "autoplay";
            out.where = "installed";
            return out;
        }
    }
    out.assets = builtAssets;
    out.scripts = sourceTree;
    out.where = "compiled-in default";
    return out;
}

fs::path selfExecutable(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self;
    if (argv0 && *argv0) {
        fs::path p = fs::absolute(argv0, ec);
        if (!ec) return p;
    }
    return {};
}

}  // namespace host
