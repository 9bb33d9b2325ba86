// Script parsing: tokens, points and each command's arguments, with a message that says what the
// line should have looked like.
#include "platform/headless/script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/base/log.h"
#include "engine/input/events.h"
#include "platform/host/options.h"

namespace headless {
namespace {

// Runs of blanks count as one separator and no token is ever empty, which lets readPoint look at a
// token's first character without a length check. '\r' is a blank too, so a script with CRLF line
// ends reads the same.
std::vector<std::string> tokens(std::string_view s) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!cur.empty()) out.push_back(std::move(cur));
            // A moved-from string has an unspecified value, so it is emptied explicitly before the
            // next token.
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(std::move(cur));
    return out;
}

bool number(const std::string& s, double& out) { return host::parseNumber(s, out); }

// Accepts 0 to 86400, both included. NaN fails the comparisons and is refused as well.
bool seconds(const std::string& s, double& out) { return number(s, out) && out >= 0 && out <= 24 * 3600; }

bool isNumber(const std::string& s) {
    double d;
    return number(s, d);
}

// Reads one point at toks[i...]; advances i. Returns an error or "".
std::string readPoint(const std::vector<std::string>& toks, size_t& i, PointSpec& p) {
    // On success i stands just past the point, so the caller can go on with what follows. On an
    // error i may have moved part of the way, and the callers give up the line.
    if (i >= toks.size()) return "a point is missing (X Y, @PICTURE or @name:NAME)";
    const std::string& t = toks[i];
    if (t[0] == '@') {
        if (t.size() == 1) return "'@' needs a picture file or name:NAME after it";
        // Tested before the picture form, so a picture whose name starts with "name:" cannot be
        // selected. The 6 is the length of "@name:": "@name:door" leaves the target "door".
        if (t.rfind("@name:", 0) == 0) {
            if (t.size() == 6) return "'@name:' needs a node name after it";
            p.kind = PointSpec::Kind::Name;
            p.target = t.substr(6);
        } else {
            p.kind = PointSpec::Kind::Picture;
            p.target = t.substr(1);
        }
        ++i;
        // Both "@a.png +5 -3" and "@a.png + 5 -3" give the offset (5, -3). Only the '@' forms
        // reach this code; after a plain X Y no offset is read. In a drag or path, a token that
        // starts with '+' right after a selector is therefore its offset, not the next point's X.
        if (i < toks.size() && toks[i][0] == '+') {
            std::string dx = toks[i].substr(1);
            ++i;
            if (dx.empty()) {  // "+ DX DY"
                if (i >= toks.size()) return "'+' needs DX DY after it";
                dx = toks[i++];
            }
            double x, y;
            if (!number(dx, x)) return "offset DX '" + dx + "' is not a number";
            if (i >= toks.size() || !number(toks[i], y)) return "offset needs DY after DX";
            ++i;
            p.offset = {static_cast<float>(x), static_cast<float>(y)};
        }
        return {};
    }
    double x, y;
    if (!number(t, x)) return "'" + t + "' is not a point (X Y, @PICTURE or @name:NAME)";
    if (i + 1 >= toks.size() || !number(toks[i + 1], y)) return "point " + t + " needs a Y after its X";
    p.kind = PointSpec::Kind::At;
    p.at = {static_cast<float>(x), static_cast<float>(y)};
    i += 2;
    return {};
}

// Joins with single spaces, so the original spacing is lost: "expect-log a   b" searches for "a
// b".
std::string rest(const std::vector<std::string>& toks, size_t from) {
    std::string s;
    for (size_t i = from; i < toks.size(); ++i) {
        if (!s.empty()) s += ' ';
        s += toks[i];
    }
    return s;
}

}  // namespace

// %g keeps six significant digits, so long coordinates come out rounded. A zero offset is left
// out; (5, -3) on a picture reads "@a.png +5 -3".
std::string PointSpec::text() const {
    std::string s = kind == Kind::At ? engine::format("%g %g", at.x, at.y)
                    : kind == Kind::Name ? "@name:" + target
                                         : "@" + target;
    if (offset.x != 0 || offset.y != 0) s += engine::format(" +%g %g", offset.x, offset.y);
    return s;
}

