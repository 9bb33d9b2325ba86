// The headless session and runner on a small probe scene of their own: selectors, the touch path
// through view coordinates, a drag's events, checks, the end of the game, and the trace's JSON.
#include "platform/headless/session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/input/events.h"
#include "engine/scene/layer.h"
#include "tests/support/game_fixture.h"
#include "tests/support/json_check.h"

namespace headless {
namespace {

// A node showing a named picture of a given size, centred on its position.
class PictureNode : public engine::Node {
public:
    PictureNode(std::string picture, engine::Vec2 at, engine::Size size) : picture_(std::move(picture)) {
        setAnchorPoint({0.5f, 0.5f});
        setContentSize(size);
        setPosition(at);
    }
    std::string pictureName() const override { return picture_; }

private:
    std::string picture_;
};

// Logs every touch it gets in world coordinates; key 6 opens another scene, key 9 ends the game.
class ProbeLayer : public engine::Layer {
public:
    bool init() {
        setTouchEnabled(true);
        setKeyboardEnabled(true);
        return true;
    }
    bool onTouchBegan(engine::Touch& t) override {
        engine::log("began %.2f %.2f", t.location.x, t.location.y);
        return true;
    }
    void onTouchMoved(engine::Touch& t) override { engine::log("moved %.2f %.2f", t.location.x, t.location.y); }
    void onTouchEnded(engine::Touch& t) override { engine::log("ended %.2f %.2f", t.location.x, t.location.y); }
    void onKeyReleased(int code) override {
        if (code == engine::kKeyBack) engine::director().replaceScene(engine::makeScene<ProbeLayer>("Other_Scene"));
        if (code == 9) engine::director().end();
    }
};

GameEntry probeGame() {
    GameEntry e;
    e.launch = [] {
        auto scene = engine::makeScene<ProbeLayer>("Probe_Scene");
        auto* layer = scene->children().front().get();
        layer->addChild(std::make_unique<PictureNode>("ball.png", engine::Vec2{100, 200}, engine::Size{40, 40}), 0);
        // The same picture drawn on top of it, and copies that a child cannot see.
        layer->addChild(std::make_unique<PictureNode>("ball.png", engine::Vec2{300, 400}, engine::Size{40, 40}), 5);
        auto* hidden = layer->addChild(std::make_unique<PictureNode>("ball.png", engine::Vec2{500, 500}, engine::Size{40, 40}), 9);
        hidden->setVisible(false);
        auto* clear = layer->addChild(std::make_unique<PictureNode>("ball.png", engine::Vec2{600, 600}, engine::Size{40, 40}), 8);
        clear->setOpacity(0);
        layer->addChild(std::make_unique<PictureNode>("ball.png", engine::Vec2{10000, 10000}, engine::Size{40, 40}), 10);
        auto* named = layer->addChild(std::make_unique<PictureNode>("", engine::Vec2{700, 50}, engine::Size{20, 60}), 0);
        named->setName("carried");
        engine::director().runWithScene(std::move(scene));
        return true;
    };
    return e;
}

class ProbeFixture : public HeadlessFixture {
protected:
    GameEntry entry() override { return probeGame(); }
    std::vector<std::string> logs() {
        std::vector<std::string> out;
        for (const auto* e : events("log")) out.push_back(e->str("text"));
        return out;
    }
};

TEST_F(ProbeFixture, SelectorsPickTheTopmostPictureAChildCanSee) {
    struct Case {
        const char* point;
        engine::Vec2 expected;
    };
    const Case cases[] = {
        {"@ball.png", {300, 400}},           // the upper of two; hidden, clear and parked ones skipped
        {"@ball.png +10 -20", {310, 380}},
        {"@name:carried", {700, 50}},
        {"12.5 30", {12.5f, 30}},
    };
    for (const Case& c : cases) {
        ParsedLine p = parseLine(std::string("tap ") + c.point, 1);
        ASSERT_TRUE(p.command) << p.error;
        std::string why;
        auto at = game().resolve(p.command->points[0], &why);
        ASSERT_TRUE(at) << c.point << ": " << why;
        EXPECT_NEAR(at->x, c.expected.x, 1e-3) << c.point;
        EXPECT_NEAR(at->y, c.expected.y, 1e-3) << c.point;
    }
    RunResult r = game().runLine("tap @cup.png", 7);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("line 7"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("'cup.png'"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("Probe_Scene"), std::string::npos) << r.message;
}

// A frame that is neither the design size nor its aspect: the design point must come back intact.
class StretchedProbe : public ProbeFixture {
protected:
    Config config() override {
        Config c;
        c.frameW = 1080;
        c.frameH = 1920;
        return c;
    }
};

TEST_F(StretchedProbe, TapReachesTheGameAtTheDesignPointAfterOneFrame) {
    const uint64_t before = game().frames();
    play("tap @ball.png");
    EXPECT_EQ(game().frames(), before + 1);
    EXPECT_EQ(logs(), (std::vector<std::string>{"began 300.00 400.00", "ended 300.00 400.00"}));
}

TEST_F(ProbeFixture, DragMovesEvenlyAndTakesItsTime) {
    const double t0 = engine::gameTime();
    play("drag 100 100 300 200 0.5 4");
    EXPECT_EQ(logs(), (std::vector<std::string>{"began 100.00 100.00", "moved 150.00 125.00", "moved 200.00 150.00",
                                                "moved 250.00 175.00", "moved 300.00 200.00", "ended 300.00 200.00"}));
    EXPECT_NEAR(engine::gameTime() - t0, 0.5, 1e-6);
    // Each move lands a quarter of the time later (frames of 1/60 s).
    auto moves = events("touch", "op", "move");
    ASSERT_EQ(moves.size(), 4u);
    for (size_t i = 0; i < moves.size(); ++i) EXPECT_NEAR(moves[i]->t - t0, 0.125 * (i + 1), 1.0 / 60) << i;
}

TEST_F(ProbeFixture, PathPassesEveryCorner) {
    play("path 0 0 100 0 100 50 0.3");
    const auto got = logs();
    EXPECT_EQ(got.front(), "began 0.00 0.00");
    EXPECT_EQ(got.back(), "ended 100.00 50.00");
    EXPECT_NE(std::find(got.begin(), got.end(), "moved 100.00 0.00"), got.end());
    EXPECT_EQ(events("touch", "op", "move").size(), 2u * kDefaultDragMoves);
}

TEST_F(ProbeFixture, FingerStateErrorsAreScriptErrors) {
    EXPECT_FALSE(game().runLine("move 1 1", 1).ok);
    EXPECT_FALSE(game().runLine("up 1 1", 1).ok);
    EXPECT_TRUE(game().runLine("down 1 1", 1).ok);
    EXPECT_FALSE(game().runLine("down 1 1", 2).ok);
    EXPECT_FALSE(game().runLine("tap 1 1", 3).ok);
    EXPECT_TRUE(game().runLine("up 1 1", 4).ok);
}

TEST_F(ProbeFixture, ASecondFingerTouchesWhileTheFirstIsDown) {
    // The probe layer holds one touch at a time; a second listener takes the other fingers.
    engine::Node* layer = game().scene()->children().front().get();
    engine::TouchListener other;
    other.onBegan = [](engine::Touch& t) {
        if (t.id == kScriptTouchId) return false;
        engine::log("began %.2f %.2f #%d", t.location.x, t.location.y, t.id);
        return true;
    };
    other.onMoved = [](engine::Touch& t) { engine::log("moved %.2f %.2f #%d", t.location.x, t.location.y, t.id); };
    other.onEnded = [](engine::Touch& t) { engine::log("ended %.2f %.2f #%d", t.location.x, t.location.y, t.id); };
    engine::director().eventDispatcher().addTouchListener(layer, std::move(other));
    play("down 100 100\n"
         "down 300 300 finger 2\n"
         "move 310 300 finger 2\n"
         "move 110 100\n"
         "up 310 300 finger 2\n"
         "up 110 100\n");
    EXPECT_EQ(logs(), (std::vector<std::string>{"began 100.00 100.00", "began 300.00 300.00 #1", "moved 310.00 300.00 #1",
                                                "moved 110.00 100.00", "ended 310.00 300.00 #1", "ended 110.00 100.00"}));
    // The trace names the finger only when it is not the usual one.
    const auto touches = events("touch");
    ASSERT_EQ(touches.size(), 6u);
    EXPECT_EQ(touches[0]->find("finger"), nullptr);
    EXPECT_EQ(touches[1]->num("finger"), 2);
    // Each finger has its own state.
    EXPECT_TRUE(game().runLine("down 1 1", 1).ok);
    EXPECT_TRUE(game().runLine("down 1 1 finger 2", 1).ok);
    EXPECT_FALSE(game().runLine("down 1 1 finger 2", 2).ok);
    EXPECT_TRUE(game().runLine("up 1 1", 3).ok);
    EXPECT_FALSE(game().runLine("up 1 1", 3).ok);
    RunResult r = game().runLine("move 1 1 finger 3", 4);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("finger 3 is not down"), std::string::npos) << r.message;
    EXPECT_TRUE(game().runLine("up 1 1 finger 2", 5).ok);
}

// What a recorded window session needs beyond hand-written scripts: a key held over frames, and
// a touch taken away when the window lost the focus.
TEST_F(ProbeFixture, KeysHeldOverFramesAndTouchesTakenAway) {
    play("press back\nwait 0.5\n");
    EXPECT_EQ(game().sceneTitle(), "Probe_Scene");  // the probe acts on the release
    play("release back\n");
    EXPECT_EQ(game().sceneTitle(), "Other_Scene");
    const auto keys = events("key");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0]->str("op"), "press");
    EXPECT_EQ(keys[1]->str("op"), "release");
    EXPECT_NEAR(keys[1]->t - keys[0]->t, 0.5, 1e-9);

