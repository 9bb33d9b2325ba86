// The bath opened straight from launch in the headless host (the activity fixture), with a hand
// that finds each tool and bubble by its node name and plays each stage the way a child would
// (touch down, moves, touch up).
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/director/director.h"
#include "game/activities/bath/bath_view.h"
#include "game/app/state.h"
#include "engine/base/log.h"
#include "tests/support/activity_fixture.h"

namespace bathtest {

using engine::Vec2;

// The bath as its tests see it: the scene's few counters and its pictures by node name.
class BathNodes {
public:
    BathNodes(headless::Session& game, Bath_View* view) : game_(game), view_(view) {}
    // the scene's own state and steps
    int stage() const { return view_->stage(); }
    bool isDragging() const { return view_->isDragging(); }
    int cleaningCounter() const { return view_->cleaningCounter(); }
    int logIndex() const { return view_->logIndex(); }
    int bannerState() const { return view_->bannerState(); }
    void Lips_Expression(int type) { view_->Lips_Expression(type); }
    const auto& children() const { return view_->children(); }
    // the pictures, by the names the bath gives them
    engine::Sprite* tap() const { return sprite("tap"); }
    engine::Sprite* waterBack() const { return sprite("water_back"); }
    engine::Sprite* waterFront() const { return sprite("water_front"); }
    engine::Sprite* waterToy(int k) const { return sprite(engine::format("water_toy_%d", k)); }
    engine::Sprite* toyShadow(int k) const { return sprite(engine::format("toy_shadow_%d", k)); }
    engine::Sprite* bubbleBottle() const { return sprite("bubble_bottle"); }
    engine::Sprite* soapStand() const { return sprite("soap_stand"); }
    engine::Sprite* soapInStand() const { return sprite("soap_in_stand"); }
    engine::Sprite* shower() const { return sprite("shower"); }
    engine::Sprite* shampoo() const { return sprite("shampoo"); }
    engine::Sprite* shampooSpread() const { return sprite("shampoo_spread"); }
    engine::Sprite* carried() const { return sprite("carried_tool"); }
    engine::Sprite* bodyBubble(int i) const { return sprite(engine::format("body_bubble_%d", i)); }
    engine::Sprite* bodyDrop(int i) const { return sprite(engine::format("body_drop_%d", i)); }
    engine::Sprite* headBubble(int j) const { return sprite(engine::format("head_bubble_%d", j)); }
    engine::Sprite* lips() const { return sprite("baby_lips"); }
    engine::Sprite* eyelids() const { return sprite("baby_eyelids"); }
    engine::Sprite* background() const { return sprite("background"); }
    engine::Sprite* progressBack() const { return sprite("progress_back"); }
    float percentage() const { return dynamic_cast<engine::ProgressTimer*>(game_.node("progress_bar"))->percentage(); }
    engine::ParticleSystem* tapWater() const { return particle("tap_water"); }
    engine::ParticleSystem* soapParticle() const { return particle("soap_particle"); }
    engine::ParticleSystem* showerParticle() const { return particle("shower_particle"); }
    engine::ParticleSystem* tubBubbles() const { return particle("tub_bubbles"); }

private:
    engine::Sprite* sprite(const std::string& name) const {
        auto* s = dynamic_cast<engine::Sprite*>(game_.node(name));
        EXPECT_NE(s, nullptr) << "no picture named " << name;
        return s;
    }
    engine::ParticleSystem* particle(const std::string& name) const {
        auto* p = dynamic_cast<engine::ParticleSystem*>(game_.node(name));
        EXPECT_NE(p, nullptr) << "no particle effect named " << name;
        return p;
    }
    headless::Session& game_;
    Bath_View* view_;
};

class BathTest : public headless::ActivityFixture {
protected:
    int activity() const override { return 1; }
    void SetUp() override {
        ActivityFixture::SetUp();
        ASSERT_NE(bath(), nullptr) << "the chooser's row 1 did not open the bath";
    }

    BathNodes* bath() {
        engine::Scene* s = game().scene();
        if (!s) return nullptr;
        for (const auto& c : s->children())
            if (auto* b = dynamic_cast<Bath_View*>(c.get())) {
                nodes_.emplace(game(), b);
                return &*nodes_;
            }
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
    std::optional<BathNodes> nodes_;

    // The id the audio gave the first play of `file` since `from` (0: none).
    int64_t playId(const std::string& file, size_t from = 0) {
        auto plays = events("sound", "file", file, from);
        return plays.empty() ? 0 : static_cast<int64_t>(plays[0]->num("id"));
    }
    int timesPlayed(const std::string& file, size_t from = 0) { return plays(file, from); }
};

}  // namespace bathtest
