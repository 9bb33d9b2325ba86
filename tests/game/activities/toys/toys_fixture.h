// The toy repair opened straight from launch in the headless host, with a hand that taps the toy
// the baby asks for and puts the puzzle's pieces back where they belong, in any order.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/director.h"
#include "game/activities/toys/puzzle_playarea.h"
#include "game/activities/toys/puzzle_view.h"
#include "game/app/state.h"
#include "tests/support/game_fixture.h"

namespace toystest {

using engine::Vec2;

// The puzzle takes touches 3.6 s after it is built; it is pushed 0.3 s after the tap and slides in 0.5 s.
inline constexpr double kUntilPuzzleTakesTouches = 0.3 + 3.7;
// From the last placement: the check (0.2 s), the pop (3 s), the return step (2 s), three jumps
// (1.5 s) and the next bubble (0.4 s and a few frames of draws).
inline constexpr double kUntilNextAsk = 0.2 + 3 + 2 + 1.5 + 0.6;
inline const std::vector<int> kInOrder = {1, 2, 3, 4, 5, 6, 7};

class ToysTest : public headless::GameFixture {
protected:
    headless::Config config() override {
        headless::Config c;
        c.start = 7;
        return c;
    }
    void SetUp() override {
        GameFixture::SetUp();
        wait(1.2);  // the panel's gate (1 s); the bubble has popped up (0.3 + 0.4 s)
        ASSERT_NE(area(), nullptr) << "the chooser's row 7 did not open the toy repair";
    }

    template <class T>
    static T* layerOf(engine::Scene* s) {
        if (!s) return nullptr;
        for (const auto& c : s->children())
            if (auto* l = dynamic_cast<T*>(c.get())) return l;
        return nullptr;
    }
    Puzzle_PlayArea* area() {
        for (const auto& s : engine::director().stack())
            if (auto* a = layerOf<Puzzle_PlayArea>(s.get())) return a;
        return nullptr;
    }
    Puzzle_View* puzzle() { return layerOf<Puzzle_View>(engine::director().runningScene()); }
    static Vec2 centre(const engine::Node* n) { return n->worldBoundingBox().center(); }

    void tapToy(int n) { game().tap(centre(area()->toy(n))); }
    // Taps the toy the bubble shows and waits until its puzzle takes touches.
    void openAsked() {
        tapToy(area()->askedToy());
        wait(kUntilPuzzleTakesTouches);
    }
    // Takes piece i and lets it go `off` away from the centre of its place.
    void placePiece(int i, Vec2 off = {}) {
        game().down(centre(puzzle()->loosePiece(i)));
        const Vec2 to = centre(puzzle()->placedPiece(i)) + off;
        game().move(to);
        game().up(to);
    }
    void solve(const std::vector<int>& order) {
        for (int i : order) {
            placePiece(i);
            wait(0.1);
        }
    }
    // The asked toy, its puzzle in order, and back to the next ask.
    void repairAsked() {
        openAsked();
        ASSERT_NE(puzzle(), nullptr) << "no puzzle after tapping the asked toy";
        solve(kInOrder);
        wait(kUntilNextAsk);
    }
    int timesPlayed(const std::string& file, size_t from = 0) {
        return static_cast<int>(events("sound", "file", file, from).size());
    }
    int pops(size_t from = 0) { return static_cast<int>(events("scene", "op", "pop", from).size()); }
    std::vector<std::string> logLines(size_t from = 0) {
        std::vector<std::string> out;
        for (const auto* e : events("log", {}, {}, from)) out.push_back(e->str("text"));
        return out;
    }
};

}  // namespace toystest