    EXPECT_FALSE(game().runLine("cancel 1 1", 1).ok);  // no finger down to take away
    play("down 5 5 finger 2\ncancel 6 6 finger 2\n");
    EXPECT_FALSE(game().fingerDown(2));
    const auto touches = events("touch");
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[1]->str("op"), "cancel");
    EXPECT_EQ(touches[1]->num("finger"), 2);
}

class StandInAdsProbe : public ProbeFixture {
protected:
    Config config() override {
        Config c;
        c.adTaps = true;
        c.interstitialTime = 5;
        return c;
    }
};

// A replay of a window that showed stand-in ads: the tap that closed a full-screen ad was the
// ad's, so the game never hears of it; the next one is the game's again.
TEST_F(StandInAdsProbe, ATouchOnAStandInIsTheAds) {
    game().ads().interstitialAd();
    play("down 100 200\nmove 120 200\nup 120 200\n");
    EXPECT_FALSE(game().ads().interstitialVisible());
    EXPECT_TRUE(events("touch").empty());
    EXPECT_TRUE(logs().empty());
    play("tap 100 200\n");
    EXPECT_EQ(logs(), (std::vector<std::string>{"began 100.00 200.00", "ended 100.00 200.00"}));
}

TEST_F(ProbeFixture, NodeFindsANamedNodeEvenHiddenOrParked) {
    ASSERT_NE(game().node("carried"), nullptr);
    game().node("carried")->setVisible(false);
    EXPECT_NE(game().node("carried"), nullptr);
    EXPECT_EQ(game().findNamed("carried"), nullptr);  // a script's @name: aims only at what a child sees
    EXPECT_EQ(game().node("nobody"), nullptr);
}

