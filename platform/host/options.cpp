// The nursery command line and config file: one table of options serves both, so a setting means
// the same in nursery.conf as on the command line. Defaults < config file < command line.
#include "platform/host/options.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string_view>

#include "engine/storage/file_store.h"

#ifndef NURSERY_VERSION
// Turns the command line and the config file into one Options value, and prints the help text and
// the manual page from the same table. parseOptions first reads the arguments into a list, then
// lets the config file fill in the options, then applies the list on top, so the command line has
// the last word; checks across several options come after that. Errors travel as text, an empty
// string meaning success, and the first one ends the parse. A new row in the table is enough for
// an option to be parsed, shown by --help and listed in the manual.
#define NURSERY_VERSION "0"
#endif

namespace host {
namespace {

using Setter = std::function<std::string(Options&, const std::string&)>;  // "" or an error

// An option works in one of two ways. With `field` set it is an on/off setting, and `set` stays
// empty; calling an empty std::function throws, so code has to test `field` first. Otherwise `set`
// must hold a setter, which stores the value or returns an error.
struct OptionDef {
    const char* name;      // without the leading dashes
    const char* arg;       // nullptr: a flag
    bool inConfig;         // may appear in nursery.conf
    const char* help;
    Setter set;            // options with a value, and the mode flags
    // A setting that is on or off: --NAME sets `field` to `on`, --no-NAME to !on, and --NAME=BOOL
    // (or NAME=BOOL in the config file) either, so that the command line can undo the file.
    bool Options::*field = nullptr;
    // False for a name that states the opposite of its field: `windowed` points at `fullscreen`
    // with `on` false, so --windowed stores false and --no-windowed stores true.
    bool on = true;
};

// true/false, yes/no, 1/0.
bool parseBool(const std::string& v, bool& out) {
    // The words are matched exactly, so "True" or an empty value is refused, and `out` then keeps
    // what it held.
    if (v == "true" || v == "yes" || v == "1") out = true;
    else if (v == "false" || v == "no" || v == "0") out = false;
    else return false;
    return true;
}

// Takes the text only if the number uses it up: "12a" stops at the 'a' and fails. from_chars skips
// no blanks, accepts no '+', reports overflow, and refuses a minus sign when T is unsigned, so the
// callers need no range check for the type itself.
template <class T>
bool parseInt(const std::string& s, T& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}


// Builds a setter for a whole number within lo..hi, both ends included: with 1 and 7, "7" is
// stored and "8" gives the error. The setter keeps the pointer `what`, not a copy of the text, so
// pass a string literal.
Setter intRange(int Options::*field, int lo, int hi, const char* what) {
    return [=](Options& o, const std::string& v) -> std::string {
        int n = 0;
        if (!parseInt(v, n) || n < lo || n > hi)
            return std::string(what) + " must be a whole number from " + std::to_string(lo) + " to " +
                   std::to_string(hi) + ", not '" + v + "'";
        o.*field = n;
        return {};
    };
}

// Builds a setter for a text option. Empty text is refused because an empty string in Options
// means that the option was not set, which the checks at the end of parseOptions rely on.
Setter text(std::string Options::*field, const char* what) {
    return [=](Options& o, const std::string& v) -> std::string {
        if (v.empty()) return std::string(what) + " must not be empty";
        o.*field = v;
        return {};
    };
}

// Builds a setter for a mode flag, which ignores its text. Each mode option overwrites the one
// before it, so the last on the command line decides.
Setter mode(Mode m) {
    return [=](Options& o, const std::string&) -> std::string {
        o.mode = m;
        return {};
    };
}

// Built on the first call and constant from then on, so pointers to its rows stay valid for the
// rest of the run; find() and Arg depend on that. The order of the rows is the order in the help
// text and the manual page.
const std::vector<OptionDef>& optionTable() {
    static const std::vector<OptionDef> table = {
        {"headless", nullptr, false, "run without a window: play --script and write --trace", mode(Mode::Headless)},
        {"autoplay", nullptr, false, "play the title, the chooser and every activity headless, with screenshots",
         mode(Mode::Autoplay)},
        {"monkey", "N", false, "play N seeded random touches, keys and switches headless, checking the game survives",
         [](Options& o, const std::string& v) -> std::string {
             // Unsigned, so "-5" fails in parseInt; zero is refused separately. The option sets
             // the mode as well as the count, so there is no monkey run without a number of
             // events.
             uint64_t n = 0;
             if (!parseInt(v, n) || n == 0) return "--monkey needs a positive number of events, not '" + v + "'";
             o.mode = Mode::Monkey;
             o.monkeyEvents = n;
             return {};
         }},
        {"max-frame-ms", "MS", false,
         "monkey: a frame slower than MS milliseconds fails the run as not responding (default 50)",
         [](Options& o, const std::string& v) -> std::string {
             // Zero is refused because in Options it stands for the monkey's own limit, and
             // parseOptions takes a value above zero as the sign that the option was given.
             double ms = 0;
             if (!parseNumber(v, ms) || !(ms > 0))
                 return "--max-frame-ms must be a positive number of milliseconds, not '" + v + "'";
             o.monkeyMaxFrameMs = ms;
             return {};
         }},
        {"scene", "NAME", false, "monkey: keep the run on one scene class (e.g. Bath_View)",
         text(&Options::monkeyScene, "--scene")},
        {"script", "FILE", false, "the script to play (headless); '-' reads standard input",
         text(&Options::script, "--script")},
        {"trace", "FILE", false, "write the trace (JSON Lines) to FILE", text(&Options::trace, "--trace")},
        {"screenshots", "DIR", true, "directory for screenshots (and the autoplay's stages)",
         text(&Options::screenshots, "--screenshots")},
        {"screenshot-every", "S", false, "headless: a screenshot every S seconds of game time",
         [](Options& o, const std::string& v) -> std::string {
             // Must be above zero, since zero in Options means that no timed screenshots were
             // asked for.
             double s = 0;
             if (!parseNumber(v, s) || s <= 0) return "--screenshot-every must be a positive number of seconds, not '" + v + "'";
             o.screenshotEvery = s;
             return {};
         }},
        {"seed", "N", true, "seed of the game's random generator (default 1)",
         [](Options& o, const std::string& v) -> std::string {
             // The 32-bit type sets the range: 4294967295 is accepted, while 4294967296 overflows
             // and -1 is refused by parseInt.
             uint32_t n = 0;
             if (!parseInt(v, n)) return "--seed must be a whole number from 0 to 4294967295, not '" + v + "'";
             o.seed = n;
             return {};
         }},
        {"frame", "WxH", true, "frame size in pixels the game sees (default 768x1024)",
         [](Options& o, const std::string& v) -> std::string {
             // Splits at the first 'x': "1536x2048" gives 1536 and 2048, while "768x" fails on its
             // empty height. The missing 'x' must be tested before the substr calls, because npos
             // + 1 wraps to 0.
             const auto x = v.find('x');
             int w = 0, h = 0;
             if (x == std::string::npos || !parseInt(v.substr(0, x), w) || !parseInt(v.substr(x + 1), h) || w < 1 ||
                 h < 1 || w > 16384 || h > 16384)
                 return "--frame must be WIDTHxHEIGHT in pixels (1 to 16384 each), not '" + v + "'";
             // Stored only once both numbers have passed, so a bad value never leaves a new width
             // with an old height.
             o.frameW = w;
             o.frameH = h;
             return {};
         }},
        {"banner-height", "PX", true, "height in pixels of the simulated top banner (headless default 0)",
         intRange(&Options::bannerHeight, 0, 16384, "--banner-height")},
        {"assets", "DIR", true, "asset root (default: the built placeholder pack)", text(&Options::assets, "--assets")},
        {"data-dir", "DIR", true, "directory of the saved settings (headless default: kept in memory)",
         text(&Options::dataDir, "--data-dir")},
        {"start", "N", false, "open activity N (1 to 7) straight after launch", intRange(&Options::start, 1, 7, "--start")},
        {"fullscreen", nullptr, true, "window: fill the screen", {}, &Options::fullscreen, true},
        {"windowed", nullptr, true, "window: a normal window (default)", {}, &Options::fullscreen, false},
        {"mute", nullptr, true, "window: start with music and effects at volume 0", {}, &Options::mute, true},
        {"sound", nullptr, true, "window: start with sound (default)", {}, &Options::mute, false},
        {"kiosk", nullptr, true, "window: fullscreen, keyboard held; only Escape held 2 s is the back key",
         {}, &Options::kiosk, true},
        {"all-keys", nullptr, true, "window: every key of the keyboard reaches the game (default: only the back key)",
         {}, &Options::allKeys, true},
        {"stand-in-ads", nullptr, true, "window: draw labelled stand-ins for the ads (default: no ad service)",
         {}, &Options::standInAds, true},
        {"verbose", nullptr, true, "window: print the game's debug log lines on stderr too", {}, &Options::verbose, true},
        {"record", "FILE", true, "window: write the session to FILE as a script that --headless --script replays",
         text(&Options::record, "--record")},
        {"decode-ahead", nullptr, true,
         "decode a screen's pictures on worker threads before it opens (default; --no-decode-ahead decodes "
         "each where it is first shown)",
         {}, &Options::decodeAhead, true},
        {"full-redraw", nullptr, false, "window: composite and present every frame whole (to compare with)", {},
         &Options::fullRedraw, true},
        {"config", "FILE", false, "read settings from FILE instead of $XDG_CONFIG_HOME/nursery/nursery.conf",
         text(&Options::configFile, "--config")},
        {"no-config", nullptr, false, "read no config file", {}, &Options::noConfig, true},
        {"help", nullptr, false, "show this help", mode(Mode::Help)},
        {"version", nullptr, false, "show the version", mode(Mode::Version)},
    };
    return table;
}

// Exact names only, with no shortened forms; nullptr when there is no such option. The result
// points into the static table and needs no freeing.
const OptionDef* find(std::string_view name) {
    for (const OptionDef& s : optionTable())
        if (name == s.name) return &s;
    return nullptr;
}

// A relative or empty XDG_CONFIG_HOME is passed over in favour of the home directory, so the file
// does not depend on the working folder. Returns an empty path when neither is known, and callers
// have to handle that.
std::filesystem::path defaultConfigFile() {
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && x[0] == '/') return std::filesystem::path(x) / "nursery" / "nursery.conf";
    if (const auto home = engine::FileStore::homeDirectory(); !home.empty()) return home / ".config" / "nursery" / "nursery.conf";
    return {};
}

// Strips blanks at both ends, and the '\r' that getline leaves on lines ending in CRLF. A line of
// blanks alone becomes empty, which readConfig skips.
std::string trim(std::string s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// key=value lines, '#' comments. A flag takes true/false (or yes/no, 1/0).
std::string readConfig(const std::filesystem::path& file, Options& o) {
    // Tested first because on Linux a directory can be opened as a stream and then yields no
    // lines, which would pass for an empty config file.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) return "the config file " + file.string() + " is a directory";
    std::ifstream in(file);
    if (!in) return "cannot read the config file " + file.string();
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        // Put before each error about a line, as in "nursery.conf:3: ".
        const std::string where = file.string() + ":" + std::to_string(n) + ": ";
        line = trim(line);
        // A '#' counts as a comment only at the start of the trimmed line, so a value such as a
        // folder name may contain one.
        if (line.empty() || line[0] == '#') continue;
        // The first '=' divides the line and later ones belong to the value: "assets = a=b" gives
        // the key "assets" and the value "a=b".
        const auto eq = line.find('=');
        if (eq == std::string::npos) return where + "expected key=value, got '" + line + "'";
        const std::string key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
        const OptionDef* s = find(key);
        // An option that exists but is barred from the file gets the same error as an unknown one.
        // This keeps the modes, --script and --config itself out of the file.
        if (!s || !s->inConfig) return where + "'" + key + "' is not a setting of the config file";
        if (s->field) {
            bool v = false;
            if (!parseBool(value, v)) return where + key + " takes true or false, not '" + value + "'";
            // The value says whether the named setting holds, not what the field becomes: for
            // "windowed=false", `on` is false and so is v, so `fullscreen` becomes true.
            o.*(s->field) = v ? s->on : !s->on;
            continue;
        }
        // Lines before a bad one have already changed `o` by now, so after an error the options
        // are half filled and not fit for use.
        if (std::string e = s->set(o, value); !e.empty()) return where + e;
    }
    return {};
}

// One understood argument, waiting to be applied. On/off settings use `flag` and the other options
// use `value`; `def` points into the option table.
struct Arg {
    const OptionDef* def;
    std::string value;
    bool flag = true;  // for on/off settings: on, or off (--no-NAME, --NAME=false)
};

// Serves both the probe and the real options, so --config and --no-config go through the same
// setters as the rest. `field` decides first, because `set` is empty for on/off settings.
std::string apply(const Arg& a, Options& o) {
    if (a.def->field) {
        o.*(a.def->field) = a.flag ? a.def->on : !a.def->on;
        return {};
    }
    return a.def->set(o, a.value);
}

}  // namespace

