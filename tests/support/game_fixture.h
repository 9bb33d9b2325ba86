// The test fixture for scenario tests: launches a game in the headless host with a fresh temp data
// dir, keeps its trace in memory and offers tap/drag/wait/key helpers in design units, through the
// same code the script runner uses. GameFixture plays the nursery game (link nursery_headless_game);
// HeadlessFixture takes any GameEntry (link nursery_headless).
//
//   class TitleTest : public headless::GameFixture {};
//   TEST_F(TitleTest, PlayOpensTheChooser) {
//       wait(2);
//       tap("ZUB_MS_Play.png");
//       wait(2);
//       EXPECT_EQ(game().sceneTitle(), "ZUB_Level_Screen");
//       EXPECT_TRUE(game().has("sound", "file", "button_press.mp3"));
//   }
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/node.h"
#include "platform/headless/game_entry.h"
#include "platform/headless/session.h"
#include "tests/support/temp_dir.h"
#include "tests/support/trace_query.h"

namespace headless {

class HeadlessFixture : public ::testing::Test {
protected:
    // The game to launch.
    virtual GameEntry entry() = 0;
    // Seed 1, a 768 x 1024 frame, no banner. The data dir is always the fixture's temp dir.
    virtual Config config() { return {}; }

    void SetUp() override { start(); }
    void TearDown() override { session_.reset(); }

    // Launches (again): a second launch keeps the data dir, as a restarted game would.
    void start() {
        session_.reset();
        Config c = config();
        c.dataDir = data_.str();
        session_ = std::make_unique<Session>(entry(), c);
        ASSERT_TRUE(session_->launch()) << session_->error();
    }
    void relaunch() { start(); }

    Session& game() { return *session_; }
    const std::filesystem::path& dataDir() const { return data_.path(); }

    // ---- helpers in design units; a picture helper fails the test when the picture is missing ----
    void wait(double seconds) { game().wait(seconds); }
    void frame() { game().frame(); }
    void tap(float x, float y) { game().tap({x, y}); }
    void tap(std::string_view picture, engine::Vec2 offset = {}) {
        if (auto p = at(picture)) game().tap(*p + offset);
    }
    void drag(engine::Vec2 from, engine::Vec2 to, double seconds = kDefaultDragSeconds, int moves = kDefaultDragMoves) {
        game().drag(from, to, seconds, moves);
    }
    void drag(std::string_view picture, engine::Vec2 to, double seconds = kDefaultDragSeconds) {
        if (auto p = at(picture)) game().drag(*p, to, seconds);
    }
    void key(int code) { game().key(code); }
    void back() { game().key(6); }
    // Any script text (several lines); fails the test with the script's own message.
    void play(std::string_view script) {
        RunResult r = game().runScript(script);
        EXPECT_TRUE(r.ok) << r.message;
    }
    // Where a picture is now (the centre of its world box), failing the test when it is not there.
    std::optional<engine::Vec2> at(std::string_view picture) {
        engine::Node* n = game().findPicture(picture);
        if (!n) {
            ADD_FAILURE() << "no visible on-screen picture '" << picture << "' in " << game().sceneTitle();
            return std::nullopt;
        }
        return n->worldBoundingBox().center();
    }

    // ---- trace (tests/support/trace_query.h over the session's events) ---------------------------
    std::vector<const engine::TraceEvent*> events(std::string_view ev, std::string_view key = {},
                                                  std::string_view value = {}, size_t from = 0) {
        return trace::find(game().events(), ev, key, value, from);
    }
    std::vector<std::string> played(size_t from = 0) { return trace::played(game().events(), from); }
    std::vector<std::string> adCalls(size_t from = 0) { return trace::adCalls(game().events(), from); }
    std::vector<std::string> scenes(size_t from = 0) { return trace::scenes(game().events(), from); }
    std::vector<std::string> logLines(size_t from = 0) { return trace::logLines(game().events(), from); }
    std::vector<trace::StageChange> stages(std::string_view scene = {}, size_t from = 0) {
        return trace::stages(game().events(), scene, from);
    }

private:
    TempDir data_;
    std::unique_ptr<Session> session_;
};

// The nursery game itself.
class GameFixture : public HeadlessFixture {
protected:
    GameEntry entry() override { return nurseryGame(); }
};

}  // namespace headless