TEST_F(ProbeFixture, ExpectSceneFailsWithTheLineAndTheSceneThatRuns) {
    RunResult r = game().runScript("wait 0.1\nexpect-scene Probe_Scene\nkey back\nwait 0.1\nexpect-scene Probe_Scene\nwait 5\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.line, 5);
    EXPECT_NE(r.message.find("line 5"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("Other_Scene"), std::string::npos) << r.message;
    // The failing line stops the script: the last wait never ran.
    EXPECT_LT(engine::gameTime(), 1.0);
}

TEST_F(ProbeFixture, ABadLineFailsBeforeAnythingPlays) {
    RunResult r = game().runScript("tap 10 10\nwait 1\ntap ten 10\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.line, 3);
    EXPECT_TRUE(events("touch").empty());
    EXPECT_EQ(game().frames(), 0u);
}

TEST_F(ProbeFixture, ExpectSoundAndLogLookSinceTheirPreviousCheck) {
    engine::log("hello there");
    EXPECT_TRUE(game().runLine("expect-log hello", 1).ok);
    EXPECT_FALSE(game().runLine("expect-log hello", 2).ok);  // already seen by the previous check
    EXPECT_FALSE(game().runLine("expect-sound pop.mp3", 3).ok);
}

TEST_F(ProbeFixture, TheGameEndingStopsTheScript) {
    RunResult last = game().runScript("wait 0.1\nkey 9\n");
    EXPECT_TRUE(last.ok) << last.message;
    EXPECT_TRUE(last.ended);
    EXPECT_TRUE(game().has("exit"));
}

TEST_F(ProbeFixture, LinesAfterTheGameEndedFail) {
    RunResult r = game().runScript("key 9\n# the rest cannot play\nwait 1\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.line, 3);
    EXPECT_NE(r.message.find("ended the application at line 1"), std::string::npos) << r.message;
}

TEST_F(ProbeFixture, BackgroundStopsTheClock) {
    play("wait 0.5\nbackground\nwait 2\nforeground\nwait 0.5");
    EXPECT_NEAR(engine::gameTime(), 1.0, 1e-6);
    EXPECT_TRUE(game().has("engine", "op", "background"));
    EXPECT_TRUE(game().has("engine", "op", "foreground"));
}

TEST_F(ProbeFixture, TraceIsJsonLinesWithAVersionedHeader) {
    std::ostringstream out;
    game().writeTraceTo(&out);
    play("tap @ball.png\ndump\nwait 0.2\nkey 6");
    game().writeTraceTo(nullptr);
    std::istringstream in(out.str());
    std::string line;
    int n = 0;
    bool sawDump = false;
    while (std::getline(in, line)) {
        ++n;
        std::string err;
        EXPECT_TRUE(json::valid(line, &err)) << "line " << n << ": " << err << "\n" << line;
        EXPECT_EQ(line.rfind("{\"t\":", 0), 0u) << line;
        if (n == 1) {
            EXPECT_NE(line.find("\"ev\":\"trace\",\"version\":1"), std::string::npos) << line;
        }
        if (line.find("\"ev\":\"dump\"") != std::string::npos) {
            sawDump = true;
            EXPECT_NE(line.find("\"scene\":\"Probe_Scene\""), std::string::npos);
            EXPECT_NE(line.find("\"picture\":\"ball.png\""), std::string::npos);
        }
    }
    EXPECT_GT(n, 5);
    EXPECT_TRUE(sawDump);
}

TEST(JsonCheck, TellsBrokenLinesApart) {
    const char* good[] = {R"({"t":0.000,"ev":"x","a":[1,-2.5e3,true,null,"q\"\u00e9"],"o":{}})", "[]", "\"s\""};
    const char* bad[] = {R"({"t":0.000,})", R"({"a" 1})", R"({"a":01})", R"({"a":"\x"})", "{\"a\":1} x", "",
                         R"({"a":nan})", "{\"a\":\"\x01\"}"};
    for (const char* g : good) EXPECT_TRUE(json::valid(g)) << g;
    for (const char* b : bad) EXPECT_FALSE(json::valid(b)) << b;
}

}  // namespace
}  // namespace headless

