// The care activity opened straight from launch in the headless host, with a hand that knows
// where each tool's working spot sits from the finger and plays each stage the way a child would
// (touch down on the table tool, moves, touch up). The care layer is not squeezed (no banner), so
// node positions are screen positions.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/director/director.h"
#include "game/activities/care/care_view.h"
#include "game/activities/care/nail_cut_view.h"
#include "game/app/state.h"
#include "tests/support/activity_fixture.h"

namespace caretest {

using engine::Vec2;
using namespace care;

class CareTest : public headless::ActivityFixture {
protected:
    int activity() const override { return 3; }
    // Input after 1 s; the towel arrives at 1.5 s and the table's lock ends at 2.2 s.
    double settle() const override { return 2.3; }
    int initialStage() const override { return Towel; }
    void SetUp() override {
        ActivityFixture::SetUp();
        ASSERT_NE(view(), nullptr) << "the chooser's row 3 did not open the care scene";
    }

    template <class T>
    T* layerOf() {
        engine::Scene* s = game().scene();
        if (!s) return nullptr;
        for (const auto& c : s->children())
            if (auto* v = dynamic_cast<T*>(c.get())) return v;
        return nullptr;
    }
    Care_View* view() {
        // While the nail popup is up the care scene lies under it on the stack.
        if (auto* v = layerOf<Care_View>()) return v;
        return care_;
    }
    CV_NailCut_View* popup() { return layerOf<CV_NailCut_View>(); }
    // Read from the scene: while the nail popup is up the trace's running scene is the popup.
    int stage() { return view()->stage(); }
    bool inputOpen() { return engine::director().eventDispatcher().isEnabled(); }

    // ---- gestures ---------------------------------------------------------------------------------
    void pick(int k) {
        care_ = view();
        game().down(view()->tableTool(k)->position());
    }
    // The finger whose tool reaches `spot` (the collider's offset from the finger taken off).
    static Vec2 fingerFor(int tool, Vec2 spot) {
        switch (tool) {
            case Towel: return spot - kTowelReachRaw;
            case Tissue: return spot - kTissueReachRaw;
            case Dryer: return spot - kDryerReach;
            case Comb: return spot - kCombReach;
            case Powder: return spot - kPowderReach;
            case Nail: return spot - Vec2{0, kNailReachY};
            default: return spot;
        }
    }
    // `n` moves of tool k over `spot`, alternating 10 units either side so that each is a stroke.
    void strokes(int tool, Vec2 spot, int n) {
        for (int i = 0; i < n; ++i) game().move(fingerFor(tool, spot + Vec2{i % 2 ? 10.f : -10.f, 0}));
    }
    int visibleDrops() {
        int n = 0;
        for (int i = 0; i < kDropCount; ++i) n += view()->drop(i)->isVisible();
        return n;
    }

