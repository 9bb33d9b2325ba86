// A kitchen popup pushed over a plain stand-in for the meal in the headless host, with a hand that
// finds the popup's pictures by name and plays each step the way a child would.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/director/director.h"
#include "engine/scene/layer.h"
#include "game/app/state.h"
#include "tests/support/game_fixture.h"
#include "tests/support/trace_query.h"

namespace kitchentest {

using engine::Vec2;

inline constexpr const char* kStandIn = "Meal_Stand_In";

template <class Popup>
class KitchenPopupTest : public headless::GameFixture {
protected:
    headless::Config config() override { return config_; }
    void SetUp() override {
        GameFixture::SetUp();
        auto meal = engine::Scene::create();
        meal->setTitle(kStandIn);
        engine::director().replaceScene(std::move(meal));
        wait(0.1);
        engine::director().pushScene(Popup::createScene());
        wait(1.1);   // the settings panel's input gate
        ASSERT_NE(popup(), nullptr);
    }

    Popup* popup() {
        engine::Scene* s = game().scene();
        if (!s) return nullptr;
        for (const auto& c : s->children())
            if (auto* p = dynamic_cast<Popup*>(c.get())) return p;
        return nullptr;
    }
    bool popped() { return game().sceneTitle() == kStandIn; }

    // The popup again, on a frame of that size under a banner of that height.
    void relaunchOn(int frameW, int frameH, int bannerHeight) {
        config_.frameW = frameW;
        config_.frameH = frameH;
        config_.bannerHeight = bannerHeight;
        SetUp();
    }
    // Plays the popup's own script (game/activities/eating/NAME) to its end; true when it popped.
    void playScript(const std::string& name) {
        std::ifstream in(std::string(NURSERY_SOURCE_DIR) + "/game/activities/eating/" + name);
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_FALSE(text.str().empty()) << "no script " << name;
        play(text.str());
    }

    // The popup's node of that name, shown or not (fails the test when there is none).
    engine::Node* named(const std::string& name) {
        engine::Node* found = find(popup(), name);
        if (!found) ADD_FAILURE() << "no node named " << name;
        return found;
    }
    // Where a node's position (or its picture's centre) lies on the screen, in design units.
    static Vec2 onScreen(const engine::Node* n) { return n->parent()->convertToWorldSpace(n->position()); }
    Vec2 centre(const std::string& name) { return named(name)->worldBoundingBox().center(); }

    // One finger: down at `from`, one move to `to`, up there.
    void carry(Vec2 from, Vec2 to) {
        game().down(from);
        game().move(to);
        game().up(to);
    }
    void tapAt(Vec2 p) { game().tap(p); }

    // The steps the popup's stage events went through, in order (its start not included).
    std::vector<int> stagesTraced(const char* scene) {
        std::vector<int> out;
        for (const auto& c : trace::stages(game().events(), scene)) out.push_back(c.to);
        return out;
    }
    int timesPlayed(const std::string& file, size_t from = 0) {
        int n = 0;
        for (const auto* e : events("sound", "file", file, from)) n += e->str("op") == "play";
        return n;
    }

private:
    headless::Config config_;
    static engine::Node* find(engine::Node* n, const std::string& name) {
        if (!n) return nullptr;
        if (n->name() == name) return n;
        for (const auto& c : n->children())
            if (engine::Node* f = find(c.get(), name)) return f;
        return nullptr;
    }
};

}  // namespace kitchentest