namespace headless {
namespace {

// --start N goes through the game's own shortcut, after launch; a refusal fails the launch.
TEST(SessionStart, OpensTheActivityThroughTheGameAfterLaunch) {
    for (bool opens : {true, false}) {
        std::vector<std::string> calls;
        GameEntry e = probeGame();
        auto launch = e.launch;
        e.launch = [&, launch] {
            calls.push_back("launch");
            return launch();
        };
        e.openActivity = [&, opens](int n) {
            calls.push_back("open " + std::to_string(n));
            return opens;
        };
        Config c;
        c.start = 4;
        Session s(e, c);
        EXPECT_EQ(s.launch(), opens);
        EXPECT_EQ(calls, (std::vector<std::string>{"launch", "open 4"}));
        if (!opens) {
            EXPECT_NE(s.error().find("--start 4"), std::string::npos) << s.error();
        }
    }
    GameEntry none = probeGame();
    Config c;
    c.start = 2;
    Session s(none, c);
    EXPECT_FALSE(s.launch());
    EXPECT_NE(s.error().find("no way to open an activity"), std::string::npos) << s.error();
}

}  // namespace
}  // namespace headless

namespace headless {
namespace {

class BannerProbe : public ProbeFixture {
protected:
    Config config() override {
        Config c;
        c.bannerHeight = 80;
        return c;
    }
};

// The screenshot is what the window would show: the simulated banner strip over the game.
TEST_F(BannerProbe, FramesShowTheSimulatedAds) {
    if (!Session::canRender()) GTEST_SKIP() << "the compositor is not built";
    engine::Image before;
    ASSERT_TRUE(game().renderFrame(before));
    game().ads().bannerAdTop();
    engine::Image banner;
    ASSERT_TRUE(game().renderFrame(banner));
    EXPECT_EQ(banner.width, 768);
    EXPECT_NE(banner.at(384, 40), before.at(384, 40));    // inside the strip
    EXPECT_EQ(banner.at(384, 500), before.at(384, 500));  // the game below it
    game().ads().interstitialAd();
    engine::Image covered;
    ASSERT_TRUE(game().renderFrame(covered));
    EXPECT_NE(covered.at(384, 500), before.at(384, 500));  // the interstitial covers everything
    wait(5);  // it closes itself; the banner stays
    engine::Image after;
    ASSERT_TRUE(game().renderFrame(after));
    EXPECT_EQ(after.at(384, 40), banner.at(384, 40));
    EXPECT_EQ(after.at(384, 500), before.at(384, 500));
}

}  // namespace
}  // namespace headless
