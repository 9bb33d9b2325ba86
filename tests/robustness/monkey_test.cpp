// The monkey: its event stream is the seed's alone, its checks catch the faults they are for, and
// a short run on every screen that exists (and through the whole game) finds nothing. A screen
// left after a run inside an activity still leads out through the exit popup.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/director/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "game/app/state.h"
#include "game/activities/activities.h"
#include "game/menus/level_screen.h"
#include "platform/headless/session.h"
#include "tests/support/game_fixture.h"
#include "tools/monkey/monkey.h"

namespace {

using monkey::Config;
using monkey::Event;
using monkey::EventKind;
using monkey::EventPicker;
using monkey::Monkey;
using monkey::Target;

constexpr engine::Size kWindow{768, 1024};

// ---- the event stream ----------------------------------------------------------------------------

std::vector<Event> stream(uint32_t seed, int n, const std::vector<Target>& targets) {
    EventPicker p(seed);
    std::vector<Event> out;
    for (int i = 0; i < n; ++i) out.push_back(p.next(targets, kWindow));
    return out;
}

TEST(MonkeyEvents, TheSeedAloneDecidesTheStream) {
    const std::vector<Target> targets = {{"a.png", {100, 100}}, {"b.png", {600, 900}}};
    const auto a = stream(7, 500, targets), b = stream(7, 500, targets), c = stream(8, 500, targets);
    auto text = [](const std::vector<Event>& s) {
        std::string t;
        for (const auto& e : s) t += monkey::describe(e) + "\n";
        return t;
    };
    EXPECT_EQ(text(a), text(b));
    EXPECT_NE(text(a), text(c));
}

TEST(MonkeyEvents, TheMixHasEveryKindAndStaysNearTheWindow) {
    const std::vector<Target> targets = {{"a.png", {100, 100}}, {"b.png", {600, 900}}};
    std::map<EventKind, int> kinds;
    int backKeys = 0, keys = 0;
    for (const Event& e : stream(3, 5000, targets)) {
        ++kinds[e.kind];
        if (e.kind == EventKind::Key) {
            ++keys;
            backKeys += e.key == engine::kKeyBack;
        }
        for (engine::Vec2 p : e.path) {
            EXPECT_GE(p.x, -40.f);
            EXPECT_LE(p.x, kWindow.width + 40);
            EXPECT_GE(p.y, -40.f);
            EXPECT_LE(p.y, kWindow.height + 40);
        }
        if (e.kind == EventKind::PictureTap) {
            ASSERT_EQ(e.path.size(), 1u);
            const bool onTarget = (e.picture == "a.png" && e.path[0] == targets[0].centre) ||
                                  (e.picture == "b.png" && e.path[0] == targets[1].centre);
            EXPECT_TRUE(onTarget) << monkey::describe(e);
        }
        if (e.kind == EventKind::Drag) {
            EXPECT_GE(e.path.size(), 5u);
        }
    }
    for (EventKind k : {EventKind::Tap, EventKind::PictureTap, EventKind::Drag, EventKind::LongPress,
                        EventKind::TwoFingers, EventKind::Key, EventKind::Background})
        EXPECT_GT(kinds[k], 0) << monkey::eventName(k);
    EXPECT_GT(backKeys * 2, keys) << "keys are mostly back";
}

TEST(MonkeyEvents, WithNothingToAimAtPictureTapsBecomePlainTaps) {
    for (const Event& e : stream(5, 2000, {})) EXPECT_NE(e.kind, EventKind::PictureTap);
}

// ---- what the monkey aims at -----------------------------------------------------------------------

TEST(MonkeyTargets, OnlyVisibleOnScreenPicturesWithASize) {
    engine::resetDirector();
    auto scene = engine::Scene::create();
    auto add = [&](engine::Node& parent, const char* picture, engine::Vec2 at, engine::Size size) {
        engine::Sprite* s = parent.addChild(engine::Sprite::create(picture));
        s->setContentSize(size);
        s->setPosition(at);
        return s;
    };
    add(*scene, "shown.png", {100, 100}, {50, 50});
    add(*scene, "offscreen.png", {5000, 100}, {50, 50});
    add(*scene, "empty.png", {100, 100}, {0, 0});
    add(*scene, "faded.png", {200, 200}, {50, 50})->setOpacity(0);
    engine::Sprite* hidden = add(*scene, "hidden-parent.png", {300, 300}, {50, 50});
    add(*hidden, "hidden-child.png", {10, 10}, {20, 20});
    hidden->setVisible(false);
    add(*scene, "edge.png", {770, 500}, {20, 20});  // half of it inside
    scene->addChild(engine::Node::create());         // no picture at all

    std::vector<std::string> names;
    for (const Target& t : monkey::visiblePictures(scene.get(), kWindow)) names.push_back(t.picture);
    EXPECT_EQ(names, (std::vector<std::string>{"shown.png", "edge.png"}));
    const auto targets = monkey::visiblePictures(scene.get(), kWindow);
    EXPECT_EQ(targets[0].centre, (engine::Vec2{100, 100}));  // sprites are anchored at their centre
}

// ---- the checks -----------------------------------------------------------------------------------

constexpr double kCheckHangMs = 1000;

// A game in the headless host with a monkey that has not played yet.
class MonkeyChecks : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Config c;
        c.dataDir = data_.str();
        session_ = std::make_unique<headless::Session>(headless::nurseryGame(), c);
        Config mc;
        mc.scene = "ZUB_Level_Screen";
        mc.stopAtFirstFault = false;
        // A scene entry on a loaded machine under the sanitizers can take longer than the
        // game's 50 ms: these checks are about the faults they plant, a hang among them.
        mc.maxFrameMs = kCheckHangMs;
        monkey_ = std::make_unique<Monkey>(*session_, mc);
        monkey_->start();
        monkey_->idle(240);
        monkey_->check();
        ASSERT_TRUE(monkey_->report().ok()) << monkey_->report().summary();
    }
    void TearDown() override {
        monkey_.reset();
        session_.reset();
    }
    std::vector<std::string> failedChecks() {
        monkey_->check();
        std::vector<std::string> out;
        for (const auto& f : monkey_->report().faults) out.push_back(f.check);
        return out;
    }

    headless::TempDir data_;
    std::unique_ptr<headless::Session> session_;
    std::unique_ptr<Monkey> monkey_;
};

