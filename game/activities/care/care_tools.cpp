// The care tools under the finger: the stage machine, one method per touch phase with one branch
// per stage, each tool's working spot (the invisible collider at an offset from the finger), its
// counter and its end, the follow-up steps (dustbin, folding, pouring and rubbing the oil, the
// clock), the nail popup and the end of the activity.
#include "engine/action/action.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "game/activities/care/care_view.h"
#include "game/activities/care/nail_cut_view.h"
#include "game/app/state.h"
#include "game/common/layout.h"

using namespace engine;
using namespace care;
using kit::at;

// ==== touch down =======================================================================================

void Care_View::Touch_Down(Vec2 p, Touch&) {
    touch_ = p;
    if (dimmer_->isVisible()) return;   // the clock is up: the oil soaks in undisturbed
    if (carrying_ || stage() > Nail) Follow_Up_Down();
    else Pick_Tool();
}

void Care_View::Follow_Up_Down() {
    switch (stage()) {
        case Nappy_To_Bin:
            if (nappy_->boundingBox().containsPoint(touch_)) Pick_Nappy();
            break;
        case Tissue_To_Bin: Tap_Sound(); break;
        case Folding:
            if (foldTargets_[nappy_->tag()]->boundingBox().containsPoint(touch_)) Dyper_Making();
            break;
        case Oil_Rub:
            if (useTools_[Oil]->boundingBox().containsPoint(touch_) && useTools_[Oil]->opacity() == 255) {
                Tap_Sound();
                Oil_Drop_Put();
            }
            break;
        default: break;
    }
}

void Care_View::Pick_Nappy() {
    Tap_Sound();
    carrying_ = true;
    hnd_CareView[1]->HideHand();
    nappy_->setPosition(touch_);
    Hint(dustBin_->position(), kHintTilt, kHintDelay);
}

bool Care_View::Can_Pick() const {
    const Sprite* tool = tableTools_[stage()];
    if (!tool->boundingBox().containsPoint(touch_) || table_->isRunningAnyAction() || tool->opacity() != 255)
        return false;
    // Once both hands are done the nail tool comes back to the table for the last half second
    // before the end; taken then, it would outlive the stage and stay on screen for good.
    if (stage() == Nail)
        return handTargets_[1]->opacity() == kHandToDo || handTargets_[2]->opacity() == kHandToDo;
    return true;
}

void Care_View::Pick_Tool() {
    if (!Can_Pick()) return;
    carrying_ = true;
    audio().playEffect(kSfxClick);
    tableTools_[stage()]->setOpacity(0);
    Sprite* use = useTools_[stage()];
    use->setOpacity(255);
    use->setPosition(touch_);
    Indication();
    switch (stage()) {
        case Towel:
        case Comb: bar_.slideIn(); break;
        case Tissue:
            // one sheet comes out of the box; the box stays on the table
            tissueSheet_->setOpacity(0);
            tableTools_[Tissue]->setOpacity(255);
            bar_.slideIn();
            break;
        case Dryer:
            effectId_ = audio().playEffect(kSfxDryer, true);
            dryerParticle_->resetSystem();
            bar_.slideIn();
            break;
        case Powder:
            effectId_ = audio().playEffect(kSfxPowder, true);
            powderParticle_->resetSystem();
            bar_.slideIn();
            break;
        default: break;   // the fresh nappy, the oil and the nail tool only follow the finger
    }
}

// ==== touch move ========================================================================================

void Care_View::Touch_Move(Vec2 p, Touch&) {
    touch_ = p;
    if (dimmer_->isVisible()) return;
    if (carrying_) {
        switch (stage()) {
            case Towel: useTools_[stage()]->setPosition(p); Tool_1(); break;
            case Tissue: useTools_[stage()]->setPosition(p); Tool_2(); break;
            case Fresh_Nappy: useTools_[stage()]->setPosition(p); Tool_3(); break;
            case Dryer: useTools_[stage()]->setPosition(p); Tool_4(); break;
            case Comb: useTools_[stage()]->setPosition(p); Tool_5(); break;
            case Oil: useTools_[stage()]->setPosition(p); Tool_6(); break;
            case Powder: useTools_[stage()]->setPosition(p); Tool_7(); break;
            case Nail: useTools_[stage()]->setPosition(p); Tool_8(); break;
            case Tissue_To_Bin:
                useTools_[Tissue]->setPosition(p);
                Tissu_Put_DustBin();
                break;
            case Nappy_To_Bin:
                nappy_->setPosition(p);
                Dyper_Put_DustBin();
                break;
            default: break;
        }
    } else if (oilRub_) {
        hnd_CareView[1]->HideHand();
        rubHand_->setPosition(p);
        Hand_Tool();
    }
}