    // ---- one step per stage, each leaving the next tool ready to be picked --------------------------
    void towel() {
        pick(Towel);
        for (int pass = 0; pass < 3 && stage() == Towel; ++pass)
            for (int i = 0; i < kDropCount && stage() == Towel; ++i) {
                game().move(fingerFor(Towel, view()->drop(i)->position()));
                frame();
            }
        wait(0.6);   // Tool_Out
        game().up({700, 300});
        wait(0.2);
    }
    void nappyToBin() {
        game().down(view()->nappy()->position());
        game().move(view()->dustBin()->position());
        game().up(view()->dustBin()->position());
        wait(2.3);
    }
    void tissue() {
        pick(Tissue);
        strokes(Tissue, view()->leaf()->position(), 120);
        game().move(view()->dustBin()->position());
        game().up(view()->dustBin()->position());
        wait(2.3);
    }
    void freshNappy() {
        pick(Fresh_Nappy);
        game().move(kNappy);
        game().up(kNappy);
        wait(0.5);
    }
    void folds() {
        for (int k = 1; k <= kFolds; ++k) {
            game().tap(view()->foldTarget(k)->position());
            frame();
        }
        wait(1.3);
    }
    void hair(int tool) {
        pick(tool);
        strokes(tool, view()->hairWater()->position(), 103);
        game().up({700, 300});
        wait(1.8);
    }
    void dryer() { hair(Dryer); }
    void comb() { hair(Comb); }
    void oilBottle() {
        pick(Oil);
        game().move(view()->oilTarget()->position());
        game().up(view()->oilTarget()->position());
        wait(0.3);
    }
    void pour() {
        game().tap(view()->useTool(Oil)->position());
        wait(4);   // the cap comes off, the bottle tilts, pours and leaves: then the hand may rub
    }
    void rub(int n = 100) {
        const Vec2 oil = view()->oilOnBody()->position();
        game().down(oil);
        for (int i = 0; i < n; ++i) game().move(oil + Vec2{i % 2 ? 20.f : -20.f, 0});
        game().up(oil);
    }
    void oilRub() {
        pour();
        rub();
        wait(4.6 + 1.3);   // the clock, then the powder arrives
    }
    void powder() {
        pick(Powder);
        strokes(Powder, view()->bodyOverlay()->position(), 100);
        game().up({700, 300});
        wait(1.8);
    }
    // The nail tool onto hand k; the popup is up and takes touches when this returns.
    void nailTool(int k) {
        pick(Nail);
        game().move(fingerFor(Nail, view()->handTarget(k)->position()));
        game().up(fingerFor(Nail, view()->handTarget(k)->position()));
        wait(0.8 + 1.0 + 0.2);   // the tool's press, then the popup takes input 1 s after it was built
    }
    // In the popup: the clipper over the five nails, each in a frame of its own after the last
    // cut's 0.2 s snap.
    void cutAll() {
        CV_NailCut_View* p = popup();
        ASSERT_NE(p, nullptr);
        game().down(p->trayClipper()->position());
        for (int i = 1; i <= nail::kNails; ++i) {
            game().move(bladesOn(i));
            wait(0.25);
        }
        game().up(bladesOn(nail::kNails));
    }
    Vec2 bladesOn(int i) { return popup()->target(i)->position() + Vec2{0, nail::kBladesBelowRaw}; }

    // Plays from the start until the stage is `target`, with its tool ready on the table.
    void playTo(int target) {
        struct Step {
            int from;
            void (CareTest::*play)();
            int to;
        };
        static const Step steps[] = {
            {Towel, &CareTest::towel, Nappy_To_Bin},     {Nappy_To_Bin, &CareTest::nappyToBin, Tissue},
            {Tissue, &CareTest::tissue, Fresh_Nappy},    {Fresh_Nappy, &CareTest::freshNappy, Folding},
            {Folding, &CareTest::folds, Dryer},          {Dryer, &CareTest::dryer, Comb},
            {Comb, &CareTest::comb, Oil},                {Oil, &CareTest::oilBottle, Oil_Rub},
            {Oil_Rub, &CareTest::oilRub, Powder},        {Powder, &CareTest::powder, Nail},
        };
        for (const Step& s : steps) {
            if (stage() == target) return;
            ASSERT_EQ(stage(), s.from);
            (this->*s.play)();
            ASSERT_EQ(stage(), s.to) << "after playing stage " << s.from;
        }
    }

    // Whether the last effect `file` started was stopped again afterwards.
    bool stoppedAgain(const std::string& file) {
        auto plays = events("sound", "file", file);
        std::erase_if(plays, [](const engine::TraceEvent* e) { return e->str("op") != "play"; });
        if (plays.empty()) return false;
        const double id = plays.back()->num("id");
        for (const auto* e : events("sound", "op", "stop"))
            if (e->num("id") == id && e->t >= plays.back()->t) return true;
        return false;
    }

private:
    Care_View* care_ = nullptr;
};

}  // namespace caretest
