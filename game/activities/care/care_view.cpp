// The care scene as it stands before the first touch: the room, the baby on its bed with its drops,
// dirt and nappy, the invisible targets, the eight table tools below the screen and their use
// tools parked, the progress bar off screen and the clock. Also how a tool comes to the table and
// leaves it, the hints per stage and the baby's faces.
#include "game/activities/care/care_view.h"

#include "engine/action/action.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "game/activities/care/care_layout.h"
#include "game/app/state.h"
#include "game/common/layout.h"
#include "game/common/motion.h"

using namespace engine;
using namespace care;

using kit::at;
using kit::centreOf;

// Sets up the baby care scene and moves its eight table tools in and out. Build works from the
// room to the baby to the targets and tools, so later pictures lie over earlier ones. One second
// later Tool_Come slides in the tool of the current stage; Tool_Out slides it away and advances
// the stage, so the next Tool_Come finds a different one. Indication reads the same stage to
// choose where the hint hand blinks. Part of the state sits on the sprites themselves, as a tag or
// an opacity that is read back later.
std::unique_ptr<Scene> Care_View::createScene() { return makeScene<Care_View>("Care_View"); }

bool Care_View::Build() {
    carrying_ = false;
    oilRub_ = false;
    // Entries 1, 2 and 3 of the five; 1 shows nearly every hint, 2 the second hand's.
    for (int k = 1; k <= 3; ++k) Add_Hand(kHintZ, hnd_CareView[k]);
    Add_Panel(kPanelZ, stn_CareView);

    Build_Room();
    Create_Character();
    Build_Targets_And_Bar();
    Build_Tools();
    ClockCreate();

    // The delay equals the 1 s touch gate set in the constructor, so the first tool slides in as
    // touch opens. The stage machine starts at Towel, which makes that tool the towel.
    scheduleOnce([this] { Tool_Come(); }, 1.0, "Tool_Come");
    scheduleKeyBackON(2.0);
    return true;
}

void Care_View::Build_Room() {
    background_ = addStretched(this, "Care_BG.png", windowCentre());
    bed_ = addStretched(this, "Care_BG_bed.png", windowCentre());
    // The table also hosts the tool lock: while its delay runs no tool can be picked.
    table_ = addStretched(this, "Care_BG_table.png", windowCentre());

    // The bin waits at its out position. Its contents and front are children, so moving this one
    // sprite carries them all along.
    dustBin_ = addStretched(this, "Care_DustBin.png", at(kDustBinOut));
    dustBin_->setName("dustbin");
    // Nappy and tissue are both placed in the bin from the start and only hidden, so showing one
    // is enough to make it lie there.
    nappyInBin_ = dustBin_->addChild(Sprite::create("Care_Bin_dyper.png"));
    nappyInBin_->setPosition(kInBinRaw);
    nappyInBin_->setVisible(false);
    tissueInBin_ = dustBin_->addChild(Sprite::create("Care_Bin_drityobject.png"));
    tissueInBin_->setPosition(kInBinRaw);
    tissueInBin_->setVisible(false);
    // Added after the two contents so that the front wall covers them and they look as if they
    // were inside.
    binFront_ = dustBin_->addChild(Sprite::create("Care_Dust_Front.png"));
    binFront_->setPosition(centreOf(dustBin_));
}

void Care_View::Create_Character() {
    const Vec2 baby = at(kBaby);
    body_ = addStretched(this, "Care_Char_Body.png", baby);
    eyeballs_ = addStretched(this, "Care_Char_EyeBall.png", baby);
    // A second copy of the body over the eyeballs; its tag counts the powder strokes.
    overlay_ = addStretched(this, "Care_Char_Body.png", baby);
    overlay_->setTag(0);
    overlay_->setName("body_overlay");
    eyelids_ = addStretched(this, "Care_Char_EyeBlink.png", baby);
    eyelids_->setVisible(false);
    // The loop begins with the long wait, which fits the eyelids being hidden just above: eyes
    // open, shut for kBlinkFor, open again.
    eyelids_->runAction(
        act::forever(act::seq(act::delay(kBlinkEvery), act::show(), act::delay(kBlinkFor), act::hide())));
    eyebrows_ = addStretched(this, "Care_Char_EyeBro.png", baby);
    lips_ = addStretched(this, "Care_Char_Lips_1.png", baby);
    dryHair_ = addStretched(this, "Care_Char_DryHeir.png", baby);
    // Opacity 0 hides a layer but leaves its position usable. Indication relies on this for the
    // oil shine and the oil, whose places it points at while they may still be unseen.
    dryHair_->setOpacity(0);
    oilShine_ = addStretched(this, "Care_BodyDrop.png", at(kOilShine));
    oilShine_->setOpacity(0);
    oil_ = addStretched(this, "Care_Char_oil.png", at(kOilOnBody));
    oil_->setOpacity(0);
    oil_->setName("oil");
    // The array counts from 0 but the names from 1, so drops_[0] is "drop_1".
    for (int i = 0; i < kDropCount; ++i) {
        Sprite* d = addStretched(this, "Care_Char_Drop.png", at(kDrops[i]));
        d->setName(format("drop_%d", i + 1));
        // The rest is drawn once per drop, when its loop is built.
        const int rest = engine::random().range(kDripRestMin, kDripRestMax);
        // A fall is relative, so each round must end by putting the drop back; without that it
        // would sink further every time. The return spot is read here, once, while the drop is
        // still at its starting place. The rest comes last, so all drops fall together at first
        // and drift apart only through their different rests.
        d->runAction(act::forever(act::seq(act::moveBy(kDripTime, kDripRaw), act::place(d->position()),
                                           act::delay(rest))));
        drops_[i] = d;
    }
    leaf_ = addStretched(this, "Care_Char_Leaf_Dirt.png", at(kLeaf));
    leaf_->setName("leaf");
    dirt_ = addStretched(this, "Care_Char_Dirt.png", baby);
    dirt_->setOpacity(kDirtFrom);
    nappy_ = addStretched(this, "Care_Dyper_Dirty.png", at(kNappy));
    nappy_->setTag(1);   // the next fold to make
    nappy_->setName("nappy");
}

