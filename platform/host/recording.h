// A window session written down as it happens, as a script the headless runner plays back: the
// settings that make the game behave the same (seed, frame, the ads the window offered, the saved
// values at launch) in header comments, then every touch, key, background and foreground with
// the wait before it in 1/60 s steps. The file is flushed at every frame, and the wait after the
// last input is rewritten in place as time goes on, so a crash or a kill keeps all but the last
// frame. docs/desktop.md tells a parent how to send one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/geometry.h"

namespace host {

// What the replay must set up as the window did. Written as "# recorded: key=value ..." and
// "# store KEY=VALUE" lines at the top of the recording.
struct RecordingHeader {
    uint32_t seed = 1;
    int frameW = 768, frameH = 1024;
    int start = 0;
    bool mute = false;
    // The ads the window offered: none (no ad service, every call a no-op) or its labelled
    // stand-ins, with their banner and timings; a touch on a stand-in was the ads', not the game's.
    bool ads = false;
    int bannerHeight = 0;
    double bannerLoadDelay = 0, interstitialTime = 0, moreAppsTime = 0;
    std::map<std::string, std::string> store;  // the saved values the game found at launch
};

inline constexpr std::string_view kRecordingMagic = "# nursery recording";

std::string formatRecordingHeader(const RecordingHeader& h);
// Nothing when the text is not a recording; an error when it is one with a broken header.
std::optional<RecordingHeader> parseRecordingHeader(std::string_view script, std::string* error = nullptr);

class Recorder {
public:
    // Truncates the file and writes the header. False with a reason when it cannot.
    bool open(const std::filesystem::path& file, const RecordingHeader& h, std::string* error);
    bool isOpen() const { return out_.is_open(); }
    const std::filesystem::path& file() const { return file_; }

    // The game has now run `frames` steps in all: the wait since the last line grows.
    void reached(uint64_t frames);
    // One script line at the current frame (after the wait that leads to it).
    void line(const std::string& command);
    void comment(const std::string& text);
    void down(engine::Vec2 p, int finger) { line(touch("down", p, finger)); }
    void move(engine::Vec2 p, int finger) { line(touch("move", p, finger)); }
    void up(engine::Vec2 p, int finger) { line(touch("up", p, finger)); }
    void cancel(engine::Vec2 p, int finger) { line(touch("cancel", p, finger)); }
    void press(int code) { line("press " + std::to_string(code)); }
    void release(int code) { line("release " + std::to_string(code)); }
    // Writes what is pending; false when the file could not take it all.
    bool flush();
    bool close();

private:
    static std::string touch(const char* op, engine::Vec2 p, int finger);
    void writeWait();

    std::filesystem::path file_;
    std::ofstream out_;
    uint64_t lineFrame_ = 0;      // the frame of the last line written
    uint64_t frames_ = 0;         // frames run so far
    std::streamoff waitAt_ = -1;  // where the growing wait line starts; -1: none yet
    bool seekable_ = true;
};

}  // namespace host
