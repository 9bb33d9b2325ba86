// The kit's demonstration activity (tests only), the smallest one built the way the activities
// are: a sponge foams six spots on the baby while the bar fills, hands over to a towel that wipes
// them off, and the activity ends with the cheer and the next button. Stages 1 sponge, 2 towel,
// 3 done; the stage is kept in the sponge's tag as some designs keep theirs. The sponge's let-go
// flies home; the towel's also shuts input for 0.7 s.
#pragma once

#include <array>
#include <memory>

#include "engine/audio/audio.h"
#include "engine/scene/sprite.h"
#include "game/common/kit.h"

// Turns touches into progress through two carried tools. A press on the stand of the current
// stage's tool swaps it for a carried picture, moves rub a small probe over the spots and fill the
// bar, and a release sends the tool home. The stage decides which stand answers and whether
// rubbing shows or clears spots, so it is changed before any follow-up that reads it. Build has to
// create the sprites and helpers before the touch handlers and hints use them.
inline Hand_Indication* DEMO_Hand = nullptr;
inline ZUB_Setting_Panal* DEMO_stn = nullptr;

class Demo_Kit_View : public ActivityScene {
public:
    enum Stage : int { Sponge = 1, Towel = 2, Done = 3 };
    static constexpr int kSpots = 6;
    static constexpr std::array<engine::Vec2, kSpots> kSpotAt = {
        engine::Vec2{300, 500}, {360, 500}, {420, 500}, {300, 560}, {360, 560}, {420, 560}};
    static constexpr kit::DoneRule kFoamed{kSpots, 100};
    // One spot's share of the bar, about 16.67, so six counted rubs bring it from 0 to about 100.
    static constexpr float kStep = 100.0f / kSpots;
    static constexpr engine::Vec2 kSpongeHome{200, 100}, kTowelHome{560, 100};
    static constexpr engine::Vec2 kToolAnchor{0.5f, 0};

    Demo_Kit_View() : ActivityScene({.name = "Demo_Kit_View", .gate = ActivitySetup::Gate::Panel}) {}
    static std::unique_ptr<engine::Scene> createScene() { return engine::makeScene<Demo_Kit_View>("Demo_Kit_View"); }
    const char* className() const override { return "Demo_Kit_View"; }

    kit::StageMachine stage{"Demo_Kit_View", Sponge};
    kit::CarriedTool tool;
    kit::RubSpots spots;
    kit::ProgressBar bar;
    kit::BabyFace face;
    engine::Sprite* sponge = nullptr;
    engine::Sprite* towel = nullptr;
    int counter = 0;

    // the face: body, lips, eyelids
    static constexpr kit::BabyFace::Part kParts[] = {
        {"BV_Character.png", {370, 520}, "baby_body"},
        {"EV_Character_Lips_Exp_2.png", {372, 586}, "baby_lips"},
        {"BV_Ch_EB.png", {370, 677}, "baby_eyelids"},
    };

protected:
    bool Build() override {
        Add_Hand(5, DEMO_Hand);
        Add_Panel(3, DEMO_stn);
        // The numbers are indices into kParts: 1 the lips, 2 the eyelids. Index 0, the body, gives
        // the sparkle its place later, so reordering kParts means changing these and the part(0)
        // calls.
        face.build(this, {.parts = kParts, .lips = 1, .eyelids = 2});
        for (int i = 0; i < kSpots; ++i) {
            engine::Sprite* s = addChild(engine::Sprite::create("BV_Soap_Bubble.png"));
            s->setVisible(false);
            spots.add(s);
        }
        spots.place(kSpotAt);
        spots.name("foam");
        sponge = kit::addNamed(this, engine::Sprite::create("BV_Soap_Stand.png"), "sponge", kit::low(kSpongeHome));
        towel = kit::addNamed(this, engine::Sprite::create("BV_Shower.png"), "towel", kit::low(kTowelHome));
        // Scale 0 keeps the towel out of reach, because Touch_Down refuses a stand whose scaleX is
        // 0.
        towel->setScale(0);
        bar.build(this);
        tool.build(this);
        stage.keepInTagOf(sponge);
        return true;
    }
    void Started() override { Hint(); }

    void Touch_Down(engine::Vec2 p, engine::Touch&) override {
        // A new press is ignored while the carried picture still runs an action or is already
        // held, so one trip cannot be picked up halfway through another.
        if (tool.sprite()->isRunningAnyAction() || tool.dragging()) return;
        engine::Sprite* home = stage.is(Sponge) ? sponge : stage.is(Towel) ? towel : nullptr;
        if (!home || home->scaleX() == 0 || !Object_Touch(this, home, p)) return;
        Tap_Sound();
        home->setVisible(false);
        tool.pick(stage.is(Sponge) ? "BV_Soap_Use.png" : "BV_Shower_Use.png", p, kToolAnchor);
        if (stage.is(Sponge)) tool.startLoop("Sponge_rub.mp3");
        bar.slideIn();
    }
    void Touch_Move(engine::Vec2 p, engine::Touch&) override {
        if (!tool.dragging()) return;
        tool.follow(p);
        const engine::Rect probe = tool.probe({-3, -3}, {10, 10});
        // A negative result from rub counts for nothing. The else-if matters when Foamed()
        // switches the stage to Towel: the move that lays the last foam cannot also wipe a spot.
        if (stage.is(Sponge) && spots.rub(probe, true) >= 0) {
            ++counter;
            bar.add(kStep);
            if (kFoamed.reached(counter, bar.percent())) Foamed();
        } else if (stage.is(Towel) && spots.rub(probe, false) >= 0) {
            bar.add(kStep);
            // Wiping ends on the number of spots still shown, not on the bar.
            if (spots.shownCount() == 0) Wiped();
        }
    }
    void Touch_Up(engine::Vec2, engine::Touch&) override {
        if (!tool.dragging()) return;
        // Comes before returnHome, so old actions on the picture are gone before the trip home is
        // set up.
        tool.sprite()->stopAllActions();
        tool.stopLoop();
        bar.slideOut();
        const bool sponged = stage.is(Sponge);
        tool.returnHome(sponged ? sponge : towel, sponged ? sponge : towel, [this] { Hint(); });
        if (!sponged) kit::CarriedTool::shutInputFor(*this);
        tool.setDragging(false);
        face.express(kit::Idle);
    }

private:
    kit::HandOverParts parts() { return {.hand = hand(), .face = &face, .tool = &tool, .bar = &bar}; }
    void Foamed() {
        // Set before the hand-over, since the hint callback passed to it reads the stage and must
        // point at the towel.
        stage.set(Towel);
        kit::handOver(parts(), {.sparkleAt = face.part(0)->position(), .leaveByRaw = {1000, 0}, .leaveSeconds = 0.5,
                                .next = towel, .hint = [this] { Hint(); }});
    }
    void Wiped() {
        // With Done set, Touch_Down finds no stand and Hint leaves the hand hidden.
        stage.set(Done);
        kit::endTool(parts(), {.sparkleAt = face.part(0)->position()});
        tool.leave({700, 0}, 0.5);
        Activity_Done();
    }
    // Hides first because TapEffect layers on a running hint instead of replacing it. The count of
    // -1 keeps the tap going until the next hide.
    void Hint() {
        hand()->HideHand();
        if (stage.is(Sponge)) hand()->TapEffect(sponge->position(), 1, 0.7f, -1, 0);
        else if (stage.is(Towel)) hand()->TapEffect(towel->position(), 1, 0.7f, -1, 0);
    }
};