// The end pointer must reach the end of the text, so "5s" fails, and so does an empty string,
// which is caught before strtod. errno is cleared first because strtod sets it on a range error
// but never resets it. `out` is written even when the result is false, so callers must not use it
// then.
bool parseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(out);
}

// When `error` is set, `options` may be partly filled and must not be used. Arguments are applied
// in the order given, so a repeated option takes its last value.
ParseResult parseOptions(int argc, char** argv) {
    ParseResult r;
    // First pass: understand the whole command line, so that a bad argument is reported before
    // any file is read and --config / --no-config are known before the config applies.
    std::vector<Arg> args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // The length test also refuses a bare "--", which has no name after the dashes.
        if (a.size() < 3 || a.compare(0, 2, "--") != 0) {
            if (a == "-h") {
                args.push_back({find("help"), {}});
                continue;
            }
            r.error = "unexpected argument '" + a + "' (options start with --; see --help)";
            return r;
        }
        std::string name = a.substr(2), value;
        bool inlineValue = false;
        // Splits at the first '=', so a value may contain more of them. `inlineValue` tells
        // "--trace=" with an empty value from "--trace", whose value is the next argument.
        if (auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        const OptionDef* s = find(name);
        bool flag = true;
        // Tried only after the full name was not found, because --no-config is an option in its
        // own right and must not be read as the opposite of --config.
        if (!s && name.rfind("no-", 0) == 0) {
            // --no-NAME turns an on/off setting off, whatever the config file said.
            if (const OptionDef* base = find(name.substr(3)); base && base->field && base->inConfig && !inlineValue) {
                // The argument now stands for the base option turned off: --no-kiosk becomes
                // `kiosk` with flag false.
                s = base;
                flag = false;
            }
        }
        if (!s) {
            r.error = "unknown option --" + name + " (see --help)";
            return r;
        }
        if (s->arg && !inlineValue) {
            if (i + 1 >= argc) {
                r.error = "--" + name + " needs a value: --" + name + " " + s->arg;
                return r;
            }
            // The next argument is taken as it is, even when it starts with a dash; this is what
            // lets "--script -" name standard input.
            value = argv[++i];
        } else if (!s->arg && inlineValue) {
            // Only on/off settings that the config file may hold take =BOOL, since its use is to
            // undo the file. --headless=true and --no-config=true are errors.
            if (!s->field || !s->inConfig) {
                r.error = "--" + name + " takes no value";
                return r;
            }
            // Writes straight into `flag`, so --kiosk=no and --no-kiosk end up as the same Arg.
            if (!parseBool(value, flag)) {
                r.error = "--" + name + " takes true or false, not '" + value + "'";
                return r;
            }
        }
        args.push_back({s, value, flag});
    }

    // A throwaway copy that learns which config file to read, if any. Applying the arguments to
    // the real options here would let the file overwrite them.
    Options probe;
    for (const Arg& a : args)
        if (a.def->name == std::string_view("config") || a.def->name == std::string_view("no-config")) {
            if (std::string e = apply(a, probe); !e.empty()) {
                r.error = e;
                return r;
            }
        }

    Options& o = r.options;
    if (!probe.noConfig) {
        // With several --config options the last one counts, as the probe has applied them in
        // order.
        std::filesystem::path file = probe.configFile.empty() ? defaultConfigFile() : std::filesystem::path(probe.configFile);
        std::error_code ec;
        const bool explicitFile = !probe.configFile.empty();
        // The default file may be missing without complaint. A file named with --config goes to
        // readConfig even when it does not exist, so that the user hears about it.
        if (!file.empty() && (explicitFile || std::filesystem::exists(file, ec))) {
            if (std::string e = readConfig(file, o); !e.empty()) {
                r.error = e;
                return r;
            }
            // Set only after a file was read, so an empty name means that the defaults and the
            // command line are all there is.
            o.configFile = file.string();
        }
    }
    o.noConfig = probe.noConfig;

    for (const Arg& a : args) {
        // Applying it again would put a name in configFile even when --no-config kept the file
        // from being read.
        if (a.def->name == std::string_view("config")) continue;  // already applied
        if (std::string e = apply(a, o); !e.empty()) {
            r.error = e;
            return r;
        }
        // The name from the table, not the one typed: --no-kiosk is listed as "kiosk".
        o.given.emplace_back(a.def->name);
    }
    // Help and version skip the checks below, so a combination that could not run still gets its
    // text.
    if (o.mode == Mode::Help || o.mode == Mode::Version) return r;
    // Checked after every source has been applied, since either number may come from the file and
    // the other from the command line, in any order. With the default height of 1024, a banner of
    // 1023 passes and one of 1024 fails; the default banner of -1 always passes.
    if (o.bannerHeight >= o.frameH) {
        // A banner over the whole frame leaves nothing of the game to see or touch.
        r.error = "--banner-height " + std::to_string(o.bannerHeight) + " must be lower than the frame (" +
                  std::to_string(o.frameH) + " px high)";
        return r;
    }

    // Reports the first bad combination only. --record is refused outside the window only when it
    // was typed: a `record` line in the config file applies to every run, and must not stop a
    // headless one.
    if (o.mode == Mode::Headless && o.script.empty()) r.error = "--headless needs --script FILE (or --script - for standard input)";
    else if (o.mode != Mode::Headless && !o.script.empty()) r.error = "--script needs --headless";
    else if (o.mode != Mode::Monkey && !o.monkeyScene.empty()) r.error = "--scene needs --monkey N";
    else if (o.mode != Mode::Monkey && o.monkeyMaxFrameMs > 0) r.error = "--max-frame-ms needs --monkey N";
    else if (o.mode != Mode::Window && !o.record.empty() && std::find(o.given.begin(), o.given.end(), "record") != o.given.end())
        r.error = "--record needs the window (it records what a child plays there)";
    else if (o.screenshotEvery > 0 && o.screenshots.empty()) r.error = "--screenshot-every needs --screenshots DIR";
    return r;
}

