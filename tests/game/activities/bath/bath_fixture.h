// The bath opened straight from launch in the headless host, with a hand that knows where each tool
// and bubble is and plays each stage the way a child would (touch down, moves, touch up).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/director/director.h"
#include "game/activities/bath/bath_view.h"
#include "game/app/state.h"
#include "tests/support/game_fixture.h"

namespace bathtest {

using engine::Vec2;

class BathTest : public headless::GameFixture {
protected:
    headless::Config config() override {
        headless::Config c;
        c.start = 1;
        return c;
    }
    void SetUp() override {
        GameFixture::SetUp();
        wait(1.1);  // the settings panel's input gate
        ASSERT_NE(bath(), nullptr) << "the chooser's row 1 did not open the bath";
    }

    Bath_View* bath() {
        engine::Scene* s = game().scene();
        if (!s) return nullptr;
        for (const auto& c : s->children())
            if (auto* b = dynamic_cast<Bath_View*>(c.get())) return b;
        return nullptr;
    }
    int stage() { return bath()->stage(); }

    // Where a node's position lands on the screen (the bath layer is not squeezed: no banner).
    static Vec2 onScreen(const engine::Node* n) { return n->parent()->convertToWorldSpace(n->position()); }

    // ---- one gesture per stage -----------------------------------------------------------------
    void fillTub() {
        tap(onScreen(bath()->tap()).x, onScreen(bath()->tap()).y);
        wait(5.6);
    }
    void closeTap() {
        tap(onScreen(bath()->tap()).x, onScreen(bath()->tap()).y);
        wait(1.2);  // the shadows pop in
    }
    // Picks toy k and lets it go at `to` after one move there.
    void carryToy(int k, Vec2 to) {
        game().down(bath()->toyShadow(k)->position());
        game().move(to);
        game().up(to);
    }
    Vec2 waterToyCentre(int k) { return onScreen(bath()->waterToy(k)); }
    void placeToy(int k) {
        carryToy(k, waterToyCentre(k));
        wait(0.3);
    }
    void placeAllToys() {
        for (int k = 1; k <= 3; ++k) placeToy(k);
        wait(0.5);
    }
    // Picks a tool that waits on the panel (anchor at its bottom centre).
    void pickTool(const engine::Sprite* tool) { game().down(tool->position() + Vec2{0, 40}); }
    // Where the finger holds the bottle so that its top edge is at y.
    Vec2 bottleTopAt(float y) { return {391, y - bath()->carried()->contentSize().height}; }
    void pour() {
        pickTool(bath()->bubbleBottle());
        game().move(bottleTopAt(632));
        game().up(bottleTopAt(632));
        wait(6.5);  // tilt, pour, leave, the soap pops in
    }
    // The finger under which the soap's (or the rub hand's) probe lies on point `p`.
    Vec2 probeOn(Vec2 p) { return {p.x - 2, p.y - bath()->carried()->contentSize().height / 2 - 2}; }
    // The finger whose spray strip covers `p`.
    static Vec2 sprayOn(Vec2 p) { return {p.x + 115, p.y + 100}; }

    // Moves over the body's bubbles (as placed) until the stage changes; returns the move count.
    int sweepBody(bool spray, int stopAfter = 1000) {
        const int startStage = stage();
        int moves = 0;
        for (int pass = 0; pass < 3 && stage() == startStage && moves < stopAfter; ++pass)
            for (int i = 0; i < 45 && stage() == startStage && moves < stopAfter; ++i, ++moves) {
                Vec2 b = bath()->bodyBubble(i)->position();
                game().move(spray ? sprayOn(b) : probeOn(b));
            }
        return moves;
    }
    // Moves over the head bubbles until `limit` of them were foamed or washed, or the stage changed;
    // returns how many were.
    int sweepHead(bool spray, int limit = 1000) {
        const int startStage = stage();
        const int startCount = bath()->cleaningCounter();
        auto done = [&] { return bath()->cleaningCounter() - startCount; };
        for (int pass = 0; pass < 3; ++pass)
            for (int j = 0; j < 15; ++j) {
                if (stage() != startStage || done() >= limit) return done();
                Vec2 b = bath()->headBubble(j)->position();
                game().move(spray ? sprayOn(b) : probeOn(b));
            }
        return done();
    }
    void soapAll() {
        pickTool(bath()->soapStand());
        sweepBody(false);
        game().up({100, 100});
        wait(1.5);  // the soap leaves, the shower pops in
    }
    void rinseBody() {
        pickTool(bath()->shower());
        sweepBody(true);
        game().up({100, 100});
        wait(1.5);
    }
    void shampoo() {
        pickTool(bath()->shampoo());
        game().move({372.74f, 700});
        game().up({372.74f, 700});
        wait(3.6);  // to the head, spray, leave
    }
    void rubAll() {
        game().down({100, 100});
        sweepHead(false);
        game().up({100, 100});
        wait(1.5);
    }
    // Plays from the empty tub to the given stage.
    void playTo(int target) {
        if (target == bath::Tub_Empty) return;
        fillTub();
        if (target == bath::Water_Running) return;
        closeTap();
        if (target == bath::Toys) return;
        placeAllToys();
        if (target == bath::Bubble_Bath) return;
        pour();
        if (target == bath::Soap) return;
        soapAll();
        if (target == bath::Shower) return;
        rinseBody();
        if (target == bath::Shampoo) return;
        shampoo();
        if (target == bath::Rub) return;
        rubAll();
    }
    // The id the audio gave the first play of `file` since `from` (0: none).
    int64_t playId(const std::string& file, size_t from = 0) {
        auto plays = events("sound", "file", file, from);
        return plays.empty() ? 0 : static_cast<int64_t>(plays[0]->num("id"));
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

}  // namespace bathtest
