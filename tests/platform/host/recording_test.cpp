// The recording of a window session: its header says how to set the game up again (and a broken
// one is an error, not a silently different game), and the file on disk is whole after every
// frame, the last wait growing in place rather than being lost to a kill.
#include "platform/host/recording.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace host {
namespace {

std::string slurp(const std::filesystem::path& f) {
    std::ifstream in(f);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

TEST(RecordingHeader, WhatTheWindowHadComesBack) {
    RecordingHeader h;
    h.seed = 4000000000u;
    h.frameW = 600;
    h.frameH = 800;
    h.start = 1;
    h.mute = true;
    h.ads = true;
    h.bannerHeight = 64;
    h.bannerLoadDelay = 2;
    h.interstitialTime = 5;
    h.moreAppsTime = 8.5;
    h.store = {{"FIRST_TIME", "false"}, {"SOUND", "a value with spaces"}};
    std::string err;
    auto back = parseRecordingHeader(formatRecordingHeader(h) + "wait 1\n# store NOT=header\n", &err);
    ASSERT_TRUE(back) << err;
    EXPECT_EQ(back->seed, h.seed);
    EXPECT_EQ(back->frameW, 600);
    EXPECT_EQ(back->frameH, 800);
    EXPECT_EQ(back->start, 1);
    EXPECT_TRUE(back->mute);
    EXPECT_TRUE(back->ads);
    EXPECT_EQ(back->bannerHeight, 64);
    EXPECT_EQ(back->bannerLoadDelay, 2);
    EXPECT_EQ(back->interstitialTime, 5);
    EXPECT_EQ(back->moreAppsTime, 8.5);
    EXPECT_EQ(back->store, h.store);  // the comment after the first command is not the header's

    RecordingHeader plain;
    auto none = parseRecordingHeader(formatRecordingHeader(plain));
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->ads);
    EXPECT_EQ(none->bannerHeight, 0);
}

TEST(RecordingHeader, AHandWrittenScriptIsNoRecordingAndABrokenHeaderIsAnError) {
    EXPECT_FALSE(parseRecordingHeader("# title to chooser\nwait 2.5\n"));
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"# nursery recording 1\nwait 1\n", "no '# recorded:' line"},
        {"# nursery recording 1\n# recorded: seed=-3\n", "'seed=-3' is not a valid setting"},
        {"# nursery recording 1\n# recorded: frame=600by800\n", "'frame=600by800'"},
        {"# nursery recording 1\n# recorded: ads=real\n", "'ads=real'"},
        {"# nursery recording 1\n# recorded: frame=600x800 banner-height=800\n", "'banner-height=800'"},
        {"# nursery recording 1\n# recorded: seed=1\n# store =x\n", "line 3: store needs KEY=VALUE"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_FALSE(parseRecordingHeader(c.text, &err)) << c.text;
        EXPECT_NE(err.find(c.expected), std::string::npos) << c.text << " -> " << err;
    }
    // A key a later version adds is passed over.
    EXPECT_TRUE(parseRecordingHeader("# nursery recording 1\n# recorded: seed=2 pets=3\n"));
}

TEST(Recorder, EveryInputAfterItsWaitAndTheLastWaitGrowsInPlace) {
    headless::TempDir dir;
    const auto file = dir.path() / "session.script";
    Recorder rec;
    std::string err;
    ASSERT_TRUE(rec.open(file, RecordingHeader{}, &err)) << err;
    rec.reached(150);
    rec.down({100.5f, 487.671875f}, 1);
    rec.move({101, 480}, 1);
    rec.reached(151);
    rec.up({101, 480}, 1);
    rec.down({300, 300}, 2);
    rec.cancel({300, 300}, 2);
    rec.line("background");
    rec.line("foreground");
    rec.press(6);
    rec.reached(160);
    rec.flush();
    // What a kill would leave: the wait to the last frame run is already on disk...
    std::vector<std::string> l = lines(slurp(file));
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l.back().rfind("wait 0.150000", 0), 0u) << l.back();
    rec.reached(220);
    rec.flush();
    // ...and grows there, not line by line.
    l = lines(slurp(file));
    const std::vector<std::string> body(l.begin() + 2, l.end());
    ASSERT_EQ(body.size(), 11u) << slurp(file);
    EXPECT_EQ(body[0].rfind("wait 2.500000", 0), 0u) << body[0];
    EXPECT_NE(body[0].find("# 150 frames, to frame 150"), std::string::npos);
    EXPECT_EQ(body[1], "down 100.5 487.67188");  // reads back as the same float
    EXPECT_EQ(body[2], "move 101 480");
    EXPECT_EQ(body[3].rfind("wait 0.016667", 0), 0u) << body[3];
    EXPECT_EQ(body[4], "up 101 480");
    EXPECT_EQ(body[5], "down 300 300 finger 2");
    EXPECT_EQ(body[6], "cancel 300 300 finger 2");
    EXPECT_EQ(body[7], "background");
    EXPECT_EQ(body[8], "foreground");
    EXPECT_EQ(body[9], "press 6");
    EXPECT_EQ(body[10].rfind("wait 1.150000", 0), 0u) << body[10];
    EXPECT_NE(body[10].find("# 69 frames, to frame 220"), std::string::npos);
    EXPECT_TRUE(rec.close());
    EXPECT_EQ(lines(slurp(file)).size(), l.size());
}

TEST(Recorder, ADirectoryOrAnUnwritablePlaceIsRefusedWithItsName) {
    headless::TempDir dir;
    Recorder rec;
    std::string err;
    EXPECT_FALSE(rec.open(dir.path(), RecordingHeader{}, &err));
    EXPECT_NE(err.find("is a directory"), std::string::npos) << err;
    EXPECT_FALSE(rec.open(dir.path() / "missing" / "s.script", RecordingHeader{}, &err));
    EXPECT_NE(err.find("cannot write the recording"), std::string::npos) << err;
}

}  // namespace
}  // namespace host