// ==== touch up ===========================================================================================

void Care_View::Touch_Up(Vec2 p, Touch&) {
    touch_ = p;
    if (dimmer_->isVisible() || !carrying_) return;
    if (stage() >= Towel && stage() <= Nail) {
        Tool_End();
        return;
    }
    // The nappy or the tissue stays where it was let go and follows the finger again on the next move.
    Touch_Disable();
    scheduleOnce([this] { Touch_Enable(); }, kTouchPauseAfterDrop, kTouchEnableKey);
}

void Care_View::Tool_End() {
    Stop_Loop();
    for (int k = 1; k <= 3; ++k) hnd_CareView[k]->HideHand();
    Touch_Disable();
    scheduleOnce([this] { Touch_Enable(); }, kTouchPauseAfterTool, kTouchEnableKey);
    collider_->setPosition(kit::kPark);
    dryerParticle_->stopSystem();
    powderParticle_->stopSystem();
    if (!carrying_) return;
    carrying_ = false;
    if (stage() < Towel || stage() > Nail) return;
    useTools_[stage()]->runAction(act::seq(act::moveTo(kToolHome, at(kToolPlaces[stage()])), act::fadeTo(0, 0),
                                          act::moveTo(0, at(kUseToolAway))));
    auto backOnTable = [] { return act::seq(act::delay(kToolHome), act::fadeTo(0, 255)); };
    tableTools_[stage()]->runAction(backOnTable());
    tissueSheet_->runAction(backOnTable());
}

// ==== the towel and the dirty nappy ========================================================================

void Care_View::Tool_1() {
    Reach(kTowelReachRaw);
    Rub_Sound(kSfxTowel, kTowelSoundFor);
    Sprite* dried = nullptr;
    for (Sprite* d : drops_)
        if (d->isVisible() && Reaches(d)) {
            dried = d;
            break;
        }
    if (!dried) return;
    hnd_CareView[1]->HideHand();
    dried->stopAllActions();
    dried->setVisible(false);
    Sprite* towel = useTools_[Towel];
    towel->setTag(towel->tag() + 1);
    bar_.add(kTowelStep);
    if (towel->tag() != kDropCount) return;

    Sparkle(at(kTowelSparkle), 0.1f);
    Char_Happy();
    Tool_End();
    scheduleOnce([this] { Tool_Out(); }, kOutAfter, "Tool_Out");
    dustBin_->runAction(act::seq(act::delay(kBinInAfter), act::moveTo(kBinSlide, at(kDustBinIn))));
    hnd_CareView[1]->OneWayMove(nappy_->position(), at(kDustBinIn), kHintTilt, kHintDelay, kHintScale, kEndless);
    bar_.set(100);
    bar_.slideOut();
}

void Care_View::Dyper_Put_DustBin() {
    Into_Bin(nappy_, nappyInBin_, at(kNappy), false, Tissue);
}

