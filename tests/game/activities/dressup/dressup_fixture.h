// The dress-up opened straight from launch in the headless host, with a hand that knows where the
// icons and the strip's items are and taps them the way a child would.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/director/director.h"
#include "game/activities/dressup/dressup_view.h"
#include "game/app/state.h"
#include "tests/support/game_fixture.h"

namespace dressuptest {

using engine::Vec2;

class DressupTest : public headless::GameFixture {
protected:
    headless::Config config() override {
        headless::Config c;
        c.start = 5;
        return c;
    }
    void SetUp() override {
        GameFixture::SetUp();
        wait(2.3);  // the panel's input gate (1 s) and the icons' pop-in (to 1.94 s)
        ASSERT_NE(dv(), nullptr) << "the chooser's row 5 did not open the dress-up";
    }

    Dressup_View* dv() {
        engine::Scene* s = game().scene();
        if (!s) return nullptr;
        for (const auto& c : s->children())
            if (auto* d = dynamic_cast<Dressup_View*>(c.get())) return d;
        return nullptr;
    }
    static Vec2 centre(const engine::Node* n) { return n->worldBoundingBox().center(); }

    // Taps icon k and waits until its strip is in (the first time it slides in; later out and in).
    void openCategory(int k) {
        const bool first = dv()->background()->tag() == -1;
        game().tap(centre(dv()->icon(k)));
        wait(first ? 0.6 : 1.1);
    }
    void tapItem(int i) {
        game().tap(centre(dv()->itemButton(i)));
        wait(0.25);  // input opens 0.2 s after an item tap
    }
    std::string worn(int category) { return dv()->clothing(category)->pictureName(); }
    static std::string picture(int category, int item) {
        return "DV_Ch_" + std::to_string(category) + "_" + std::to_string(item) + ".png";
    }
    int timesPlayed(const std::string& file, size_t from = 0) {
        return static_cast<int>(events("sound", "file", file, from).size());
    }
    // One item of every category: the activity is complete.
    void dressFully() {
        for (int k = 1; k <= 6; ++k) {
            openCategory(k);
            tapItem(k);
        }
    }
};

}  // namespace dressuptest
