// The scenario script language: one command a line, '#' starts a comment, times in seconds of
// game time, points in design units (origin bottom-left, y up) or picked from the running scene.
// Parsing is separate from playing so that a bad line is reported before anything runs.
// The format is described in docs/script.md.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/geometry.h"

namespace headless {

// A point as written: "X Y", "@PICTURE" or "@name:NAME", optionally followed by "+DX DY".
struct PointSpec {
    enum class Kind { At, Picture, Name };
    Kind kind = Kind::At;
    engine::Vec2 at;        // Kind::At
    std::string target;     // picture file or node name
    engine::Vec2 offset;
    std::string text() const;  // as a script would write it
};

enum class Op {
    Wait, Tap, Down, Move, Up, Cancel, Drag, Path, Key, Press, Release, Background, Foreground, Dump, Screenshot,
    ExpectScene, ExpectSound, ExpectLog, ExpectAd,
};

struct Command {
    Op op = Op::Wait;
    int line = 0;
    std::string source;              // the line as written, without its comment
    std::vector<PointSpec> points;
    double seconds = 0;              // wait; drag/path duration
    int moves = 20;                  // drag
    int key = 0;
    int finger = 1;                  // tap, down, move, up: which finger ("finger N", 1..kMaxFingers)
    std::string arg;                 // screenshot file; expected scene, sound, log text, ad method
};

constexpr double kDefaultDragSeconds = 0.5;
constexpr int kDefaultDragMoves = 20;
constexpr int kMaxDragMoves = 100000;
constexpr int kMaxFingers = 10;

struct ParsedLine {
    std::optional<Command> command;  // nothing for blank and comment lines
    std::string error;               // non-empty: the line is bad (no line number in it)
};

ParsedLine parseLine(std::string_view text, int line);

struct ParsedScript {
    std::vector<Command> commands;
    int errorLine = 0;               // 0: the whole script parsed
    std::string error;
};

// Stops at the first bad line.
ParsedScript parseScript(std::string_view text);

}  // namespace headless