// What the dustbin does with the used nappy and the dirty tissue alike: over the bin, it slides in
// and is gone (resting at `restAt`), its picture in the bin drops in (and the bin leaves after the
// tissue, the last thing thrown); the sparkle and the happy face, and the next tool comes.
void Care_View::Into_Bin(Sprite* thing, Sprite* inBin, Vec2 restAt, bool binLeaves, int next) {
    if (!thing->boundingBox().intersectsRect(dustBin_->boundingBox())) return;
    hnd_CareView[1]->HideHand();
    thing->runAction(
        act::seq(act::moveTo(kBinSlide, at(kIntoBin)), act::hide(), act::moveTo(kBinSlide, restAt)));
    inBin->runAction(act::seq(act::delay(kBinSlide), act::show(), act::moveTo(kBinSlide, kInBinDownRaw)));
    if (binLeaves)
        dustBin_->runAction(act::seq(act::delay(kBinOutAfter), act::moveTo(kBinSlide, at(kDustBinOut))));
    Sparkle(at(kBinSparkle), 0.2f);
    Char_Happy();
    carrying_ = false;
    stage_.set(next);
    scheduleOnce([this] { Tool_Come(); }, kComeAfter, "Tool_Come");
}

// ==== the tissue ==============================================================================================

void Care_View::Tool_2() {
    Reach(kTissueReachRaw);
    Rub_Sound(kSfxTowel, kTowelSoundFor);
    if (!Reaches(leaf_) || dirt_->opacity() < kDirtMin) return;
    hnd_CareView[1]->HideHand();
    bar_.add(1);
    dirt_->setOpacity(dirt_->opacity() - kDirtStep);
    if (dirt_->opacity() > kDirtDone) return;

    dirt_->setOpacity(0);
    dirtyTissue_->setOpacity(255);
    bar_.set(100);
    carrying_ = false;
    Sparkle(leaf_->position(), 0.1f);
    hnd_CareView[1]->Blink(dustBin_->position(), 0, kHintDelay, kHintScale, kEndless);
    Tool_Out();
    carrying_ = true;   // the dirty tissue stays in the hand until it reaches the dustbin
    bar_.slideOut();
}

void Care_View::Tissu_Put_DustBin() {
    Into_Bin(useTools_[Tissue], tissueInBin_, kit::kPark, true, Fresh_Nappy);
}

// ==== the fresh nappy and its folds =============================================================================

void Care_View::Tool_3() {
    Sprite* fresh = useTools_[Fresh_Nappy];
    if (!fresh->boundingBox().containsPoint(nappy_->position())) return;
    carrying_ = false;
    hnd_CareView[1]->HideHand();
    fresh->runAction(act::seq(act::moveTo(kBinSlide, nappy_->position()), act::hide(), act::moveTo(0, kit::kPark)));
    nappy_->setPicture("Care_Dyper_1.png");   // open, waiting to be folded
    nappy_->runAction(act::seq(act::delay(kBinSlide), act::show(), act::fadeTo(kBinSlide, 255)));
    Tool_Out();
    Hint(foldTargets_[1]->position(), kHintTilt, kFoldHintDelay);
}

void Care_View::Dyper_Making() {
    const int fold = nappy_->tag();
    audio().playEffect(kSfxFold);
    leaf_->setVisible(false);
    hnd_CareView[1]->HideHand();
    nappy_->setPicture(format("Care_Dyper_%d.png", fold + 1));
    foldTargets_[fold]->setPosition(kit::kPark);
    nappy_->setTag(fold + 1);
    if (nappy_->tag() <= kFolds) {
        Hint(foldTargets_[nappy_->tag()]->position(), kHintTilt, kFoldHintDelay);
        return;
    }
    Char_Happy();
    nappy_->setTag(1);
    stage_.set(Dryer);
    Tool_Come();
    Sparkle(nappy_->position(), 0.1f);
}

// ==== the hair: dryer, then comb ===================================================================================

void Care_View::Tool_4() {
    Reach(at(kDryerReach));
    if (!Reaches(hairWater_) || hairWater_->opacity() < kHairMin) return;
    hnd_CareView[1]->HideHand();
    hairWater_->setOpacity(hairWater_->opacity() - kHairStep);
    bar_.add(1);
    if (hairWater_->opacity() > kHairDone) return;

    hairWater_->setOpacity(255);
    hairWater_->setVisible(false);
    dryHair_->setOpacity(255);
    Sparkle(hairWater_->position(), 0.1f);
    Char_Happy();
    Tool_End();
    Tool_Done_Later();
    bar_.set(100);
    if (barIsIn()) {
        Stop_Loop();
        bar_.slideOut();
    }
}

