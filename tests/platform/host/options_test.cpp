// The command line and the config file: every option's value and error, and the precedence of
// defaults < config file < command line.
#include "platform/host/options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace host {
namespace {

// Feeds made-up command lines and config files to parseOptions and checks the options or the error
// text that come back. The helper puts a program name first, as in a real argv, and passes on the
// callers' pointers without copying, so those strings must live until it returns. The casts only
// fit the char* parameter type. An empty error means success, so tests assert that before they
// read the options. --no-config keeps settings found under XDG_CONFIG_HOME out of a result.
ParseResult parse(std::initializer_list<const char*> args) {
    std::vector<char*> argv{const_cast<char*>("nursery")};
    for (const char* a : args) argv.push_back(const_cast<char*>(a));
    return parseOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(Options, HeadlessRunWithEveryValue) {
    // Values are given both as a separate argument and after an equals sign, as in
    // --trace=t.jsonl. One --frame value fills two fields: 1080x1920 becomes frameW 1080 and
    // frameH 1920.
    ParseResult r = parse({"--no-config", "--headless", "--script", "s.script", "--trace=t.jsonl", "--seed", "42",
                           "--frame", "1080x1920", "--banner-height", "100", "--assets", "/a", "--data-dir", "/d",
                           "--start", "3", "--screenshots", "out", "--screenshot-every", "0.5"});
    ASSERT_EQ(r.error, "");
    const Options& o = r.options;
    EXPECT_EQ(o.mode, Mode::Headless);
    EXPECT_EQ(o.script, "s.script");
    EXPECT_EQ(o.trace, "t.jsonl");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.frameW, 1080);
    EXPECT_EQ(o.frameH, 1920);
    EXPECT_EQ(o.bannerHeight, 100);
    EXPECT_EQ(o.assets, "/a");
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_EQ(o.start, 3);
    EXPECT_EQ(o.screenshots, "out");
    EXPECT_DOUBLE_EQ(o.screenshotEvery, 0.5);
}

TEST(Options, DefaultsAndPairedFlags) {
    ParseResult d = parse({"--no-config"});
    ASSERT_EQ(d.error, "");
    EXPECT_EQ(d.options.mode, Mode::Window);
    EXPECT_EQ(d.options.seed, 1u);
    // The default is negative, not 0, so code that reads this field must expect -1 when no height
    // was given.
    EXPECT_EQ(d.options.bannerHeight, -1);
    ParseResult r = parse({"--no-config", "--fullscreen", "--windowed", "--mute", "--kiosk"});
    ASSERT_EQ(r.error, "");
    EXPECT_FALSE(r.options.fullscreen);  // the later of a pair wins
    EXPECT_TRUE(r.options.mute);
    EXPECT_TRUE(r.options.kiosk);
    EXPECT_EQ(parse({"--no-config", "--help"}).options.mode, Mode::Help);
    EXPECT_EQ(parse({"-h"}).options.mode, Mode::Help);
    EXPECT_EQ(parse({"--no-config", "--version"}).options.mode, Mode::Version);
    EXPECT_NE(versionText().find("nursery "), std::string::npos);
}

TEST(Options, BadArgumentsSayWhatIsWrong) {
    struct Case {
        std::vector<const char*> args;
        const char* expected;
    };
    // Each row lists arguments and a fragment the error must contain. Several values sit right at
    // a limit: 4294967296 is one more than a 32-bit unsigned seed can hold, 8 is one past the last
    // start number, and a banner of 1024 equals the default frame height, which is already too
    // high. Other rows test options that need, or exclude, another one.
    const std::vector<Case> cases = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--headless"}, "--headless needs --script"},
        {{"--script", "a"}, "--script needs --headless"},
        {{"--headless", "--script", "s", "--record", "r"}, "--record needs the window"},
        {{"--record"}, "--record needs a value"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-1"}, "--seed must be"},
        {{"--seed", "4294967296"}, "--seed must be"},
        {{"--frame", "100"}, "--frame must be"},
        {{"--frame", "0x100"}, "--frame must be"},
        {{"--frame", "100x"}, "--frame must be"},
        {{"--banner-height", "-3"}, "--banner-height must be"},
        {{"--start", "8"}, "--start must be a whole number from 1 to 7"},
        {{"--start", "two"}, "--start must be"},
        {{"--headless", "--script", "s", "--screenshot-every", "1"}, "--screenshot-every needs --screenshots"},
        {{"--screenshot-every", "0", "--screenshots", "d"}, "positive"},
        {{"--mute=maybe"}, "--mute takes true or false, not 'maybe'"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--no-seed"}, "unknown option --no-seed"},
        {{"--no-headless"}, "unknown option --no-headless"},
        {{"--banner-height", "1024"}, "must be lower than the frame (1024 px high)"},
        {{"--frame", "600x800", "--banner-height", "900"}, "must be lower than the frame (800 px high)"},
        {{"--scene", "Bath_View"}, "--scene needs --monkey"},
        {{"--monkey", "0"}, "--monkey needs a positive"},
        {{"--max-frame-ms", "200"}, "--max-frame-ms needs --monkey"},
        {{"--monkey", "10", "--max-frame-ms", "0"}, "positive number of milliseconds"},
    };
    for (const Case& c : cases) {
        // The argument list is built here because the rows hold vectors, while parse takes an
        // initializer list.
        std::vector<char*> argv{const_cast<char*>("nursery"), const_cast<char*>("--no-config")};
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        ParseResult r = parseOptions(static_cast<int>(argv.size()), argv.data());
        // Searching an empty error finds nothing, so a row whose arguments are accepted fails here
        // too.
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.args.front() << " -> '" << r.error << "'";
    }
}

TEST(Options, HelpListsEveryOption) {
    // Each name is looked up with a space after it, so a longer option that merely starts the same
    // way does not count. The list is kept by hand: an option missing from it goes unchecked here.
    const std::string u = usage();
    for (const char* name : {"--headless", "--autoplay", "--script", "--trace", "--seed", "--frame", "--banner-height",
                             "--assets", "--data-dir", "--start", "--screenshots", "--screenshot-every", "--fullscreen",
                             "--windowed", "--mute", "--sound", "--kiosk", "--monkey", "--max-frame-ms", "--scene", "--config",
                             "--no-config", "--record", "--decode-ahead", "--help", "--version"})
        EXPECT_NE(u.find(std::string(name) + " "), std::string::npos) << name;
}

class ConfigFile : public ::testing::Test {
protected:
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // the parser opens the file. Opening it also drops the old content, which lets one test write
    // several files in turn.
    void write(const std::string& text) {
        std::ofstream(file()) << text;
    }
    std::string file() const { return (dir_.path() / "nursery.conf").string(); }
    headless::TempDir dir_;
};

// Every on/off setting of the file can be undone from the command line: --no-NAME or --NAME=false.
TEST_F(ConfigFile, OnOffSettingsAreUndoneFromTheCommandLine) {
    // The file says on as true, yes and 1, and the second command line says off as false, no and
    // 0, so all these spellings are covered in both places.
    write("kiosk=true\nmute=true\nfullscreen=true\nall-keys=yes\nstand-in-ads=1\nverbose=true\n");
    const std::string f = file();
    ParseResult on = parse({"--config", f.c_str()});
    ASSERT_EQ(on.error, "");
    EXPECT_TRUE(on.options.kiosk && on.options.mute && on.options.fullscreen && on.options.allKeys &&
                on.options.standInAds && on.options.verbose);
    ParseResult off = parse({"--config", f.c_str(), "--no-kiosk", "--mute=false", "--no-fullscreen", "--all-keys=no",
                             "--no-stand-in-ads", "--verbose=0"});
    ASSERT_EQ(off.error, "");
    EXPECT_FALSE(off.options.kiosk || off.options.mute || off.options.fullscreen || off.options.allKeys ||
                 off.options.standInAds || off.options.verbose);
    // The opposite names still say the same: --no-sound mutes, --windowed=false fills the screen.
    ParseResult opposite = parse({"--no-config", "--no-sound", "--windowed=false"});
    ASSERT_EQ(opposite.error, "");
    EXPECT_TRUE(opposite.options.mute);
    EXPECT_TRUE(opposite.options.fullscreen);
}

TEST_F(ConfigFile, CommandLineWinsOverTheFileWhichWinsOverDefaults) {
    // The text also covers a comment line, spaces around the equals sign and an empty last line,
    // none of which may cause an error.
    write("# parent's settings\nseed = 7\nframe=1536x2048\nmute=true\nfullscreen=yes\n\n");
    const std::string f = file();
    // --windowed has to undo fullscreen=yes although the names differ, because both set the same
    // field.
    ParseResult r = parse({"--config", f.c_str(), "--seed", "9", "--windowed"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.seed, 9u);          // command line
    EXPECT_EQ(r.options.frameW, 1536);      // file
    EXPECT_TRUE(r.options.mute);            // file
    EXPECT_FALSE(r.options.fullscreen);     // command line
    EXPECT_EQ(r.options.configFile, f);
    EXPECT_EQ(r.options.bannerHeight, -1);  // default
}

// A parent who wants every session kept writes record=PATH once; it never stops a headless run,
// and only what the command line said outranks a replayed recording's own settings.
TEST_F(ConfigFile, RecordFromTheFileAndWhatTheCommandLineGave) {
    write("record=/tmp/last-session.script\nseed=4\n");
    const std::string f = file();
    ParseResult window = parse({"--config", f.c_str()});
    ASSERT_EQ(window.error, "");
    EXPECT_EQ(window.options.record, "/tmp/last-session.script");
    // On the command line --record together with --headless is an error, but the same setting from
    // the file must not be.
    ParseResult replay = parse({"--config", f.c_str(), "--headless", "--script", "s", "--frame", "600x800"});
    ASSERT_EQ(replay.error, "");
    // The names come without dashes and in the order they were typed. The file's record and seed
    // are absent, and so is --config itself.
    EXPECT_EQ(replay.options.given, (std::vector<std::string>{"headless", "script", "frame"}));
}

TEST_F(ConfigFile, FoundUnderXdgConfigHomeAndSkippedWithNoConfig) {
    std::filesystem::create_directories(dir_.path() / "nursery");
    std::ofstream(dir_.path() / "nursery" / "nursery.conf") << "seed=5\nsound=false\n";
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // The old value is copied because setenv may invalidate the pointer from getenv. After that,
    // old only tells whether the variable was set, so an unset one is removed again and not left
    // empty.
    const std::string keep = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", dir_.str().c_str(), 1);
    // Both parses run before the variable is restored, and the checks come after, so a failing
    // assertion cannot leave the changed environment to later tests.
    ParseResult r = parse({});
    ParseResult skipped = parse({"--no-config"});
    if (old) ::setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.seed, 5u);
    EXPECT_TRUE(r.options.mute);  // sound=false
    // The same file was in reach for this parse, so seed 1 shows that --no-config ignored it.
    EXPECT_EQ(skipped.options.seed, 1u);
}

TEST_F(ConfigFile, BadLinesAreErrorsWithFileAndLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"seed=3\nnonsense\n", ":2: expected key=value"},
        {"script=x\n", ":1: 'script' is not a setting"},
        {"colour=red\n", ":1: 'colour' is not a setting"},
        {"mute=maybe\n", ":1: mute takes true or false"},
        {"\n\nseed=lots\n", ":3: --seed must be"},
    };
    for (const Case& c : cases) {
        write(c.text);
        const std::string f = file();
        ParseResult r = parse({"--config", f.c_str()});
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.text << " -> " << r.error;
    }
    // A file named with --config must be readable; it is not silently passed over in favour of the
    // defaults.
    ParseResult missing = parse({"--config", "/nonexistent/nursery.conf"});
    EXPECT_NE(missing.error.find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace host
