// The recording's header and its writer.
#include "platform/host/recording.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <sstream>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "platform/host/options.h"

namespace host {
namespace {

// Writes a played session as a script that can be replayed, and reads the settings back from the
// top of such a script. formatRecordingHeader and parseRecordingHeader share their key names and
// must change together. A Recorder has to be opened first; reached() then moves its frame count
// on, and line() places a command at that count, with the time between commands written as wait
// lines. In a regular file the current wait line is rewritten as time passes, so it is there even
// if no command follows; elsewhere it is written when the next command or close() comes.
constexpr int kFormatVersion = 1;
// The growing wait line keeps one width, so that it can be written over in place.
constexpr size_t kWaitWidth = 47;

std::string number(double v) { return engine::jsonNumber(v); }

// The whole text must be the number. Signs pass for signed types, so callers check the range
// themselves.
template <class T>
bool whole(std::string_view s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// Splits at spaces, and runs of them give no empty words. The results are views into `s` and live
// no longer than its text.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') ++i;
        const size_t b = i;
        while (i < s.size() && s[i] != ' ') ++i;
        if (i > b) out.push_back(s.substr(b, i - b));
    }
    return out;
}

}  // namespace

// The magic text must come first, as parseRecordingHeader looks for it at the very start of the
// script.
std::string formatRecordingHeader(const RecordingHeader& h) {
    std::string s = std::string(kRecordingMagic) + " " + std::to_string(kFormatVersion) +
                    ": replay with nursery --headless --script THIS-FILE --trace T\n";
    // `frame` has to come before banner-height, because the parser checks the banner against the
    // frame height it has read so far.
    s += engine::format("# recorded: seed=%u frame=%dx%d start=%d mute=%d ads=%s", h.seed, h.frameW, h.frameH, h.start,
                        h.mute ? 1 : 0, h.ads ? "stand-in" : "none");
    if (h.ads)
        s += " banner-height=" + std::to_string(h.bannerHeight) + " banner-load=" + number(h.bannerLoadDelay) +
             " interstitial=" + number(h.interstitialTime) + " more-games=" + number(h.moreAppsTime);
    s += "\n";
    // One line for each stored pair. A key must not contain '=', where the parser splits, and
    // neither part may contain a line break.
    for (const auto& [k, v] : h.store) s += "# store " + k + "=" + v + "\n";
    return s;
}

// An empty result has two meanings: with `error` untouched the script is no recording, with
// `error` set it is one whose header is bad. Callers that need to tell them apart must pass an
// empty string in.
std::optional<RecordingHeader> parseRecordingHeader(std::string_view script, std::string* error) {
    if (script.substr(0, kRecordingMagic.size()) != kRecordingMagic) return std::nullopt;
    RecordingHeader h;
    auto bad = [&](const std::string& why) -> std::optional<RecordingHeader> {
        if (error) *error = "the recording's header: " + why;
        return std::nullopt;
    };
    bool settings = false;
    size_t pos = 0;
    int lineNo = 0;
    while (pos < script.size()) {
        size_t nl = script.find('\n', pos);
        // A last line without a line break ends at the end of the text; pos then passes the size
        // and the loop stops.
        if (nl == std::string_view::npos) nl = script.size();
        std::string_view line = script.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] != '#') break;  // the header is the comments at the top
        if (line.rfind("# store ", 0) == 0) {
            const std::string_view kv = line.substr(8);
            const size_t eq = kv.find('=');
            if (eq == std::string_view::npos || eq == 0) return bad("line " + std::to_string(lineNo) + ": store needs KEY=VALUE");
            // Splits at the first '=', so the value may be empty or contain more of them. A
            // repeated key keeps its last value.
            h.store[std::string(kv.substr(0, eq))] = std::string(kv.substr(eq + 1));
            continue;
        }
        if (line.rfind("# recorded:", 0) != 0) continue;
        settings = true;
        for (std::string_view w : words(line.substr(11))) {
            const size_t eq = w.find('=');
            // A word without '=' becomes a key with an empty value, which fails for the known keys
            // and is skipped for the others.
            const std::string_view k = w.substr(0, eq), v = eq == std::string_view::npos ? std::string_view{} : w.substr(eq + 1);
            double d = 0;
            bool ok = true;
            if (k == "seed") ok = whole(v, h.seed);
            else if (k == "frame") {
                const size_t x = v.find('x');
                ok = x != std::string_view::npos && whole(v.substr(0, x), h.frameW) && whole(v.substr(x + 1), h.frameH) &&
                     h.frameW > 0 && h.frameH > 0 && h.frameW <= 16384 && h.frameH <= 16384;
            } else if (k == "start") ok = whole(v, h.start) && h.start >= 0 && h.start <= 7;
            else if (k == "mute") ok = (v == "0" || v == "1") && ((h.mute = v == "1"), true);
            else if (k == "ads") ok = (v == "none" || v == "stand-in") && ((h.ads = v == "stand-in"), true);
            else if (k == "banner-height") ok = whole(v, h.bannerHeight) && h.bannerHeight >= 0 && h.bannerHeight < h.frameH;
            else if (k == "banner-load" || k == "interstitial" || k == "more-games") {
                ok = parseNumber(std::string(v), d) && d >= 0;
                (k == "banner-load" ? h.bannerLoadDelay : k == "interstitial" ? h.interstitialTime : h.moreAppsTime) = d;
            }
            // Keys this version does not know are skipped: a newer window may record more.
            if (!ok) return bad("line " + std::to_string(lineNo) + ": '" + std::string(w) + "' is not a valid setting");
        }
    }
    // Without that line the replay would run on default settings and drift from the session, so it
    // counts as an error.
    if (!settings) return bad("no '# recorded:' line with the session's settings");
    return h;
}