void Care_View::Build_Targets_And_Bar() {
    hairWater_ = addStretched(this, "Care_Heir_Water.png", at(kHairWater));
    hairWater_->setOpacity(255);
    hairWater_->setName("hair_water");
    // The spot is scaled with the screen but the shift is added unscaled. The oil drop in
    // Build_Tools adds the same vertical shift, so change both together.
    oilTarget_ = addStretched(this, kTarget, {kOilTargetX * POSX + kOilTargetShiftRaw.x, kOilTargetY * POSY + kOilTargetShiftRaw.y},
                           kTargetZ);
    oilTarget_->setName("oil_target");
    // Folds count from 1 to match the nappy's tag, which also starts at 1. Slot 0 of the array
    // stays null.
    for (int k = 1; k <= kFolds; ++k) {
        foldTargets_[k] = addChild(Sprite::create(kTarget), kTargetZ);
        foldTargets_[k]->setScale(kFoldTargetScale * POSX, kFoldTargetScale * POSY);
        foldTargets_[k]->setName(format("fold_%d", k));
    }
    for (int k = 1; k <= kFolds; ++k) foldTargets_[k]->setPosition(at(kFoldTargets[k]));

    bar_.build(this, {.out = kProgressOut, .in = kProgressIn, .slide = kBarSlide, .fillWhenOut = false,
                      .nameIsState = true, .toggles = true, .outDelay = kBarOutAfter});
}

void Care_View::Build_Tools() {
    for (int k = 1; k <= kToolCount; ++k) {
        // Only the x comes from the tool's place on the table; the y keeps it below the screen
        // until Tool_Come moves it to the full place.
        tableTools_[k] = addStretched(this, format("Care_Panal_Tool_%d.png", k),
                                   {kToolPlaces[k].x * POSX, kTableToolBelowRaw});
        tableTools_[k]->setName(format("table_tool_%d", k));
    }
    tissueSheet_ = addStretched(tableTools_[Tissue], "Care_Panal_Tool_2_1.png", centreOf(tableTools_[Tissue]));
    // The tools in use are separate sprites from the table tools. They wait away from the scene,
    // transparent, each with its own anchor, so that setting a position puts that point of the
    // picture there.
    for (int k = 1; k <= kToolCount; ++k) {
        Sprite* u = addStretched(this, format("Care_UseTool_%d.png", k), at(kUseToolAway), kUseToolZ);
        u->setOpacity(0);
        u->setTag(0);
        u->setAnchorPoint(kUseToolAnchors[k]);
        u->setName(format("use_tool_%d", k));
        useTools_[k] = u;
    }
    dirtyTissue_ = useTools_[Tissue]->addChild(Sprite::create("Care_UseTool_2_2.png"));
    dirtyTissue_->setPosition(centreOf(useTools_[Tissue]));
    dirtyTissue_->setOpacity(0);
    dryerParticle_ = useTools_[Dryer]->addChild(ParticleSystem::create("DryerParticle.plist"));
    dryerParticle_->setPosition(kDryerParticleRaw);
    dryerParticle_->setRotation(kDryerParticleRotation);
    // Stopped at once, so that no air blows while the dryer is parked.
    dryerParticle_->stopSystem();
    oilDrop_ = addStretched(this, "Care_oil_drop.png", {kOilDrop.x * POSX, kOilDrop.y * POSY + kOilTargetShiftRaw.y},
                         kOilDropZ);
    // Anchored at its top edge, so the drop hangs down from its position and any change of scale
    // grows it downwards.
    oilDrop_->setAnchorPoint({0.5f, 1});
    oilDrop_->setOpacity(0);
    bottleCap_ = useTools_[Oil]->addChild(Sprite::create("Care_UseTool_6_1.png"));
    bottleCap_->setPosition(centreOf(useTools_[Oil]));
    powderParticle_ = useTools_[Powder]->addChild(ParticleSystem::create("Baby_Powder_Particle_1.plist"));
    powderParticle_->setPosition(kPowderParticleRaw);
    powderParticle_->stopSystem();
    for (int k = 1; k <= kNailHands; ++k) {
        handTargets_[k] = addStretched(this, kTarget, at(kHandTargets[k]), kTargetZ);
        // The opacity is a marker here: exactly kHandToDo means this hand still needs its nails
        // done, and Indication tests for that value. Fading the target would drop its hint.
        handTargets_[k]->setOpacity(kHandToDo);
        handTargets_[k]->setName(format("hand_%d", k));
    }
    // Collider and rubbing hand are parked at the same far spot, so the collider does not touch a
    // target before a step moves it to the finger.
    collider_ = addStretched(this, kTarget, at(kColliderAway), kTargetZ);
    rubHand_ = addStretched(this, "Hand.png", at(kColliderAway), kRubHandZ);
    rubHand_->setTag(0);
}