TEST_F(MonkeyChecks, OpenCheckOutsideZeroAndOne) {
    open_check = 2;
    EXPECT_EQ(failedChecks().front(), "open_check");
    open_check = 0;
}

TEST_F(MonkeyChecks, OpenCheckStuckWithoutAPopupLocksTheKeys) {
    open_check = 1;
    EXPECT_EQ(failedChecks(), (std::vector<std::string>{"open_check"}));
    open_check = 0;
}

TEST_F(MonkeyChecks, AnEnginePausedWithNothingToResumeItIsFrozen) {
    engine::director().pause();
    EXPECT_EQ(failedChecks(), (std::vector<std::string>{"frozen"}));
}

TEST_F(MonkeyChecks, ARunawaySceneStack) {
    for (int i = 0; i < 4; ++i) engine::director().pushScene(ZUB_Level_Screen::createScene());
    EXPECT_EQ(failedChecks(), (std::vector<std::string>{"stack depth"}));
}

TEST_F(MonkeyChecks, NodesKeptAliveAcrossAVisitOfTheSameScreen) {
    std::vector<std::unique_ptr<engine::Node>> kept;
    for (int i = 0; i < 3; ++i) kept.push_back(engine::Node::create());
    engine::director().replaceScene(ZUB_Level_Screen::createScene());
    monkey_->idle(2);
    const auto checks = failedChecks();
    ASSERT_EQ(checks, (std::vector<std::string>{"nodes left behind"}));
    EXPECT_NE(monkey_->report().faults.front().detail.find("3 outside every scene"), std::string::npos)
        << monkey_->report().faults.front().detail;
}

