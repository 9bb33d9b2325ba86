// Where the program looks for its pack and scripts: beside itself in a build tree, in the
// prefix's share/nursery when installed (bin/ or Debian's games/), else the compiled-in places.
#include "platform/host/install_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <vector>
#include <string>

#include "platform/host/options.h"
#include "tests/support/temp_dir.h"

namespace host {
namespace {

namespace fs = std::filesystem;

struct Layout {
    const char* name;
    std::vector<const char*> dirs;  // made under the temp root
    const char* exe;                          // the program's path under the root
    const char* assets;                       // expected, under the root ("" = the compiled-in default)
    const char* scripts;                      // expected, under the root ("" = the source tree)
    const char* where;
};

void PrintTo(const Layout& l, std::ostream* out) { *out << l.name; }

class InstallPathsTest : public ::testing::TestWithParam<Layout> {};

TEST_P(InstallPathsTest, FindsThePackFromTheProgramsOwnPlace) {
    const Layout& l = GetParam();
    headless::TempDir tmp;
    const fs::path root = tmp.path();
    for (const char* d : l.dirs) fs::create_directories(root / d);
    const InstallPaths p = findInstallPaths(root / l.exe, "/built/asset_pack", "/source");
    EXPECT_EQ(p.assets, *l.assets ? root / l.assets : fs::path("/built/asset_pack"));
    EXPECT_EQ(p.scripts, *l.scripts ? root / l.scripts : fs::path("/source"));
    EXPECT_EQ(p.where, l.where);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, InstallPathsTest,
    ::testing::Values(
        Layout{"BuildTree", {"build/release/asset_pack"}, "build/release/nursery", "build/release/asset_pack", "", "build tree"},
        Layout{"Prefix", {"p/bin", "p/share/nursery"}, "p/bin/nursery", "p/share/nursery", "p/share/nursery/autoplay", "installed"},
        Layout{"DebianGames", {"usr/games", "usr/share/nursery"}, "usr/games/nursery", "usr/share/nursery",
               "usr/share/nursery/autoplay", "installed"},
        // A bin/ without the shared folder (a program copied somewhere alone) falls back.
        Layout{"BinWithoutShare", {"p/bin"}, "p/bin/nursery", "", "", "compiled-in default"},
        Layout{"Elsewhere", {"x"}, "x/nursery", "", "", "compiled-in default"}),
    [](const ::testing::TestParamInfo<Layout>& i) { return i.param.name; });

TEST(InstallPaths, TheRunningProgramIsFoundThroughProc) {
    const fs::path self = selfExecutable("ignored");
    EXPECT_TRUE(self.is_absolute());
    EXPECT_TRUE(fs::exists(self));
}

// The manual page is made from the option table: whatever --help lists, it lists too.
TEST(ManualPage, ListsEveryOptionOfTheHelp) {
    const std::string help = usage(), man = manPage();
    EXPECT_EQ(man.rfind(".TH NURSERY 6", 0), 0u);
    size_t at = 0, options = 0;
    while ((at = help.find("\n  --", at)) != std::string::npos) {
        at += 5;
        const std::string name = help.substr(at, help.find_first_of(" \n=", at) - at);
        std::string escaped;
        for (char c : name) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(man.find(".B \\-\\-" + escaped), std::string::npos) << "--" << name;
        ++options;
    }
    EXPECT_GT(options, 10u);
    EXPECT_NE(man.find(".SH EXIT STATUS"), std::string::npos);
}

}  // namespace
}  // namespace host
