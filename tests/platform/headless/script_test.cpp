// Script parsing: every command's arguments and defaults, and bad lines with what was expected.
#include "platform/headless/script.h"

#include <gtest/gtest.h>

namespace headless {
namespace {

// Feeds script text to the parser and checks the commands that come out, without running any of
// them. A whole script goes through parseScript, which yields a list of commands or the number and
// message of the first bad line; single lines go through parseLine. Points may be plain
// coordinates or a picture or node name with an optional offset, and trailing values such as
// duration, move count and finger fall back to defaults.
TEST(ScriptParse, PointsDefaultsAndComments) {
    ParsedScript s = parseScript(
        "# a comment line\n"
        "\n"
        "wait 1.5   # trailing comment\n"
        "tap 10 20\n"
        "tap @BV_Soap.png +5 -7\n"
        "down @name:carried\n"
        "drag 1 2 3 4\n"
        "drag @a.png 3 4 1.25 7\n"
        "path 0 0 10 0 10 10 2\n"
        "path 0 0 @b.png +-1 2 5 5\n"
        "key back\n"
        "key 42\n"
        "press back\n"
        "release 42\n"
        "cancel 3 4 finger 2\n");
    // Line numbers start at 1, so 0 means that no line failed.
    ASSERT_EQ(s.errorLine, 0) << s.error;
    // Fifteen lines give thirteen commands, as the comment and the blank line produce none.
    ASSERT_EQ(s.commands.size(), 13u);
    EXPECT_EQ(s.commands[0].op, Op::Wait);
    EXPECT_EQ(s.commands[0].line, 3);
    EXPECT_DOUBLE_EQ(s.commands[0].seconds, 1.5);

    const PointSpec& sel = s.commands[2].points[0];
    EXPECT_EQ(sel.kind, PointSpec::Kind::Picture);
    EXPECT_EQ(sel.target, "BV_Soap.png");
    EXPECT_EQ(sel.offset, engine::Vec2(5, -7));
    EXPECT_EQ(s.commands[3].points[0].kind, PointSpec::Kind::Name);
    EXPECT_EQ(s.commands[3].points[0].target, "carried");

    EXPECT_DOUBLE_EQ(s.commands[4].seconds, kDefaultDragSeconds);
    EXPECT_EQ(s.commands[4].moves, kDefaultDragMoves);
    EXPECT_DOUBLE_EQ(s.commands[5].seconds, 1.25);
    EXPECT_EQ(s.commands[5].moves, 7);

    // A lone number after the points is the duration; two numbers would be a point.
    EXPECT_EQ(s.commands[6].points.size(), 3u);
    // Seven numbers make the points (0,0), (10,0) and (10,10), and the 2 left over is the
    // duration.
    EXPECT_DOUBLE_EQ(s.commands[6].seconds, 2);
    ASSERT_EQ(s.commands[7].points.size(), 3u);
    // The plus sign marks the start of an offset and the number after it may carry its own sign,
    // so +-1 2 means (-1, 2).
    EXPECT_EQ(s.commands[7].points[1].offset, engine::Vec2(-1, 2));
    // The last two numbers, 5 5, form the third point, so nothing is left for a duration and the
    // default applies.
    EXPECT_DOUBLE_EQ(s.commands[7].seconds, kDefaultDragSeconds);

    // The word back stands for code 6, for press as well as for key; other keys are given as
    // numbers.
    EXPECT_EQ(s.commands[8].key, 6);
    EXPECT_EQ(s.commands[9].key, 42);
    EXPECT_EQ(s.commands[10].op, Op::Press);
    EXPECT_EQ(s.commands[10].key, 6);
    EXPECT_EQ(s.commands[11].op, Op::Release);
    EXPECT_EQ(s.commands[12].op, Op::Cancel);
    EXPECT_EQ(s.commands[12].finger, 2);
}

TEST(ScriptParse, BadLinesSayWhatWasExpected) {
    struct Case {
        const char* line;
        const char* expected;  // a piece of the message
    };
    // The table covers missing values, values out of range, values of the wrong kind and words
    // left over at the end. Zero moves and fingers 0 and 11 lie just outside their allowed ranges.
    const Case cases[] = {
        {"wait", "wait S"},
        {"wait -1", "wait S"},
        {"wait soon", "wait S"},
        {"tap 10", "needs a Y"},
        {"tap", "point is missing"},
        {"tap 1 2 3", "unexpected '3'"},
        {"tap @", "picture file"},
        {"tap @name:", "node name"},
        {"tap @a.png +3", "DY"},
        {"drag 1 2", "point is missing"},
        {"drag 1 2 3 4 0.5 0", "from 1 to"},
        {"drag 1 2 3 4 0.5 2.5", "whole number"},
        {"drag 1 2 3 4 0.5 10 9", "unexpected"},
        {"path 1 2", "at least two points"},
        {"key", "key CODE"},
        {"key enter", "not a key code"},
        {"background now", "takes nothing"},
        {"screenshot", "screenshot FILE"},
        {"expect-scene", "expect-scene NAME"},
        {"expect-scene A B", "expect-scene NAME"},
        {"fly 1 2", "unknown command 'fly'"},
        {"press", "press CODE"},
        {"release up", "release: 'up' is not a key code"},
        {"cancel", "cancel: a point is missing"},
        {"down 1 2 finger", "finger needs a number"},
        {"down 1 2 finger 0", "from 1 to 10"},
        {"move 1 2 finger 11", "from 1 to 10"},
        {"up 1 2 finger two", "finger needs a number"},
        {"up 1 2 finger 2 3", "unexpected '3'"},
    };
    for (const Case& c : cases) {
        ParsedLine p = parseLine(c.line, 1);
        EXPECT_FALSE(p.command) << c.line;
        // Only a piece of the message is compared, so its wording can change as long as that piece
        // remains.
        EXPECT_NE(p.error.find(c.expected), std::string::npos) << c.line << " -> " << p.error;
    }
}

TEST(ScriptParse, AFingerCanBeNamedOnEveryOnePointTouch) {
    // The finger comes last, after any offset: in the fourth line +1 takes the next 1 as its
    // second part, and only then does finger 2 follow.
    ParsedScript s = parseScript("down 1 2 finger 2\nmove @name:carried finger 3\nup 1 2\ntap @a.png +1 1 finger 2\n");
    ASSERT_EQ(s.errorLine, 0) << s.error;
    ASSERT_EQ(s.commands.size(), 4u);
    EXPECT_EQ(s.commands[0].finger, 2);
    EXPECT_EQ(s.commands[1].finger, 3);
    EXPECT_EQ(s.commands[1].points[0].target, "carried");
    EXPECT_EQ(s.commands[2].finger, 1);  // the usual finger
    EXPECT_EQ(s.commands[3].finger, 2);
    EXPECT_EQ(s.commands[3].points[0].offset, engine::Vec2(1, 1));
}

TEST(ScriptParse, StopsAtTheFirstBadLineWithItsNumber) {
    ParsedScript s = parseScript("wait 1\n# fine\ntap 1 2\ntap nowhere\nwait x\n");
    EXPECT_EQ(s.errorLine, 4);
    EXPECT_NE(s.error.find("'nowhere'"), std::string::npos) << s.error;
}

}  // namespace
}  // namespace headless