TEST_F(MonkeyChecks, AFreshVisitAtTheSameLevelIsNoLeak) {
    engine::director().replaceScene(ZUB_Level_Screen::createScene());
    monkey_->idle(2);
    EXPECT_TRUE(failedChecks().empty()) << monkey_->report().summary();
}

TEST_F(MonkeyChecks, AFrameThatHangsIsNotResponding) {
    engine::director().runningScene()->scheduleOnce(
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(kCheckHangMs) + 300)); }, 0,
        "hang");
    monkey_->idle(2);
    ASSERT_FALSE(monkey_->report().faults.empty());
    EXPECT_EQ(monkey_->report().faults.front().check, "not responding");
}

// ---- runs on the game --------------------------------------------------------------------------------

// Frame times are reported, not judged, in these runs: a loaded CI machine under the sanitizers
// is no measure of the game. Only a frame that takes seconds (a hang) fails them.
constexpr double kHangMs = 3000;

// Runs the monkey on a fresh game; `after` gets the session once the events are played.
monkey::Report runMonkey(Config c, const std::function<void(headless::Session&)>& after = {}) {
    headless::TempDir data, shots;
    headless::Config hc;
    hc.dataDir = data.str();
    hc.screenshots = shots.str();
    headless::Session session(headless::nurseryGame(), hc);
    c.maxFrameMs = kHangMs;
    c.stopAtFirstFault = false;
    Monkey m(session, c);
    m.start();
    m.run();
    std::printf("%s", m.report().summary().c_str());
    if (after) after(session);
    return m.report();
}

// Where each activity keeps its autoplay script (the folder names of game/activities).
std::filesystem::path autoplayScript(const std::string& scene) {
    static const std::map<std::string, std::string> kFolder = {
        {"Bath_View", "bath"},       {"Eating_View", "eating"},         {"Care_View", "care"},
        {"Doctore_View", "doctor"},  {"Dressup_View", "dressup"},       {"Room_Cleaning_View", "room"},
        {"Puzzle_PlayArea", "toys"}};
    const auto it = kFolder.find(scene);
    if (it == kFolder.end()) return {};
    return std::filesystem::path(NURSERY_SOURCE_DIR) / "game" / "activities" / it->second / "autoplay.script";
}

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Screen {
    std::string scene;
    bool activity;   // an activity or one of its popups: left through the exit popup afterwards
    std::string autoplayOf;   // the activity whose autoplay must still complete afterwards
};
void PrintTo(const Screen& s, std::ostream* out) { *out << s.scene; }

// The menus, every activity that has landed and every popup that has.
std::vector<Screen> landedScreens() {
    std::vector<Screen> out = {{"ZUB_Main_Screen", false, ""}, {"ZUB_Level_Screen", false, ""}, {"Loading_AD", false, ""}};
    for (const auto& row : activityTable())
        if (row.create) out.push_back({row.sceneName, true, row.sceneName});
    // A popup opens over its activity, so it joins once that has landed too.
    for (const auto& popup : popupTable())
        if (popup.create && chooserActivity(popup.activity)->create)
            out.push_back({popup.sceneName, true, chooserActivity(popup.activity)->sceneName});
    return out;
}

#ifndef NURSERY_MONKEY_EVENTS
#define NURSERY_MONKEY_EVENTS 20000
#endif
// The build sets the count per screen: the full 20,000 in the ci, release and soak builds, fewer
// under the sanitizers, where every event costs several times as much.
constexpr uint64_t kEventsPerScreen = NURSERY_MONKEY_EVENTS;

class MonkeyOnScreen : public ::testing::TestWithParam<Screen> {};