bool Recorder::open(const std::filesystem::path& file, const RecordingHeader& h, std::string* error) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        if (error) *error = "the recording " + file.string() + " is a directory; --record needs a file";
        return false;
    }
    // Binary keeps line ends as single bytes, and trunc drops an earlier recording of the same
    // name.
    out_.open(file, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!out_) {
        if (error) *error = "cannot write the recording " + file.string() + " (" + std::strerror(errno) + ")";
        return false;
    }
    file_ = file;
    // A pipe or a terminal cannot be written over: the waits then go down only before each line.
    seekable_ = std::filesystem::is_regular_file(file, ec);
    // Flushed at once, so the header is out before the first command.
    out_ << formatRecordingHeader(h) << std::flush;
    lineFrame_ = frames_ = 0;
    // -1 means that no wait line is open; otherwise it is the offset where the current one starts.
    waitAt_ = -1;
    return static_cast<bool>(out_);
}

// The shortest text that reads back as the same float: the replay must hand the game the very
// same point.
static std::string exact(float v) {
    // 0.1f becomes "0.1", where nine digits would give 0.100000001.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : engine::format("%.9g", v);
}

// Finger 1 is left out as the default: "down 100 200", but "down 100 200 finger 2".
std::string Recorder::touch(const char* op, engine::Vec2 p, int finger) {
    std::string s = std::string(op) + " " + exact(p.x) + " " + exact(p.y);
    if (finger != 1) s += " finger " + std::to_string(finger);
    return s;
}

void Recorder::writeWait() {
    // Counted from the last command at 60 frames a second: a command at frame 60 and a count of
    // 150 give 90 frames, "wait 1.500000".
    const uint64_t n = frames_ - lineFrame_;
    std::string w = engine::format("wait %.6f", static_cast<double>(n) / 60.0);
    w += std::string(w.size() < 22 ? 22 - w.size() : 1, ' ');
    w += engine::format("# %llu frames, to frame %llu", static_cast<unsigned long long>(n),
                        static_cast<unsigned long long>(frames_));
    // Longer lines are not cut. Both counts only grow while a wait is open, so a rewrite is never
    // shorter than the text it covers.
    if (w.size() < kWaitWidth) w.resize(kWaitWidth, ' ');
    out_ << w << '\n';
}

void Recorder::reached(uint64_t frames) {
    // A count that has not grown is ignored, so time never runs backwards and no empty wait is
    // written.
    if (!out_.is_open() || frames <= frames_) return;
    frames_ = frames;
    if (!seekable_) return;
    // The first call after a command opens a wait line at the current end, and later calls go back
    // to its start and write over it.
    if (waitAt_ < 0) waitAt_ = static_cast<std::streamoff>(out_.tellp());
    else out_.seekp(waitAt_);
    writeWait();
}

void Recorder::line(const std::string& command) {
    if (!out_.is_open()) return;
    // Commands in the same frame follow each other with no wait between them.
    if (frames_ > lineFrame_) {
        if (!seekable_) writeWait();
        else if (waitAt_ >= 0) out_.seekp(0, std::ios::end);  // the wait line stays as it is
    }
    // Closes the wait line. If the offset were kept, the next reached() would write over the
    // command below.
    waitAt_ = -1;
    lineFrame_ = frames_;
    out_ << command << '\n';
}

// Goes through line(), so a comment also ends the current wait and keeps its place in time.
void Recorder::comment(const std::string& text) { line("# " + text); }

// True when nothing was opened. A failed write leaves the stream in its failed state, so an
// earlier failure shows here too. On a pipe, the wait still being counted is not sent.
bool Recorder::flush() {
    if (!out_.is_open()) return true;
    out_.flush();
    return static_cast<bool>(out_);
}

bool Recorder::close() {
    if (!out_.is_open()) return true;
    // The time after the last command is still unwritten on a pipe; in a regular file reached()
    // has already put it there.
    if (!seekable_ && frames_ > lineFrame_) writeWait();
    out_.flush();
    const bool ok = static_cast<bool>(out_);
    out_.close();
    return ok;
}

}  // namespace host
