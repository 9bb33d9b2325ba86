// The room opened straight from launch in the headless host, with a hand that knows where every
// piece, toy, tool and spot is and plays each stage the way a child would (touch down, moves,
// touch up). The room's layer is not squeezed here (no banner), so design points are screen points.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/director.h"
#include "game/activities/room/room_view.h"
#include "game/app/state.h"
#include "tests/support/game_fixture.h"

namespace roomtest {

using engine::Vec2;
using room::Tool;

class RoomTest : public headless::GameFixture {
protected:
    headless::Config config() override {
        headless::Config c;
        c.start = 6;
        return c;
    }
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_NE(room(), nullptr) << "the chooser's row 6 did not open the room";
        wait(kDustbinIn);
    }

    // The dustbin slides in for 1.5 s; every touch before is ignored.
    static constexpr double kDustbinIn = 1.6;
    // A drop keeps the carried sprite busy for 1 s (it waits for the next hint).
    static constexpr double kAfterDrop = 1.05;
    // A hand-over: 0.5 s, the 1 s slide and the 1 s trailing wait.
    static constexpr double kHandOver = 2.55;

    Room_Cleaning_View* room() {
        engine::Scene* s = game().scene();
        if (!s) return nullptr;
        for (const auto& c : s->children())
            if (auto* r = dynamic_cast<Room_Cleaning_View*>(c.get())) return r;
        return nullptr;
    }
    int stage() { return room()->stage(); }

    // ---- trash and toys ------------------------------------------------------------------------
    Vec2 binCentre() { return room()->dustbin()->position(); }
    void carryTrash(int n, Vec2 to) {
        game().down(room()->trash(n)->position());
        game().move(to);
        game().up(to);
    }
    void dropTrash(int n) {
        carryTrash(n, binCentre());
        wait(kAfterDrop);
    }
    void allTrash() {
        for (int n = 1; n <= room::kTrashCount; ++n) dropTrash(n);
        wait(kHandOver - kAfterDrop);
    }
    void carryToy(int n, Vec2 to) {
        game().down(room()->toy(n)->position());
        game().move(to);
        game().up(to);
    }
    void placeToy(int n) {
        carryToy(n, room()->toyPlace(n)->position());
        wait(kAfterDrop);
    }
    void allToys() {
        for (int n = 1; n <= room::kToyCount; ++n) placeToy(n);
        wait(kHandOver - kAfterDrop);   // the web tool slides in
    }

    // ---- tools and spots ---------------------------------------------------------------------------
    // Where the finger holds a tool (its home box's centre).
    Vec2 grip(Tool t) { return room()->tool(t)->boundingBox().center(); }
    void takeTool(Tool t) { game().down(grip(t)); }
    // The finger under which the tool's test spot lies on `spot`'s centre: the web tool's probe
    // sits about 190 above the finger, the broom's at its bottom-left corner, the mop's near its
    // lower left.
    static Vec2 fingerFor(Tool t, Vec2 spot) {
        switch (t) {
            case Tool::Web_Tool: return spot + Vec2{-15, -192};
            case Tool::Broom: return spot + Vec2{52, 295};
            case Tool::Water_Mob: return spot + Vec2{115, 280};
        }
        return spot;
    }
    // `moves` moves over spot k with the tool already taken, a frame apart, swaying a little.
    void rubSpot(Tool t, int k, int moves) {
        for (int i = 0; i < moves; ++i) {
            const Vec2 sway{i % 2 ? 10.0f : -10.0f, 0};
            game().move(fingerFor(t, room()->spot(t, k)->position()) + sway);
            frame();
        }
    }
    // Cleans every spot of the tool (125 moves each) and lets go.
    void cleanWith(Tool t) {
        takeTool(t);
        for (int k = 1; k <= room::kSpotCount[t]; ++k) rubSpot(t, k, 125);
        game().up({700, 100});
        wait(kHandOver);
    }
    // Plays from the start to the beginning of `target`.
    void playTo(int target) {
        if (target == room::Trash) return;
        allTrash();
        if (target == room::Toys) return;
        allToys();
        if (target == room::Cobwebs) return;
        cleanWith(Tool::Web_Tool);
        if (target == room::Floor_Dust) return;
        cleanWith(Tool::Broom);
        if (target == room::Stains) return;
        cleanWith(Tool::Water_Mob);
    }

    int timesPlayed(const std::string& file, size_t from = 0) {
        return static_cast<int>(events("sound", "file", file, from).size());
    }
    std::vector<std::string> logLines(size_t from = 0) {
        std::vector<std::string> out;
        for (const auto* e : events("log", {}, {}, from)) out.push_back(e->str("text"));
        return out;
    }
};

}  // namespace roomtest