ParsedLine parseLine(std::string_view text, int line) {
    ParsedLine r;
    // The first '#' cuts the line wherever it stands, so no argument can contain one. Without a
    // '#', find gives npos and substr keeps the whole line.
    std::string_view body = text.substr(0, text.find('#'));
    const auto toks = tokens(body);
    if (toks.empty()) return r;
    Command c;
    c.line = line;
    c.source = rest(toks, 0);
    const std::string& cmd = toks[0];
    // r.command is filled in only on the success paths, so a failed line carries an error and no
    // command.
    auto fail = [&](std::string msg) {
        r.error = msg;
        return r;
    };
    size_t i = 1;
    // Shared by the commands that act on one point. i starts at 1, past the command word, and must
    // end at the last token, or the leftover is reported.
    auto onePoint = [&](Op op) -> ParsedLine {
        c.op = op;
        PointSpec p;
        if (std::string e = readPoint(toks, i, p); !e.empty()) return fail(cmd + ": " + e);
        c.points.push_back(p);
        // "finger N": a second (third, ...) finger on the screen alongside the first.
        if (i < toks.size() && toks[i] == "finger") {
            double n;
            // The order of the tests matters: n is compared only once it has been read, and the
            // cast below sees only a whole number from 1 to kMaxFingers. "finger 1.5" fails on
            // floor.
            if (i + 1 >= toks.size() || !number(toks[i + 1], n) || n != std::floor(n) || n < 1 || n > kMaxFingers)
                return fail(cmd + ": finger needs a number from 1 to " + std::to_string(kMaxFingers) + " (" + cmd +
                            " P finger N)");
            c.finger = static_cast<int>(n);
            i += 2;
        }
        if (i != toks.size()) return fail(cmd + ": unexpected '" + toks[i] + "' after the point");
        r.command = c;
        return r;
    };
    auto noArgs = [&](Op op) -> ParsedLine {
        if (toks.size() != 1) return fail(cmd + " takes nothing after it");
        c.op = op;
        r.command = c;
        return r;
    };
    auto textArg = [&](Op op, const char* what) -> ParsedLine {
        if (toks.size() < 2) return fail(cmd + " needs " + what);
        c.op = op;
        c.arg = rest(toks, 1);
        r.command = c;
        return r;
    };

    if (cmd == "wait") {
        if (toks.size() != 2 || !seconds(toks[1], c.seconds)) return fail("wait needs one time in seconds: wait S");
        c.op = Op::Wait;
        r.command = c;
        return r;
    }
    if (cmd == "tap") return onePoint(Op::Tap);
    if (cmd == "down") return onePoint(Op::Down);
    if (cmd == "move") return onePoint(Op::Move);
    if (cmd == "up") return onePoint(Op::Up);
    if (cmd == "cancel") return onePoint(Op::Cancel);
    if (cmd == "drag") {
        c.op = Op::Drag;
        // The defaults go in first, so a drag without S or N keeps 0.5 s and 20 moves.
        c.seconds = kDefaultDragSeconds;
        c.moves = kDefaultDragMoves;
        for (int k = 0; k < 2; ++k) {
            PointSpec p;
            if (std::string e = readPoint(toks, i, p); !e.empty()) return fail("drag P1 P2 [S [N]]: " + e);
            c.points.push_back(p);
        }
        // S has to come before N, as the two are told apart by position only: "drag 0 0 100 0 2
        // 40" takes 2 seconds and 40 moves, and a single trailing number is the duration.
        if (i < toks.size() && !seconds(toks[i++], c.seconds)) return fail("drag: the duration S must be seconds");
        if (i < toks.size()) {
            double n;
            if (!number(toks[i], n) || n < 1 || n > kMaxDragMoves || n != std::floor(n))
                return fail("drag: the number of moves N must be a whole number from 1 to " + std::to_string(kMaxDragMoves));
            c.moves = static_cast<int>(n);
            ++i;
        }
        if (i != toks.size()) return fail("drag: unexpected '" + toks[i] + "' (drag P1 P2 [S [N]])");
        r.command = c;
        return r;
    }
    if (cmd == "path") {
        c.op = Op::Path;
        c.seconds = kDefaultDragSeconds;
        // "path 0 0 100 0 2" has two points, and the 2 left alone at the end becomes the duration.
        // "path 0 0 100 0 50 50" has three points and keeps the default 0.5 s. The check comes
        // before readPoint, which would complain that the 2 lacks a Y.
        while (i < toks.size()) {
            // A lone number at the end is the duration; two numbers are a point.
            if (i + 1 == toks.size() && isNumber(toks[i])) {
                if (!seconds(toks[i], c.seconds)) return fail("path: the duration S must be seconds");
                ++i;
                break;
            }
            PointSpec p;
            if (std::string e = readPoint(toks, i, p); !e.empty()) return fail("path P1 P2 ... [S]: " + e);
            c.points.push_back(p);
        }
        if (c.points.size() < 2) return fail("path needs at least two points: path P1 P2 ... [S]");
        r.command = c;
        return r;
    }
    if (cmd == "key" || cmd == "press" || cmd == "release") {
        if (toks.size() != 2) return fail(cmd + " needs one key code: " + cmd + " CODE (back is 6)");
        // The code must be whole and lie within 0 to 1 << 30 (1073741824) before it is cast, so it
        // fits a 32-bit int.
        double k;
        if (toks[1] == "back") c.key = engine::kKeyBack;
        else if (number(toks[1], k) && k == std::floor(k) && k >= 0 && k <= 1 << 30) c.key = static_cast<int>(k);
        else return fail(cmd + ": '" + toks[1] + "' is not a key code (a whole number, or back)");
        c.op = cmd == "key" ? Op::Key : cmd == "press" ? Op::Press : Op::Release;
        r.command = c;
        return r;
    }
    if (cmd == "background") return noArgs(Op::Background);
    if (cmd == "foreground") return noArgs(Op::Foreground);
    if (cmd == "dump") return noArgs(Op::Dump);
    if (cmd == "screenshot") {
        // One token only, so the file name cannot contain blanks; expect-sound and expect-log go
        // through textArg and may.
        if (toks.size() != 2) return fail("screenshot needs one file name: screenshot FILE");
        c.op = Op::Screenshot;
        c.arg = toks[1];
        r.command = c;
        return r;
    }
    if (cmd == "expect-scene") {
        if (toks.size() != 2) return fail("expect-scene needs one scene class: expect-scene NAME");
        c.op = Op::ExpectScene;
        c.arg = toks[1];
        r.command = c;
        return r;
    }
    if (cmd == "expect-sound") return textArg(Op::ExpectSound, "a sound file: expect-sound FILE");
    if (cmd == "expect-log") return textArg(Op::ExpectLog, "the text to find: expect-log TEXT");
    if (cmd == "expect-ad") {
        if (toks.size() != 2) return fail("expect-ad needs one host method: expect-ad METHOD");
        c.op = Op::ExpectAd;
        c.arg = toks[1];
        r.command = c;
        return r;
    }
    return fail("unknown command '" + cmd +
                "' (wait, tap, down, move, up, cancel, drag, path, key, press, release, background, foreground, dump, screenshot, "
                "expect-scene, expect-sound, expect-log, expect-ad)");
}

ParsedScript parseScript(std::string_view text) {
    ParsedScript s;
    int line = 0;
    size_t pos = 0;
    // With <= a last line without a newline is still read, and the loop ends because pos then
    // becomes size + 1. For "a\nb" pos goes 0, 2, 4. A final newline adds one blank line, which
    // yields no command. Blank and comment lines are counted, so line numbers match the file.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        ++line;
        ParsedLine p = parseLine(text.substr(pos, nl - pos), line);
        // Commands read before the bad line stay in s.commands, so a caller has to test errorLine
        // before playing them.
        if (!p.error.empty()) {
            s.errorLine = line;
            s.error = p.error;
            return s;
        }
        if (p.command) s.commands.push_back(std::move(*p.command));
        pos = nl + 1;
    }
    return s;
}

}  // namespace headless