void Care_View::ClockCreate() {
    // The dimmer and the clock face share this layer but are held back differently: the dimmer is
    // invisible, while the face is visible but placed out of the way.
    clock_ = addChild(Layer::create(), kClockZ);
    dimmer_ = addStretched(clock_, "Common_Tranferent.png", windowCentre(), kClockZ);
    dimmer_->setVisible(false);
    dimmer_->setName("dimmer");
    clockFace_ = addStretched(clock_, "Care_clock.png", at(kClockOut), kClockZ);
    clockFace_->setName("clock");
    Sprite* fixed = clockFace_->addChild(Sprite::create("Care_Kanto_2.png"));
    fixed->setPosition(kFixedHandRaw);
    fixed->setAnchorPoint({0.5f, 1});
    turningHand_ = clockFace_->addChild(Sprite::create("Care_Kanto_1.png"));
    turningHand_->setPosition(kTurningHandRaw);
    // The anchor is the hand's bottom end, so a rotation swings it about that point rather than
    // about its middle.
    turningHand_->setAnchorPoint({0.5f, 0});
    // Added last so that it covers the place where the two hands meet.
    Sprite* cap = clockFace_->addChild(Sprite::create("Care_round_1.png"));
    cap->setPosition(kCentreCapRaw);
}

// ---- a tool comes and goes ---------------------------------------------------------------------------

void Care_View::Tool_Come() {
    // The check also protects the array lookups below. A call made during a stage without a table
    // tool simply does nothing.
    if (stage() < Towel || stage() > Nail) return;   // only the eight table tools come
    audio().playEffect(kSfxToolIn);
    Sprite* tool = tableTools_[stage()];
    tool->runAction(act::moveTo(kToolSlide, at(kToolPlaces[stage()])));
    tool->runAction(kit::breathe(kPulseHalf, kPulseLow));  // while it waits to be picked
    table_->runAction(act::delay(kToolLock));
}

// Must run before the Tool_Come that brings the next tool. Tool_Done_Later spaces them 0.5 s and 1
// s after a step: the first call removes the old tool and changes the stage, the second reads the
// new one.
void Care_View::Tool_Out() {
    if (stage() < Towel || stage() > Nail) return;
    audio().playEffect(kSfxToolOut);
    tableTools_[stage()]->runAction(act::moveTo(kToolSlide, {kToolPlaces[stage()].x * POSX, kTableToolBelowRaw * POSY}));
    table_->runAction(act::delay(kToolLock));
    // Comes last because the lines above still need the old stage to find the tool that leaves. A
    // second call would act on the following stage and skip it.
    stage_.set(kAfterTool[stage()]);
}

void Care_View::Indication() {
    Hand_Indication* hint = hnd_CareView[1];
    auto blink = [](Hand_Indication* h, Vec2 where) { h->Blink(where, 0, kHintDelay, kHintScale, kEndless); };
    switch (stage()) {
        case Towel: blink(hint, oilShine_->position()); break;
        case Tissue: blink(hint, leaf_->position()); break;
        case Fresh_Nappy: blink(hint, nappy_->position()); break;
        // Dryer and comb share one case on purpose, as both work on the wet hair.
        case Dryer:
        case Comb: blink(hint, hairWater_->position()); break;
        case Oil: blink(hint, oilTarget_->position()); break;
        case Powder: blink(hint, oil_->position()); break;
        case Nail:
            // Each hand has its own hint sprite, so both can blink at once. With one hand done,
            // only the other is still pointed at.
            if (handTargets_[1]->opacity() == kHandToDo) blink(hint, handTargets_[1]->position());
            if (handTargets_[2]->opacity() == kHandToDo) blink(hnd_CareView[2], handTargets_[2]->position());
            break;
        default: break;
    }
}

// ---- the baby's face ---------------------------------------------------------------------------------------

void Care_View::Char_Normal() { lips_->setPicture(kLipsNormal); }

// The happy lips undo themselves after kHappyFor, so a caller need not restore the normal face.
void Care_View::Char_Happy() {
    lips_->setPicture(kLipsHappy);
    scheduleOnce([this] { Char_Normal(); }, kHappyFor, "Char_Normal");
}

void Care_View::Sound_Allow() { soundBusy_ = false; }