namespace {

// One row of the exit code list. usage() and manPage() print it, so a new code has to be added
// there to be documented.
struct ExitCode {
    int code;
    const char* meaning;
};
// The program's exit codes, for --help and the manual page alike.
constexpr ExitCode kExitCodes[] = {
    {0, "done"},
    {1, "the game crashed, a script line failed, or there is no display to open a window on"},
    {2, "bad arguments, or a file the game cannot use (asset folder, script, trace, config file, lock file)"},
    {3, "another game is already running (window)"},
};

}  // namespace

// Builds the text without printing it; the option lines follow the table's order.
std::string usage() {
    std::ostringstream out;
    out << "Usage: nursery [options]\n"
           "       nursery --headless --script FILE [--trace FILE] [options]\n"
           "       nursery --autoplay [--screenshots DIR] [options]\n"
           "       nursery --monkey N [--seed S] [--scene NAME | --start K] [options]\n\n"
           "A touch game for small children. Without --headless or --autoplay it opens a window.\n\n"
           "Options:\n";
    for (const OptionDef& s : optionTable()) {
        std::string left = std::string("  --") + s.name + (s.arg ? std::string(" ") + s.arg : "");
        // Pads the name column to 26 characters: "  --seed N" is 10 long and gets 16 spaces. A
        // longer one is not cut but followed by two spaces, so its help text starts further right.
        if (left.size() < 26) left.resize(26, ' ');
        else left += "  ";
        out << left << (s.inConfig ? "* " : "  ") << s.help << '\n';
    }
    // Shows the path that applies to this user, and falls back to the variable's name when no
    // folder is known.
    const std::filesystem::path conf = defaultConfigFile();
    out << "\n* also a setting of the config file, " << (conf.empty() ? std::string("$XDG_CONFIG_HOME/nursery/nursery.conf") : conf.string())
        << ":\n  one key=value a line, '#' starts a comment (e.g. kiosk=true, frame=1536x2048).\n"
           "  The command line wins; an on/off setting is undone by --no-NAME or --NAME=false.\n"
           "Reads: that config file, the asset folder, the script; writes: the settings under\n"
           "  $XDG_DATA_HOME/nursery/ (else ~/.local/share/nursery/), the trace and screenshots when asked.\n"
           "Exit codes:";
    // A blank before the first code and a comma before the others, so no comma is left at the end.
    const char* sep = " ";
    for (const ExitCode& e : kExitCodes) {
        out << sep << e.code << ' ' << e.meaning;
        sep = ", ";
    }
    out << ".\n";
    return out.str();
}