void Care_View::Tool_5() {
    Reach(at(kCombReach));
    // The water is hidden by now; its opacity counts the comb's strokes over the same place.
    if (!Reaches(hairWater_) || hairWater_->opacity() < kHairMin) return;
    Rub_Sound(kSfxComb, kCombSoundFor);
    hnd_CareView[1]->HideHand();
    hairWater_->setOpacity(hairWater_->opacity() - kHairStep);
    dryHair_->setOpacity(dryHair_->opacity() - kHairStep);
    bar_.add(1);
    if (hairWater_->opacity() > kHairDone) return;

    hairWater_->setOpacity(255);
    hairWater_->setVisible(false);
    dryHair_->setOpacity(0);   // combed flat
    Sparkle(hairWater_->position(), 0.1f);
    Char_Happy();
    Tool_End();
    Tool_Done_Later();
    bar_.set(100);
    bar_.slideOut();
}

// ==== the oil: the bottle, the pour, the rub, the clock ============================================================

void Care_View::Tool_6() {
    Sprite* bottle = useTools_[Oil];
    if (!bottle->boundingBox().containsPoint(oilTarget_->position())) return;
    audio().playEffect(kSfxBottle);
    hnd_CareView[1]->HideHand();
    carrying_ = false;
    Tool_Out();
    bottle->runAction(act::moveTo(kBinSlide, oilTarget_->position()));
    Hint(oilTarget_->position(), kHintTilt, kFoldHintDelay);
    bar_.slideIn();
}

void Care_View::Oil_Drop_Put() {
    Sprite* bottle = useTools_[Oil];
    hnd_CareView[1]->HideHand();
    bottle->setOpacity(kUsedBottle);   // it pours once
    audio().playEffect(kSfxToolOut);
    bottleCap_->runAction(act::seq(act::moveBy(kCapUp, kCapUpRaw), act::delay(kCapWait), act::moveBy(kCapAway, kCapAwayRaw),
                                   act::hide()));
    bottle->runAction(act::seq(act::delay(kPourAfter), act::rotateTo(kTilt, kPourAngle), act::delay(kPourHold),
                               act::rotateTo(kTilt, 0), act::moveTo(kBottleAwayTime, at(kBottleAway)),
                               act::call([this] { oilRub_ = true; })));
    oilDrop_->runAction(act::seq(act::delay(kDropAfter), act::fadeTo(kDropShow, 255),
                                 act::call([] { audio().playEffect(kSfxOilDrop); }),
                                 act::moveTo(kDropFall, oilShine_->position()), act::fadeTo(0, 0)));
    oilShine_->runAction(act::seq(act::delay(kShineAfter), act::fadeTo(kShineShow, 255)));
    hnd_CareView[1]->TowWayMove(at(kRubHintFrom), at(kRubHintTo), kHintTilt, kRubHintDelay, kHintScale, kEndless);
}

void Care_View::Hand_Tool() {
    collider_->setPosition(touch_);
    if (!oil_->boundingBox().intersectsRect(collider_->boundingBox()) || oil_->opacity() > kOilMax) return;
    Rub_Sound(kSfxOilRub, kOilSoundFor);
    oil_->setOpacity(oil_->opacity() + kOilStep);
    oilShine_->setOpacity(oilShine_->opacity() - kOilStep);
    bar_.add(1);
    if (oil_->opacity() < kOilDone) return;

    oil_->setOpacity(255);
    oilShine_->setOpacity(0);
    oilRub_ = false;
    collider_->setPosition(kit::kPark);
    rubHand_->setVisible(false);
    Clock_Come();
    Char_Happy();
    bar_.set(100);
    bar_.slideOut();
}