// kEventsPerScreen events on each screen, seed fixed per screen so that a failure replays exactly:
//   nursery --monkey 20000 --seed 11 --scene <screen>
// After a run inside an activity or a popup nothing may be locked: the exit popup's yes still
// leads to the chooser, and from there the activity's own autoplay still plays it to its end.
TEST_P(MonkeyOnScreen, ItsEventsFindNothing) {
    Config c;
    c.scene = GetParam().scene;
    c.seed = 11;
    c.events = kEventsPerScreen;
    auto softLocks = [&](headless::Session& session) {
        if (!GetParam().activity) return;
        std::string why;
        ASSERT_TRUE(monkey::leaveThroughExitPopup(session, &why)) << "after the monkey: " << why;
        const std::filesystem::path script = autoplayScript(GetParam().autoplayOf);
        if (!std::filesystem::exists(script)) return;
        session.wait(3);  // the chooser takes input after 3 s
        const headless::RunResult r = session.runScript(readFile(script));
        EXPECT_TRUE(r.ok) << "the autoplay no longer completes " << GetParam().autoplayOf << " after the monkey: " << r.message;
    };
    const monkey::Report r = runMonkey(c, softLocks);
    EXPECT_TRUE(r.ok()) << r.summary();
    EXPECT_EQ(r.events, c.events);
    EXPECT_TRUE(r.scenesVisited.count(c.scene)) << r.summary();
    // Kept on its screen: most events happen with the screen on the stack.
    EXPECT_GT(r.eventsOnTarget * 2, r.events) << r.summary();
}

INSTANTIATE_TEST_SUITE_P(Landed, MonkeyOnScreen, ::testing::ValuesIn(landedScreens()),
                         [](const ::testing::TestParamInfo<Screen>& i) { return i.param.scene; });

TEST(MonkeyOnTheTitle, AKeyEndsTheGameAndTheMonkeyStartsItAgain) {
    Config c;
    c.scene = "ZUB_Main_Screen";
    c.seed = 4;
    c.events = 600;
    const monkey::Report r = runMonkey(c);
    EXPECT_TRUE(r.ok()) << r.summary();
    EXPECT_GT(r.relaunches, 0u) << r.summary();
}

TEST(MonkeyThroughTheGame, RoamingFromTheTitleFindsNothing) {
    Config c;
    c.seed = 21;
    c.events = 10000;
    const monkey::Report r = runMonkey(c);
    EXPECT_TRUE(r.ok()) << r.summary();
    EXPECT_GE(r.scenesVisited.size(), 2u) << r.summary();
}

TEST(MonkeyThroughTheGame, TheSameSeedPlaysTheSameRun) {
    Config c;
    c.seed = 9;
    c.events = 1500;
    Config paced = c;
    paced.paceDecodes = true;  // (the time between frames given to the decoders changes nothing played)
    const monkey::Report a = runMonkey(c);
    for (const monkey::Report& b : {runMonkey(c), runMonkey(paced)}) {
        EXPECT_EQ(a.frames, b.frames);
        EXPECT_EQ(a.relaunches, b.relaunches);
        EXPECT_EQ(a.scenesVisited, b.scenesVisited);
        EXPECT_EQ(a.sceneNodeLevel, b.sceneNodeLevel);
    }
}

TEST(MonkeyTarget, AnUnknownScreenIsAFailedStart) {
    headless::TempDir data;
    headless::Config hc;
    hc.dataDir = data.str();
    headless::Session session(headless::nurseryGame(), hc);
    Config c;
    c.scene = "No_Such_View";
    Monkey m(session, c);
    m.start();
    ASSERT_FALSE(m.report().ok());
    EXPECT_EQ(m.report().faults.front().check, "target");
}

}  // namespace

namespace {

// Found by the soak (seed 1000): after the host's trace was cleared, expect-sound looked for
// sounds from an index past the end, so the second bath autoplay of a session always failed.
TEST(MonkeyHost, ExpectLinesStillSeeSoundsAfterTheTraceIsCleared) {
    headless::TempDir data;
    headless::Config hc;
    hc.dataDir = data.str();
    headless::Session session(headless::nurseryGame(), hc);
    ASSERT_TRUE(session.launch()) << session.error();
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 3; ++i) engine::audio().playEffect("button_press.mp3");
        EXPECT_TRUE(session.runLine("expect-sound button_press.mp3").ok) << "round " << round;
        session.clearEvents();
    }
}

}  // namespace
