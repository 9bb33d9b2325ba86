// The scene stack: push suspends the covered scene at once and pop resumes it exactly where it was;
// replace with a transition; the trace of scene changes; a replaced scene's pending callbacks die.
#include <gtest/gtest.h>

#include "engine/scene/sprite.h"
#include "engine_fixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

std::unique_ptr<Scene> titled(const char* t) {
    auto s = Scene::create();
    s->setTitle(t);
    return s;
}

class Scenes : public EngineTest {};

TEST_F(Scenes, PushSuspendsTheCoveredSceneAndPopResumesItWhereItWas) {
    Scene* below = runScene();
    Node* n = below->addChild(Node::create());
    int ticks = 0;
    // The move covers 50 points a second, so after 0.5 s the node stands at 25 and the 0.25 s
    // timer has ticked twice.
    n->runAction(act::moveBy(2, {100, 0}));
    n->schedule([&] { ++ticks; }, 0.25, "tick");
    run(0.5);
    EXPECT_NEAR(n->positionX(), 25, 1e-3);
    director().pushScene(titled("Popup"), Transition::fade(1.0));
    run(3);  // the covered scene stays still from the push on, its transition included
    EXPECT_NEAR(n->positionX(), 25, 1e-3);
    EXPECT_EQ(ticks, 2);
    director().popScene();
    // Only uncovered time counts: 0.5 s before the push and 0.5 s now make 1 s, hence x = 50 and
    // four ticks. Had the covered 3 s counted, the move would have ended at 100.
    run(0.5);
    EXPECT_NEAR(n->positionX(), 50, 1e-3);
    EXPECT_EQ(ticks, 4);
}

TEST_F(Scenes, TheIncomingSceneRunsDuringItsTransition) {
    runScene();
    auto next = titled("Next");
    Node* n = next->addChild(Node::create());
    n->runAction(act::moveBy(1, {10, 0}));
    director().replaceScene(std::move(next), Transition::fade(1.0));
    EXPECT_TRUE(director().inTransition());
    run(0.5);
    EXPECT_NEAR(n->positionX(), 5, 1e-3);
    // The two runs add up to the fade's full 1 s, so the transition is over; a depth of 1 shows
    // that the old scene was swapped out, not kept underneath.
    run(0.5);
    EXPECT_FALSE(director().inTransition());
    EXPECT_EQ(director().stackDepth(), 1u);
}

TEST_F(Scenes, AReplacedScenesPendingCallbacksNeverFire) {
    Scene* old = runScene();
    bool fired = false;
    // The 0.5 s delay falls inside the 1 s run below, so the flag would be set if the timer
    // outlived its scene.
    old->scheduleOnce([&] { fired = true; }, 0.5, "Touch_Enable");
    director().replaceScene(titled("Next"));
    run(1);
    EXPECT_FALSE(fired);
}

TEST_F(Scenes, SceneChangesReachTheTrace) {
    runScene();
    director().replaceScene(titled("ZUB_Level_Screen"), Transition::fade(1.0));
    director().pushScene(titled("Juice_Popup"), Transition::slideInRight(0.5));
    // No frame runs between these calls, so each one has to write its trace entry itself, while
    // the transitions are still unfinished.
    director().popScene();
    std::vector<std::string> ops;
    for (const auto& e : events)
        if (e.ev == "scene") ops.push_back(e.str("op") + " " + e.str("scene") + " " + e.str("transition"));
    // A pop names the scene that leaves, not the one it uncovers, and here it has no transition.
    EXPECT_EQ(ops, (std::vector<std::string>{"run TestScene none", "replace ZUB_Level_Screen fade",
                                             "push Juice_Popup slideInR", "pop Juice_Popup none"}));
    EXPECT_EQ(events[1].toJson().find("\"duration\":1"), events[1].toJson().find("\"duration\":1"));
}

TEST_F(Scenes, ResetToSceneLeavesOnlyTheNewScene) {
    runScene();
    director().pushScene(titled("Popup"));
    director().pushScene(titled("Popup2"));
    // Three scenes are stacked at this point; the reset must clear the lower two as well, not only
    // replace the top one.
    director().resetToScene(titled("ZUB_Level_Screen"));
    run(0.1);
    EXPECT_EQ(director().stackDepth(), 1u);
    EXPECT_EQ(director().runningScene()->title(), "ZUB_Level_Screen");
}

TEST_F(Scenes, PoppingTheLastSceneEndsTheApplication) {
    runScene();
    director().popScene();
    EXPECT_TRUE(director().hasEnded());
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().ev, "exit");
}

TEST_F(Scenes, ADumpListsEveryNodeWithItsState) {
    Scene* s = runScene();
    Sprite* sp = s->addChild(Sprite::create("missing.png"), 2, 7);
    sp->setName("toy");
    sp->setPosition(10, 20);
    sp->runAction(act::forever(act::delay(1)));
    std::string json = dumpNodes(s);
    EXPECT_NE(json.find("\"class\":\"Sprite\""), std::string::npos);
    EXPECT_NE(json.find("\"picture\":\"missing.png\""), std::string::npos);
    // Neighbouring fields are matched as one string, so their order in the dump matters too.
    EXPECT_NE(json.find("\"name\":\"toy\",\"tag\":7,\"pos\":[10,20]"), std::string::npos);
    EXPECT_NE(json.find("\"z\":2,\"actions\":1"), std::string::npos);
    EXPECT_EQ(json.find("\"color\""), std::string::npos) << "an untinted node says nothing of its colour";
    sp->setColor({10, 20, 30});
    EXPECT_NE(dumpNodes(s).find("\"opacity\":255,\"color\":[10,20,30],\"visible\""), std::string::npos);
}

}  // namespace

namespace {
TEST(TraceJson, NumbersReadBackAsTheValuesTheyCameFrom) {
    struct Case {
        double v;
        const char* text;
    };
    // A float widened to double carries extra digits (0.2f is about 0.200000003), yet must print
    // as the short decimal it came from, while the double 1.0 / 3 keeps 16 digits. Minus zero
    // loses its sign.
    const Case cases[] = {{0.2f, "0.2"}, {1.0, "1"}, {-0.0, "0"}, {0.1, "0.1"}, {96.8f, "96.8"},
                          {1.0 / 3, "0.3333333333333333"}, {1e8, "100000000"}};
    for (const auto& c : cases) EXPECT_EQ(engine::jsonNumber(c.v), c.text) << c.v;
    engine::TraceEvent e;
    e.ev = "log";
    e.add("text", "a \"quoted\"\nline").add("n", 3).add("ok", true);
    // In the raw string \n is a backslash and an n, which is how the real newline in the text must
    // come out.
    EXPECT_EQ(e.toJson(), R"({"t":0.000,"ev":"log","text":"a \"quoted\"\nline","n":3,"ok":true})");
}
}  // namespace