void Care_View::Clock_Come() {
    dimmer_->setVisible(true);
    clockFace_->runAction(act::seq(act::moveTo(kClockSlide, at(kClockIn)), act::delay(kClockStay),
                                   act::backIn(act::moveTo(kClockSlide, at(kClockOut))), act::call([this] {
                                       dimmer_->setVisible(false);
                                       stage_.set(Powder);
                                       oil_->setOpacity(0);   // soaked in
                                   }),
                                   act::call([this] { Tool_Come(); })));
    Sparkle(oil_->position(), static_cast<float>(kClockSparkleAfter));
    turningHand_->runAction(act::seq(act::delay(kClockTickAfter),
                                     act::call([this] { effectId_ = audio().playEffect(kSfxClock, true); }),
                                     act::rotateBy(kClockTurn, 360), act::delay(kClockStopAfter),
                                     act::call([this] { Stop_Loop(); })));
}

// ==== the powder ======================================================================================================

void Care_View::Tool_7() {
    Reach(at(kPowderReach));
    if (!Reaches(overlay_)) return;
    hnd_CareView[1]->HideHand();
    overlay_->setTag(overlay_->tag() + 1);
    bar_.add(1);
    if (overlay_->tag() != kPowderStrokes) return;

    Sparkle(overlay_->position(), 0.2f);
    Char_Happy();
    Tool_End();
    Tool_Done_Later();
    bar_.set(100);
    bar_.slideOut();
}

// ==== the nails: one popup per hand, then the end ======================================================================

void Care_View::Tool_8() {
    Reach({0, kNailReachY * POSY});
    Sprite* hand = nullptr;
    for (int k = 1; k <= kNailHands && !hand; ++k)
        if (collider_->boundingBox().containsPoint(handTargets_[k]->position()) && handTargets_[k]->opacity() == kHandToDo)
            hand = handTargets_[k];
    if (!hand) return;
    hnd_CareView[1]->HideHand();
    hnd_CareView[2]->HideHand();
    audio().playEffect(kSfxNailTool);
    Sprite* tool = useTools_[Nail];
    tool->setTag(tool->tag() + 1);
    hand->setOpacity(0);   // this hand is done
    carrying_ = false;
    const float s = meanScale();
    auto press = act::seq(act::scaleTo(kNailPress, kPulseLow * s), act::scaleTo(kNailPress, s));
    // The care scene stands still while the popup is up; the rest of this runs once it has closed.
    tool->runAction(act::seq(act::repeat(press, kNailPresses), act::call([this] { Magnet_View_Open(); }),
                             act::delay(kNailBackAfter), act::call([this] { carrying_ = true; }),
                             act::call([this] { Tool_End(); })));
    Sparkle(hand->position(), static_cast<float>(kNailSparkleAfter));
    Char_Happy();
    if (tool->tag() >= kNailHands) scheduleOnce([this] { Level_Complate(); }, kLevelCompleteAfter, "Level_Complate");
}

void Care_View::Magnet_View_Open() {
    Push_Popup(CV_NailCut_View::createScene(), Transition::fade(kNailPopupFade));
}

void Care_View::Level_Complate() {
    Activity_Done(kCheerAtRaw, kCheerDelay);   // the next button, and the cheer on hint layer 1
    Char_Happy();
    Tool_Out();
}

// ==== shared pieces =================================================================================================

void Care_View::Reach(Vec2 offset) { collider_->setPosition(touch_ + offset); }

bool Care_View::Reaches(const Node* n) const { return collider_->boundingBox().intersectsRect(n->boundingBox()); }

// A rubbing sound plays at most once per `every` seconds.
void Care_View::Rub_Sound(const char* file, double every) {
    if (soundBusy_) return;
    soundBusy_ = true;
    effectId_ = audio().playEffect(file);
    scheduleOnce([this] { Sound_Allow(); }, every, "Sound_Allow");
}

void Care_View::Sparkle(Vec2 where, float delay) { hnd_CareView[1]->Particle(where, delay, false); }

void Care_View::Hint(Vec2 where, int rotation, float delay) {
    hnd_CareView[1]->Blink(where, rotation, delay, kHintScale, kEndless);
}

void Care_View::Tool_Done_Later() {
    scheduleOnce([this] { Tool_Out(); }, kOutAfter, "Tool_Out");
    scheduleOnce([this] { Tool_Come(); }, kComeAfter, "Tool_Come");
}

void Care_View::Stop_Loop() { audio().stopEffect(effectId_); }