namespace {

// roff text: a backslash and a leading dot or quote would be read as requests; '-' is a hyphen
// unless escaped, and options must stay minus signs so that they can be searched and copied.
std::string roff(std::string_view in) {
    // Takes a single line of text, since only the very first character is guarded against being
    // read as a request.
    std::string out;
    for (char c : in) {
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    // \& prints nothing, but it keeps the dot or quote from standing first on the line.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

}  // namespace

// Names the config and data folders by their variables, where usage() shows the real path, so the
// page does not depend on who generates it. The fixed parts are already roff and must not go
// through roff(), which would escape their requests.
std::string manPage() {
    std::ostringstream out;
    out << ".TH NURSERY 6 \"\" \"nursery " << NURSERY_VERSION << "\" \"Games\"\n"
        << ".SH NAME\nnursery \\- a touch game for small children: look after a baby\n"
        << ".SH SYNOPSIS\n"
        << ".B nursery\n[\\fIoptions\\fR]\n.br\n"
        << ".B nursery \\-\\-headless \\-\\-script\n\\fIFILE\\fR [\\fB\\-\\-trace\\fR \\fIFILE\\fR] [\\fIoptions\\fR]\n.br\n"
        << ".B nursery \\-\\-autoplay\n[\\fB\\-\\-screenshots\\fR \\fIDIR\\fR] [\\fIoptions\\fR]\n.br\n"
        << ".B nursery \\-\\-monkey\n\\fIN\\fR [\\fB\\-\\-seed\\fR \\fIS\\fR] [\\fB\\-\\-scene\\fR \\fINAME\\fR] [\\fIoptions\\fR]\n"
        << ".SH DESCRIPTION\n"
        << "A child looks after a baby through seven activities: bath, meal, care, doctor, dress\\-up, "
           "room cleaning and toy repair. Each is one screen of big pictures; a pointing hand shows what to do.\n"
        << ".PP\nWithout \\fB\\-\\-headless\\fR, \\fB\\-\\-autoplay\\fR or \\fB\\-\\-monkey\\fR it opens a window: "
           "the mouse is the finger, Escape or Backspace is the phone's back key, and losing focus pauses the game.\n"
        << ".SH OPTIONS\n";
    for (const OptionDef& s : optionTable()) {
        // .TP takes the next line as the tag and the one after as its text, so the name with its
        // argument and the help must each stay on one line.
        out << ".TP\n.B \\-\\-" << roff(s.name);
        if (s.arg) out << " \\fI" << roff(s.arg) << "\\fR";
        out << "\n" << roff(s.help);
        if (s.inConfig) out << " (also \\fB" << roff(s.name) << "\\fR in the config file)";
        out << "\n";
    }
    out << ".SH FILES\n"
        << ".TP\n.I $XDG_CONFIG_HOME/nursery/nursery.conf\n"
           "Settings as key=value lines, one a line, '#' starting a comment; flags take true or false. "
           "The settings allowed there are marked above. The command line wins over the file; "
           "\\fB\\-\\-config\\fR picks another file, \\fB\\-\\-no\\-config\\fR reads none.\n"
        << ".TP\n.I $XDG_DATA_HOME/nursery/\nThe saved settings (sound on or off).\n"
        << ".TP\n.I /usr/share/nursery/\nThe pictures, sounds and fonts of the game, and its autoplay scripts "
           "(beside the program's prefix; \\fB\\-\\-assets\\fR names another folder).\n"
        << ".SH EXIT STATUS\n"
        ;
    for (const ExitCode& e : kExitCodes) out << ".TP\n.B " << e.code << "\n" << roff(e.meaning) << "\n";
    out
        << ".SH EXAMPLES\n"
        << ".TP\n.B nursery \\-\\-kiosk\nFull screen for a child: only Escape held for two seconds leaves.\n"
        << ".TP\n.B nursery \\-\\-autoplay \\-\\-screenshots out\nPlay every activity without a window and "
           "write a screenshot of every stage to out/.\n";
    return out.str();
}

std::string versionText() { return std::string("nursery ") + NURSERY_VERSION + "\n"; }

}  // namespace host
