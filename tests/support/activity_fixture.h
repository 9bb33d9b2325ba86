// The fixture of an activity's scenario tests: the game launched straight into activity N (as
// --start N does), its input gate waited out, and a hand that plays it by node names (@name: in
// scripts): pick a tool, sweep it over spots, let go; with the plays of a sound and the stage
// changes read back from the trace.
//
//   class CareTest : public headless::ActivityFixture {
//       int activity() const override { return 3; }
//   };
//   TEST_F(CareTest, TheTowelDriesEverySpot) {
//       pick("towel");
//       sweep(spotPoints("wet_spot", 12), [&] { return stage() != 1; });
//       release();
//       EXPECT_EQ(stage(), 11);
//       EXPECT_EQ(plays("MP_towel rub.mp3"), 1);
//   }
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/game_fixture.h"

namespace headless {

class ActivityFixture : public GameFixture {
protected:
    // The chooser's number of the activity under test.
    virtual int activity() const = 0;
    // Seconds waited after launch before the test starts (the settings panel opens input at 1 s).
    virtual double settle() const { return 1.1; }
    // The activity's stage before its first change (which is not traced): a tag's -1 by default.
    virtual int initialStage() const { return -1; }

    Config config() override {
        Config c;
        c.start = activity();
        return c;
    }
    void SetUp() override {
        GameFixture::SetUp();
        if (HasFatalFailure()) return;
        wait(settle());
    }

    // ---- nodes by name ----------------------------------------------------------------------------
    // Any node of the running scene with that name, hidden or parked too; fails the test if none.
    engine::Node* node(std::string_view name) {
        engine::Node* n = game().node(name);
        if (!n) ADD_FAILURE() << "no node named '" << name << "' in " << game().sceneTitle();
        return n;
    }
    template <class T>
    T* nodeAs(std::string_view name) {
        return dynamic_cast<T*>(node(name));
    }
    // The centre of a node's box on the screen: where a finger lands on it.
    engine::Vec2 centre(std::string_view name) {
        engine::Node* n = node(name);
        return n ? n->worldBoundingBox().center() : engine::Vec2{};
    }
    // A node's position in its parent: where the game's own hit tests look for it.
    engine::Vec2 position(std::string_view name) {
        engine::Node* n = node(name);
        return n ? n->position() : engine::Vec2{};
    }
    // The positions of "<prefix>_0" .. "<prefix>_<count - 1>".
    std::vector<engine::Vec2> spotPoints(std::string_view prefix, int count, engine::Vec2 offset = {}) {
        std::vector<engine::Vec2> out;
        for (int i = 0; i < count; ++i) out.push_back(position(std::string(prefix) + "_" + std::to_string(i)) + offset);
        return out;
    }

    // ---- the hand ---------------------------------------------------------------------------------
    // Finger down on the named node (plus `offset`): picks up a tool that waits there.
    void pick(std::string_view name, engine::Vec2 offset = {}) { game().down(centre(name) + offset); }
    void moveTo(engine::Vec2 p) { game().move(p); }
    void release(engine::Vec2 p = {100, 100}) { game().up(p); }
    // One move to each point in turn, for at most `passes` rounds, until `until` says so (checked
    // before every move). Returns the number of moves made.
    int sweep(const std::vector<engine::Vec2>& points, const std::function<bool()>& until = {}, int passes = 3) {
        int moves = 0;
        for (int pass = 0; pass < passes; ++pass)
            for (const engine::Vec2& p : points) {
                if (until && until()) return moves;
                game().move(p);
                ++moves;
            }
        return moves;
    }

    // ---- the trace --------------------------------------------------------------------------------
    size_t mark() { return game().mark(); }
    int plays(std::string_view file, size_t from = 0) { return trace::timesPlayed(game().events(), file, from); }
    // The stage changes of the running activity since `from`.
    std::vector<trace::StageChange> stageChanges(size_t from = 0) { return stages(game().sceneTitle(), from); }
    // The activity's stage as its last "stage" event left it (initialStage() before the first).
    int stage() {
        const auto changes = stageChanges();
        return changes.empty() ? initialStage() : changes.back().to;
    }
};

}  // namespace headless
