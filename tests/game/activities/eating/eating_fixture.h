// The meal opened straight from launch in the headless host, with a hand that knows where each
// icon, food and the mouth are and serves a request the way a child would (touch down, moves, touch
// up). A popup is left as soon as it is up, as if its task had been done.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/director/director.h"
#include "game/activities/eating/eating_view.h"
#include "game/app/state.h"
#include "tests/support/game_fixture.h"

namespace eatingtest {


using engine::Vec2;
using namespace eating;

class EatingTest : public headless::GameFixture {
protected:
    headless::Config config() override {
        headless::Config c;
        c.start = 2;
        c.seed = seed();
        return c;
    }
    virtual uint32_t seed() const { return 1; }
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_NE(ev(), nullptr) << "the chooser's row 2 did not open the meal";
    }
    // The first request shows at 2.3 s; input opens 0.6 s later.
    void waitForFirstRequest() { wait(3.0); }

    Eating_View* ev() {
        engine::Scene* s = game().scene();
        if (!s) return nullptr;
        for (const auto& c : s->children())
            if (auto* e = dynamic_cast<Eating_View*>(c.get())) return e;
        return nullptr;
    }
    // The meal stays below while a popup covers it.
    Eating_View* meal() {
        for (const auto& s : engine::director().stack())
            for (const auto& c : s->children())
                if (auto* e = dynamic_cast<Eating_View*>(c.get())) return e;
        return nullptr;
    }
    bool popupUp() { return game().sceneTitle() != "Eating_View"; }

    // Where a node's position lands on the screen (no banner: the layer is not squeezed).
    static Vec2 onScreen(const engine::Node* n) { return n->parent()->convertToWorldSpace(n->position()); }
    Vec2 iconAt(int k) { return onScreen(ev()->icon(k)); }
    Vec2 lips() { return onScreen(ev()->lips()); }

    void tapIcon(int k) { game().tap(iconAt(k)); }
    void tapSlot(int i) { game().tap(onScreen(ev()->sideSlot(i))); }
    // The slot showing the asked food.
    int rightSlot() {
        for (int i = 0; i < ev()->sideItemCount(); ++i)
            if (ev()->sideSlot(i)->name() == nameOf(ev()->askedItem())) return i;
        return -1;
    }
    // Drags from `from` to `to` in a few moves and lets go there.
    void carry(Vec2 from, Vec2 to, int moves = 4) {
        game().down(from);
        for (int i = 1; i <= moves; ++i) game().move(from + (to - from) * (static_cast<float>(i) / moves));
        game().up(to);
    }
    // The finger under which the spoon's tip (its lower-left corner) lies on `p`.
    Vec2 spoonTipOn(Vec2 p) {
        const engine::Size s = ev()->dragHolder()->contentSize();
        return {p.x + s.width / 2 - 10, p.y + s.height / 2 - 10};
    }
    Vec2 scoopPoint() {
        const engine::Rect cup = ev()->tableItem(Ice_Cream)->boundingBox();
        return spoonTipOn({cup.minX() + 20, cup.midY() + 10});
    }
    Vec2 spoonFeedPoint() { return spoonTipOn(lips() + Vec2{-15, -10}); }

    // ---- serving one request -----------------------------------------------------------------------
    // Chooses the asked tool (and food) and waits until it stands on the table.
    void choose() {
        const int tool = toolOf(ev()->askedItem());
        tapIcon(tool);
        if (tool == Plate_Food || tool == Ice_Cream) {
            wait(1.8);   // the side panel comes in (the fourth ice cream grows in until 1.7 s)
            tapSlot(rightSlot());
            wait(2.1);   // out goes the panel, in comes the food, its sparkle and hint
            return;
        }
        wait(0.6);       // the popup's transition
        ASSERT_TRUE(popupUp()) << "tool " << tool << " pushed no popup";
        ActivityScene::Popup_Done(true);
        wait(1.1);       // the chair's wait, then the item
        wait(1.1);
    }
    void feed() {
        const int tool = ev()->currentTool();
        switch (tool) {
            case Plate_Food:
            case Apple_Plate:
                for (int i = 0; i < kTools[tool].pieceCount; ++i) {
                    carry(onScreen(ev()->piece(tool, i)), lips());
                    wait(2.0);   // chewing
                }
                break;
            case Milk_Bottle:
            case Banana_Milk_Bottle:
                carry(onScreen(ev()->tableItem(tool)), lips());
                wait(1.2);
                break;
            case Ice_Cream:
                for (int s = 0; s < kCupBites; ++s) {
                    game().down(ev()->spoon()->position());
                    game().move(scoopPoint());
                    game().move(spoonFeedPoint());
                    game().up(spoonFeedPoint());
                    wait(2.0);
                }
                break;
            default: FAIL() << "nothing served";
        }
        wait(1.2);   // the bubble closes, the tissue comes in and input opens
    }
    // Rubs the mouth until it is clean; returns the rubs it took.
    int wipe() {
        // The tissue takes touches once input opens, 1 s after it came in (after a drink that is
        // later than after a bite).
        for (int f = 0; f < 120 && !engine::director().eventDispatcher().isEnabled(); ++f) frame();
        game().down(onScreen(ev()->tissue()));
        int rubs = 0;
        while (ev()->tissueState() == kTissueRub && rubs < 400) {
            game().move(lips() + Vec2{(rubs % 2) ? 10.0f : -10.0f, 0});
            ++rubs;
        }
        game().up(lips());
        wait(1.3);   // the tissue leaves, the next request shows and input opens
        return rubs;
    }
    void serve() {
        choose();
        feed();
        wipe();
    }

    int timesPlayed(const std::string& file, size_t from = 0) {
        return static_cast<int>(events("sound", "file", file, from).size());
    }
    size_t mark() { return game().mark(); }
    // Whether the input gate was opened since `from`.
    bool inputOpened(size_t from) {
        for (const auto* e : events("input", {}, {}, from))
            if (e->flag("on")) return true;
        return false;
    }
};

}  // namespace eatingtest
