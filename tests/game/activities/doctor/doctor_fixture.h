// The doctor opened straight from launch in the headless host, with a hand that knows where each
// tool, target and bone piece is and plays each step the way a child would (touch down, moves,
// touch up). No banner: the doctor's layer space is the screen's.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/director.h"
#include "game/activities/doctor/doctor_view.h"
#include "game/activities/doctor/jigsaw_popup.h"
#include "game/app/state.h"
#include "tests/support/game_fixture.h"

namespace doctortest {

using engine::Vec2;
using namespace doctor;

class DoctorTest : public headless::GameFixture {
protected:
    headless::Config config() override {
        headless::Config c;
        c.start = 4;
        c.seed = seed_;
        return c;
    }
    void SetUp() override {
        GameFixture::SetUp();
        settle();
    }
    // After a (re)launch: the doctor found, the tray arrived and input open.
    void settle() {
        doctor_ = findLayer<Doctore_View>();
        ASSERT_NE(doctor_, nullptr) << "the chooser's row 4 did not open the doctor";
        wait(1.6);
    }
    void relaunchWithSeed(uint32_t seed) {
        seed_ = seed;
        relaunch();
        settle();
    }

    template <class L>
    L* findLayer() {
        engine::Scene* s = game().scene();
        if (!s) return nullptr;
        for (const auto& c : s->children())
            if (auto* l = dynamic_cast<L*>(c.get())) return l;
        return nullptr;
    }
    Doctore_View* doc() { return doctor_; }
    Doctore_View_Jigsaw* jigsaw() { return findLayer<Doctore_View_Jigsaw>(); }
    int step() { return doctor_->step(); }
    bool inputOpen() { return engine::director().eventDispatcher().isEnabled(); }

    // ---- gestures -------------------------------------------------------------------------------
    void pick(int tool) { game().down(doc()->trayTool(tool)->position()); }
    // The finger under which the probe of the tool in hand lies on `p`.
    Vec2 fingerFor(Vec2 p, Vec2 probeOffset) { return p - probeOffset; }
    // Where the towel's probe covers the middle of the nose dirt (its box hangs left of and
    // below its place).
    Vec2 onDirt(float dx = 0) {
        const engine::Rect box = doc()->noseDirt()->boundingBox();
        return fingerFor(box.center(), kTowelProbeRaw) + Vec2{dx, 0};
    }
    // `moves` towel moves over the dirt, alternating a little sideways.
    void rubNose(int moves) {
        for (int i = 0; i < moves; ++i) game().move(onDirt(i % 2 ? 3.0f : -3.0f));
    }
    void cleanNose() {
        pick(Towel);
        rubNose(42);
        game().up(onDirt());
        wait(1.5);   // the tray goes and comes back with the cream
    }
    Vec2 onInjury(int n) { return fingerFor(doc()->injury(n)->position(), kCreamProbeRaw); }
    void applyCreams(std::vector<int> order = {1, 2, 3}) {
        pick(Cream);
        for (int n : order) game().move(onInjury(n));
        game().up(onInjury(order.back()));
        wait(1.0);   // the tray leaves; the rubbing hand takes over
    }
    // One point whose probe box meets all three creams.
    static constexpr Vec2 kAllCreams{364, 560};
    void rubCreams() {
        game().down({100, 300});
        for (int i = 0; i < 32; ++i) game().move(kAllCreams + Vec2{i % 2 ? 2.0f : -2.0f, 0});
        game().up(kAllCreams);
        wait(1.2);   // the tray brings the stethoscope
    }
    // Where the finger puts the probe of snap tool `tool` on its target.
    Vec2 onTarget(int tool) {
        switch (tool) {
            case Stethoscope: return fingerFor(doc()->target(tool)->position(), kStethoscopeProbe);
            case Machine: return fingerFor(doc()->target(tool)->position(), kMachineProbe);
            case Syringe: return fingerFor(doc()->target(tool)->position(), kSyringeProbe);
            case IcePack: return fingerFor(doc()->target(tool)->position(), kIcePackProbe);
            case Xray: return doc()->xraySpot()->position();
            case Bottle: return doc()->target(tool)->position();
            default: return {};
        }
    }
    // Picks the tool of the current step, one move onto its target, lets go.
    void snap(int tool) {
        pick(tool);
        game().move(onTarget(tool));
        game().up(onTarget(tool));
    }
    // How long each snap tool's own sequence takes until the next tool is in the tray.
    static double snapTime(int tool) {
        switch (tool) {
            case Stethoscope: return 5.5;
            case Machine: return 4.2;
            case Syringe: return 3.8;
            case IcePack: return 7.0;
            default: return 0;
        }
    }
    void useSnapTool(int tool) {
        snap(tool);
        wait(snapTime(tool));
    }
    // The x-ray finds the bone, the jigsaw is pushed 2 s later over a 1 s fade.
    void findBone() {
        snap(Xray);
        wait(3.1);
    }
    Vec2 pieceFinger(int n) { return jigsaw::kTarget[n] - Vec2{0, jigsaw::kHeldAboveRaw}; }
    void placePiece(int n) {
        game().down(jigsaw()->loosePiece(n)->position());
        game().move(pieceFinger(n));
        game().up(pieceFinger(n));
        wait(0.3);
    }
    void solveJigsaw() {
        wait(2.6);   // every piece has popped up
        for (int n = 1; n <= jigsaw::kPieces; ++n) placePiece(n);
        wait(0.7);   // the popup pops itself
    }
    void placeBottle() {
        snap(Bottle);
        wait(0.5);
    }
    void tapBottle() { game().tap(doc()->handTool(Bottle)->position()); }
    void uncapAndPour() {
        tapBottle();
        wait(0.8);
        tapBottle();
        wait(2.8);   // the bottle tips, pours, rights itself and leaves
    }
    Vec2 spoonAtMouth() { return fingerFor(doc()->mouthTarget()->position(), kSpoonProbe); }
    void feedSpoon() {
        game().down(doc()->spoon()->position());
        game().move(spoonAtMouth());
        game().up(spoonAtMouth());
        wait(2.2);
    }

    // Plays from the start to the beginning of `target`.
    void playTo(int target) {
        if (target <= Towel) return;
        cleanNose();
        if (target == Cream) return;
        applyCreams();
        rubCreams();
        for (int tool = Stethoscope; tool <= IcePack; ++tool) {
            if (target == tool) return;
            useSnapTool(tool);
        }
        if (target == Xray) return;
        findBone();
        solveJigsaw();
        wait(4.8);   // the bone is set, the x-ray goes back, the tray brings the bottle
        if (target == Bottle) return;
        placeBottle();
        if (target == Open_Bottle) return;
        tapBottle();
        wait(0.8);
        if (target == Pour_Syrup) return;
        tapBottle();
        wait(2.8);
    }

    // ---- trace ------------------------------------------------------------------------------------
    int64_t playId(const std::string& file, size_t from = 0) {
        auto plays = events("sound", "file", file, from);
        return plays.empty() ? 0 : static_cast<int64_t>(plays.back()->num("id"));
    }
    bool stopped(int64_t id, size_t from = 0) {
        for (const auto* e : events("sound", "op", "stop", from))
            if (static_cast<int64_t>(e->num("id")) == id) return true;
        return false;
    }

    uint32_t seed_ = 1;
    Doctore_View* doctor_ = nullptr;
};

}  // namespace doctortest
