// The room's repair popups opened straight from launch in the headless host: the popup is pushed
// over the title screen, as the room pushes it, so that its pop can be seen returning to what lay
// below. Gestures go through the engine's own touch path, in design units.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/director/director.h"
#include "engine/scene/layer.h"
#include "game/app/state.h"
#include "game/common/exit_popup.h"
#include "tests/support/game_fixture.h"

namespace roompoptest {

using engine::Vec2;

struct Screen {
    int frameW = 768, frameH = 1024, bannerHeight = 0;
};
// The tablet with the top banner that squeezes every screen's layer.
inline constexpr Screen kSqueezed{1536, 2048, 100};

template <class P>
class PopupTest : public headless::GameFixture {
protected:
    virtual Screen screen() const { return {}; }
    headless::Config config() override {
        headless::Config c;
        const Screen s = screen();
        c.frameW = s.frameW;
        c.frameH = s.frameH;
        c.bannerHeight = s.bannerHeight;
        c.screenshots = shots_.str();
        return c;
    }
    void SetUp() override {
        GameFixture::SetUp();
        below_ = game().sceneTitle();
        engine::director().pushScene(P::createScene());
        frame();
        ASSERT_NE(popup(), nullptr) << "the popup did not open";
    }

    P* popup() {
        engine::Scene* s = game().scene();
        if (!s) return nullptr;
        for (const auto& c : s->children())
            if (auto* p = dynamic_cast<P*>(c.get())) return p;
        return nullptr;
    }
    // Where a node of the popup stands on the screen (the layer may be squeezed).
    static Vec2 onScreen(const engine::Node* n) { return n->parent()->convertToWorldSpace(n->position()); }
    // The screen point over a point of the popup layer's space.
    Vec2 screenOf(Vec2 layerPoint) { return popup()->convertToWorldSpace(layerPoint); }

    int pops(size_t from = 0) { return static_cast<int>(events("scene", "op", "pop", from).size()); }
    bool backBelow() { return game().sceneTitle() == below_; }
    int timesPlayed(const std::string& file, size_t from = 0) {
        return static_cast<int>(events("sound", "file", file, from).size());
    }
    std::vector<std::string> logLines(size_t from = 0) {
        std::vector<std::string> out;
        for (const auto* e : events("log", {}, {}, from)) out.push_back(e->str("text"));
        return out;
    }
    // Plays one of the popups' scripts (game/activities/room/NAME) to its end, its screenshots
    // into a temp dir (left out without a compositor). Returns the number of screenshots taken.
    size_t playScript(const std::string& name) {
        std::ifstream in(std::string(NURSERY_SOURCE_DIR) + "/game/activities/room/" + name);
        EXPECT_TRUE(in) << "no script " << name;
        std::string text, line;
        while (std::getline(in, line))
            if (headless::Session::canRender() || line.rfind("screenshot", 0) != 0) text += line + "\n";
        const size_t m = game().mark();
        play(text);
        return events("screenshot", {}, {}, m).size();
    }
    // Any key opens the exit popup over the popup; returns it (null when none opened).
    Exit_PopUp_Ad_View* openExitPopup() {
        key(engine::kKeyBack);
        for (const auto& c : popup()->children())
            if (auto* e = dynamic_cast<Exit_PopUp_Ad_View*>(c.get())) return e;
        return nullptr;
    }
    void pressNo(Exit_PopUp_Ad_View* exit) { game().tap(exit->noButton()->worldBoundingBox().center()); }

    // A second finger, straight into the engine's dispatch (the script's finger is another id).
    static void secondFinger(int phase, Vec2 p) {
        auto& d = engine::director().eventDispatcher();
        const Vec2 view = engine::director().convertToUI(p);
        if (phase == 0) d.touchBegan(2, view);
        if (phase == 1) d.touchMoved(2, view);
        if (phase == 2) d.touchEnded(2, view);
    }

    std::string below_;
    headless::TempDir shots_;
};

}  // namespace roompoptest
