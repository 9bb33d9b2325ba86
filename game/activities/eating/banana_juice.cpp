// The banana blender: the set-up of the board, the blender and the bottle, the three cuts, the
// pieces onto the plate and into the blender, powder and liquid, the blender switched on and off,
// the jug poured into the bottle, the closing of both and the end of the popup.
#include "game/activities/eating/banana_juice.h"

#include <string>
#include <vector>

#include "engine/action/action.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "game/activities/eating/kitchen_pour.h"
#include "game/app/state.h"
#include "game/common/hand_indication.h"
#include "game/common/hit_test.h"
#include "game/common/layout.h"
#include "game/common/motion.h"

using namespace engine;
using namespace kitchen;
using kit::at;
using kit::centreOf;
using namespace kitchen::banana;

// Carries the child through making banana milk as a chain of taps and drags, each of which opens
// the way to the next. A touch down tries the things that can be taken or tapped, a move carries
// the taken thing and tests whether it has reached its target, and a release short of the target
// puts it back. Two shared states decide what counts: the knife's opacity while the banana is cut
// and carried to the plate, then step() for the blender and the bottle. Touch_Down ignores touches
// while certain animations run, so steps cannot overtake them. Closing the bottle schedules the
// end of the popup.
std::unique_ptr<Scene> Banana_Juice::createScene() { return makeScene<Banana_Juice>("Banana_Juice"); }

bool Banana_Juice::Build() {
    Add_Hand(5, EVB_Hand);
    Add_Panel(3, EVB_stn);

    background_ = kit::addAt(this, Sprite::create("EVJ_Popup_Bg.png"), at(384, 512));
    step_.keepInTagOf(background_);
    frame_ = kit::addAt(this, Sprite::create("EVJ_Popup.png"), at(kPopupFrame));
    board_ = kit::addAt(this, Sprite::create("EVA_Slice_Table.png"), at(kSlicingBoard));
    // The board's opacity doubles as a flag: it stays kNotPoured until the jug has been emptied
    // into the bottle, and Close_Blender reads it to tell its two closings apart.
    board_->setOpacity(kNotPoured);
    // All four parts lie at the same position and together show the whole banana; Cut nudges one
    // of them aside with each stroke. Index 0 of the array is not used here.
    for (int n : {4, 3, 2, 1}) {
        bananaParts_[n] = kit::addAt(this, Sprite::create(format("EVB_Banana_Part_%d.png", n)), at(kBananaParts));
        bananaParts_[n]->setName(format("banana_part_%d", n));
    }
    knife_ = kit::addAt(this, Sprite::create("EVA_Knife_1.png"), at(kKnifeHome));
    knife_->setName("knife");
    knife_->setScale(0);
    // The tag is the kCutTable row of the last stroke, -1 before the first one, so the next row is
    // tag + 1. The opacity set below is the cutting phase, which Take_Knife, Cut and Put_Back
    // test.
    knife_->setTag(-1);
    knife_->setOpacity(kCutting);
    cutLine_ = kit::addAt(this, Sprite::create("EVB_Line.png"), kit::kPark);
    cutLine_->setName("cut_line");
    cutLine_->setVisible(false);
    holder_ = kit::addAt(this, Sprite::create(), {0, 0}, 1);
    holder_->setName("drag_holder");
    plate_ = kit::addAt(this, Sprite::create("EVA_Plate.png"), at(kPlateWaitingRaw));
    plate_->setName("plate");
    platePieces_ = kit::addAt(plate_, Sprite::create("EVB_Total_Part.png"), kPlatePiecesRaw);
    platePieces_->setVisible(false);
    cutPieces_ = kit::addAt(this, Sprite::create("EVB_Total_Part.png"), at(kCutPieces));
    cutPieces_->setName("cut_pieces");
    // Transparent rather than hidden, because Stroke_End fades the pieces in after the last cut.
    cutPieces_->setOpacity(0);
    Mixture_Create();
    Milk_Bottle_Create();
    powderTool_ = kit::addAt(this, Sprite::create("EVJ_Milk_Powder_Tool.png"), at(kPowderToolHome));
    powderTool_->setName("powder_tool");
    // Scale 0 marks a tool as not offered yet: Take_Tool refuses it until Scale_Action has made it
    // grow. The packet below follows the same rule.
    powderTool_->setScale(0);
    packet_ = kit::addAt(this, Sprite::create("EVJ_Milk_Packet.png"), at(kPacketHome));
    packet_->setName("packet");
    packet_->setScale(0);

    scheduleOnce([this] { Start_Effect(); }, kStartAfter, "Start_Effect");
    return true;
}

void Banana_Juice::Mixture_Create() {
    // It waits off to the left until the banana is cut.
    blender_ = kit::addAt(this, Sprite::create("EVB_Mixture_Part_1.png"),
                     {POSX * kBlenderPlace.x - kBlenderWaitsLeftRaw, POSY * kBlenderPlace.y}, 1);
    blender_->setName("blender");
    // With the anchor at the bottom middle the blender's foot stays put while Switch_On squashes
    // its height.
    blender_->setAnchorPoint({0.5f, 0});
    const Vec2 centre = centreOf(blender_);
    // The blender's children are layered by z-order: the jug at 1, the contents at 2, the lid at
    // 3, the jug's front at 4 and the switch at 5, so whatever is poured in shows between the
    // jug's back and front.
    jugBody_ = kit::addAt(blender_, Sprite::create(format("EVB_Mixture_Part_%d.png", 2)), centre, 1);
    jugBody_->setName("jug");
    lid_ = kit::addAt(blender_, Sprite::create(format("EVB_Mixture_Part_%d.png", 3)), centre, 3);
    lid_->setName("lid");
    jugFront_ = kit::addAt(blender_, Sprite::create(format("EVB_Mixture_Part_%d.png", 4)), centre, 4);
    switch_ = kit::addAt(blender_, Sprite::create(format("EVB_Mixture_Part_%d.png", 5)), centre + kSwitchOffsetRaw, 5);
    switch_->setName("switch");
    // 255 means the switch may not be turned off yet; Switch_On lowers it to 254 after a delay,
    // and Switch_Off insists on that value.
    switch_->setOpacity(255);
    liquid_ = kit::addAt(blender_, Sprite::create(), centre, 2);
    blenderPowderStream_ =
        kit::addAt(blender_, ParticleSystem::create("Milk_Powder_Particle.plist"), kBlenderPowderStreamRaw, 2);
    // A new particle system would start emitting at once; it is held here until Pour_Powder resets
    // it.
    blenderPowderStream_->stopSystem();
    blenderPowderStream_->setPositionType(PositionType::Grouped);
    blenderLiquidStream_ =
        kit::addAt(blender_, ParticleSystem::create("Milk_Liquid_Particle.plist"), kBlenderLiquidStreamRaw, 2);
    blenderLiquidStream_->stopSystem();
    blenderLiquidStream_->setLifeVariance(kStreamLifeVariance);
    blenderLiquidStream_->setPositionType(PositionType::Grouped);
    blenderPieces_ = kit::addAt(blender_, Sprite::create("EVB_Total_Part.png"), kBlenderPiecesRaw, 2);
    blenderPieces_->setScale(kBlenderPiecesScale);
    blenderPieces_->setVisible(false);
    blenderPowder_ = kit::addAt(blender_, Sprite::create("EVJ_Milk_Powder.png"), kBlenderPowderRaw, 2);
    // Anchored at its bottom edge and flattened to no height, so that Pour_Powder can let the
    // powder level rise from the bottom.
    blenderPowder_->setAnchorPoint({0.5f, 0});
    blenderPowder_->setScaleY(0);
    blenderMilk_ = kit::addAt(blender_, ProgressTimer::create("EVB_Mixture_Milk_Progress.png"),
                         centre + kBlenderMilkOffsetRaw, 2);
    blenderMilk_->setMidpoint({1, 0});
    blenderMilk_->setBarChangeRate({0, 1});   // fills from the bottom up
    blenderMilk_->setPercentage(0);
}

void Banana_Juice::Milk_Bottle_Create() {
    bottle_ = kit::addAt(this, Sprite::create("EVJ_Milk_Bottle_Back.png"), at(kBottle), 1);
    bottle_->setName("bottle");
    // The bottle is there from the start but has no size until Switch_Off brings it in with
    // Scale_Action.
    bottle_->setScale(0);
    const Vec2 centre = centreOf(bottle_);
    bottleShadow_ = kit::addAt(bottle_, Sprite::create("EVJ_Milk_Bottle_Shadow.png"), centre, -1);
    bottleMilk_ = kit::addAt(bottle_, ProgressTimer::create("EVB_Milk.png"), centre);
    // Set up like the blender's milk: only the height changes, so the level climbs from 0 to 100
    // percent as the jug pours.
    bottleMilk_->setMidpoint({1, 0});
    bottleMilk_->setBarChangeRate({0, 1});
    bottleMilk_->setPercentage(0);
    pourStream_ = kit::addAt(bottle_, ParticleSystem::create("Milk_Liquid_Particle.plist"), kPourStreamRaw);
    pourStream_->stopSystem();
    pourStream_->setScaleX(-1);
    pourStream_->setLifeVariance(kStreamLifeVariance);
    pourStream_->setPositionType(PositionType::Grouped);
    bottleFront_ = kit::addAt(bottle_, Sprite::create("EVJ_Milk_Bottle_Front.png"), centre);
    cap_ = kit::addAt(bottle_, Sprite::create("EVJ_Milk_Bottle_Cap.png"), at(kCapHome));
    cap_->setName("cap");
}

void Banana_Juice::Start_Effect() {
    audio().playEffect(kSfxPopIn);
    knife_->runAction(act::backOut(act::scaleTo(kPopIn, 1.0f)));
    Knife_Hint();
}

// ==== touch down ======================================================================================

bool Banana_Juice::Busy() const {
    // The blender is left out on purpose: its pulse runs until Switch_Off, which could never get
    // its touch if the pulse counted as busy. The lid and the cap are not in the list either, so
    // their moves alone do not hold up the next tap.
    return knife_->isRunningAnyAction() || holder_->isRunningAnyAction() || bottle_->isRunningAnyAction() ||
           powderTool_->isRunningAnyAction() || packet_->isRunningAnyAction() || plate_->isRunningAnyAction();
}

void Banana_Juice::Touch_Down(Vec2 p, Touch&) {
    touch_ = p;
    // A touch refused here never sets dragging_, so the moves and the release that follow it do
    // nothing to the board.
    if (Busy()) return;
    // The knife and the cut pieces come first; the blender is asked only when neither was taken.
    // The bottle is asked in either case, but its handlers depend on late steps.
    if (!Take_Knife() && !Take_Cut_Pieces()) Blender_Touch();
    Bottle_Touch();
}

void Banana_Juice::Take(const char* picture) {
    Tap_Sound();
    dragging_ = true;
    // The holder is moved under the finger before it gets its picture; from here on Touch_Move
    // makes it follow the touch.
    holder_->setPosition(touch_);
    holder_->setPicture(picture);
}

bool Banana_Juice::Take_Knife() {
    if (!knife_->boundingBox().containsPoint(touch_) || dragging_ || !knife_->isVisible() ||
        knife_->opacity() != kCutting)
        return false;
    Take("EVA_Knife_1.png");
    knife_->setVisible(false);
    const int tag = knife_->tag();
    // The guard keeps the table index within 0 to 2. On the first take the tag is -1 and row 0
    // gives the line; after two strokes it is 1 and row 2 does.
    if (tag >= -1 && tag <= 1) {
        EVB_Hand->HideHand();
        cutLine_->setPosition(kCutTable[tag + 1].lineRaw);
        cutLine_->setVisible(true);
    }
    return true;
}

bool Banana_Juice::Take_Cut_Pieces() {
    // The phase kPiecesCut lasts from the last stroke until the pieces reach the plate, so the
    // pieces cannot be taken a second time after that.
    if (!cutPieces_->boundingBox().containsPoint(touch_) || dragging_ || knife_->opacity() != kPiecesCut) return false;
    Take("EVB_Total_Part.png");
    cutPieces_->setVisible(false);
    return true;
}

void Banana_Juice::Blender_Touch() {
    // The || chain stops at the first handler that accepts the touch, so one tap makes one step.
    // Without that, a tap that moved the step on could also satisfy a handler further along. The
    // result of the chain is not needed.
    Open_Blender_First() || Take_Plate() || Take_Tool(powderTool_, "EVJ_Milk_Powder_Tool_Use.png") ||
        Take_Tool(packet_, "EVJ_Milk_Packet_Use.png") || Close_Blender() || Switch_On() || Switch_Off();
}

void Banana_Juice::Bottle_Touch() {
    Open_Bottle() || Open_Blender_Again() || Take_Jug() || Close_Bottle();
}

// Bounding boxes of the blender's children are in the blender's own space, so the touch is taken
// through world space into it. That keeps the tests right after the blender has slid in.
Vec2 Banana_Juice::In_Blender() const { return blender_->convertToNodeSpace(convertToWorldSpace(touch_)); }

Rect Banana_Juice::Lid_Area() const {
    // Above the lid's middle, where a child's finger goes to lift it; it follows the lid.
    const Rect lid = lid_->boundingBox();
    return {lid.minX(), lid.midY() + kLidAreaAboveMidRaw, kLidAreaRaw.x, kLidAreaRaw.y};
}

// The lid lifted at step `from`: the step moves on to `to`, the click, the lid opens, the sparkle.
bool Banana_Juice::Open_Blender(int from, int to) {
    // A touch outside the area or at another step changes nothing, so the caller can go on to its
    // next handler. The same lid is lifted twice: from Start, and again from Bottle_Open before
    // the jug is poured.
    if (!Lid_Area().containsPoint(In_Blender()) || step() != from) return false;
    setStep(to);
    Tap_Sound();
    Open_Lid();
    Sparkle();
    return true;
}

bool Banana_Juice::Open_Blender_First() {
    if (!Open_Blender(Start, Blender_Open)) return false;
    // The plate left with the banana on it when the blender came in; it now returns, still
    // carrying the pieces.
    Plate_Enter();
    Plate_Hint();
    return true;
}

bool Banana_Juice::Take_Plate() {
    if (!plate_->boundingBox().containsPoint(touch_) || dragging_ || step() != Blender_Open) return false;
    Tap_Sound();
    // Above the blender, which has z-order 1, so the plate is not covered while it is dragged over
    // it. The plate itself is dragged, not the holder, because the pieces are its children.
    plate_->setLocalZOrder(2);
    plate_->setPosition(touch_);
    dragging_ = true;
    return true;
}

bool Banana_Juice::Take_Tool(Sprite* tool, const char* usePicture) {
    // No step is tested here: a tool can be taken as soon as it has a size. It pours only at its
    // own step; at any other, letting go brings it back through Put_Back.
    if (!tool->boundingBox().containsPoint(touch_) || tool->scaleX() == 0 || dragging_) return false;
    holder_->setLocalZOrder(3);
    Take(usePicture);
    tool->setVisible(false);
    return true;
}

bool Banana_Juice::Close_Blender() {
    if (!Lid_Area().containsPoint(In_Blender()) || step() != Liquid_In) return false;
    Tap_Sound();
    // The lid travels at 7, in front of the jug's front (4) and the switch (5), and drops to 2
    // once it has landed, so that the jug's front covers it again.
    lid_->setLocalZOrder(7);
    EVB_Hand->Particle(kSparkleRaw, 0.5f, false);
    audio().playEffect(kSfxLid);
    lid_->runAction(act::seq(act::backInOut(act::moveTo(kHalfOpenTime, centreOf(blender_))),
                             act::call([this] { lid_->setLocalZOrder(2); })));
    // The first close leads to the switch; the one after the pour, to the bottle's cap.
    if (board_->opacity() == kNotPoured) {
        setStep(Blender_Closed);
        Tap_Hint(kSwitchHintRaw, 0.6f);
    } else {
        setStep(Poured);
        Tap_Hint(kCapHintRaw, 0.5f);
    }
    return true;
}

bool Banana_Juice::Switch_On() {
    if (!switch_->boundingBox().containsPoint(In_Blender()) || step() != Blender_Closed) return false;
    EVB_Hand->HideHand();
    audio().playEffect(kSfxSwitch);
    switch_->setPicture("EVB_Mixture_Part_5_1.png");
    setStep(Blending);
    // The sound loops, so its id is kept for Switch_Off to stop it.
    blenderSoundId_ = audio().playEffect(kSfxBlender, true);
    // The repeat count is so large that the pulse in effect runs until Switch_Off stops it. Only
    // the height changes, between kBlendSquash and 1.
    blender_->runAction(act::repeat(
        act::seq(act::scaleTo(kBlendPulse, 1, kBlendSquash), act::scaleTo(kBlendPulse, 1, 1)), 4294967295u));
    Liquid_Frame_Animaton(liquid_);
    liquid_->runAction(act::fadeTo(kFadeIn, 255));
    // The separate ingredients fade out while the blended liquid takes their place. The casts give
    // the braced list one element type, since the milk is a progress timer and the others are
    // sprites.
    for (Node* n : {static_cast<Node*>(blenderPieces_), static_cast<Node*>(blenderMilk_),
                    static_cast<Node*>(blenderPowder_)})
        n->runAction(act::fadeOut(kFadeIn));
    Tap_Hint(kSwitchHintRaw, 3);
    // It can be switched off once it has run a while.
    switch_->runAction(act::seq(act::delay(kSwitchOffAfter), act::fadeTo(0, 254)));
    return true;
}

bool Banana_Juice::Switch_Off() {
    if (!Object_Touch(this, switch_, touch_) || step() != Blending || switch_->opacity() != 254) return false;
    EVB_Hand->HideHand();
    audio().playEffect(kSfxSwitch);
    switch_->setPicture("EVB_Mixture_Part_5.png");
    audio().stopEffect(blenderSoundId_);
    liquid_->stopAllActions();
    blender_->stopAllActions();
    // Stopping the actions can catch the pulse halfway, so the full size is set again by hand.
    blender_->setScale(1);
    setStep(Switched_Off);
    // With the frame animation stopped, the liquid rests on this one picture whichever frame it
    // had reached.
    liquid_->setPicture("EVB_Mixture_Liquid_3.png");
    Scale_Action(1, 1, bottle_);
    Tap_Hint(kBottleCapHintRaw, 1.5f);
    return true;
}

bool Banana_Juice::Open_Bottle() {
    if (!Object_Touch(this, cap_, touch_) || step() != Switched_Off) return false;
    setStep(Bottle_Open);
    Tap_Sound();
    audio().playEffect(kSfxLid);
    cap_->runAction(act::backInOut(act::moveTo(kHalfOpenTime, at(kCapOff))));
    EVB_Hand->Particle(bottle_->position(), 0, false);
    Scale_Action(0.5f, 1, powderTool_);
    Tap_Hint(kLidHintRaw, 1.2f);
    return true;
}

bool Banana_Juice::Open_Blender_Again() {
    if (!Open_Blender(Bottle_Open, Ready_To_Pour)) return false;
    Jug_Hint();
    return true;
}

bool Banana_Juice::Take_Jug() {
    const Rect jug = jugBody_->boundingBox();
    // Only the jug from its middle upwards counts, in an area of fixed size measured in the
    // blender's space.
    const Rect area(jug.minX(), jug.midY(), kJugAreaRaw.x, kJugAreaRaw.y);
    if (!area.containsPoint(In_Blender()) || step() != Ready_To_Pour) return false;
    Tap_Sound();
    dragging_ = true;
    // The jug in the blender is hidden while the holder shows it under the finger. Put_Back shows
    // all three sprites again if it is let go before it reaches the bottle.
    for (Sprite* s : {jugBody_, jugFront_, liquid_}) s->setVisible(false);
    holder_->setPosition(touch_);
    holder_->setLocalZOrder(5);
    holder_->setPicture("EVB_Mixture_Liquid_Jug_1.png");
    return true;
}

bool Banana_Juice::Close_Bottle() {
    if (!Object_Touch(this, cap_, touch_) || step() != Poured) return false;
    Tap_Sound();
    EVB_Hand->Particle(bottle_->position(), 0.5f, false);
    // No step handler accepts Done, so the cap cannot be tapped again while the popup waits to
    // close.
    setStep(Done);
    audio().playEffect(kSfxLid);
    cap_->runAction(act::backInOut(act::moveTo(kHalfOpenTime, at(kCapHome))));
    scheduleOnce([this] { View_Complete(); }, kDoneAfter, "View_Complete");
    return true;
}

// ==== touch move ======================================================================================

void Banana_Juice::Touch_Move(Vec2 p, Touch&) {
    touch_ = p;
    if (!dragging_) return;
    (step() == Blender_Open ? plate_ : holder_)->setPosition(touch_);
    // The first handler that succeeds ends the drag and keeps the rest from running. This matters
    // for the tools: Pour_Powder sets the very step that Pour_Liquid waits for, so both could fire
    // in one move. With dragging_ cleared, the later release does not call Put_Back, which would
    // park the holder in the middle of its animation.
    if (Cut() || Pieces_On_Plate() || Banana_Into_Blender() || Pour_Powder() || Pour_Liquid() || Jug_Into_Bottle())
        dragging_ = false;
}

bool Banana_Juice::Cut() {
    if (!holder_->boundingBox().intersectsRect(cutLine_->boundingBox()) || knife_->opacity() != kCutting) return false;
    cutLine_->setVisible(false);
    // The tag must trail the count by one, which holds as both rise together. With one cut made,
    // the tag is 0 and the count 1: row 1 is played, the tag becomes 1 and the count 2.
    if (knife_->tag() == cutCount_ - 1 && cutCount_ < kCuts) {
        const CutRow& cut = kCutTable[cutCount_];
        knife_->setTag(cutCount_);
        // The stroke begins at its fixed place, not where the finger met the line, so that it
        // always matches the banana.
        holder_->setPosition(at(cut.strokeFrom));
        bananaParts_[cut.partNudged]->runAction(
            act::seq(act::delay(kNudgeAfter), act::moveBy(kNudgeTime, {cut.nudgeRaw, 0})));
        audio().playEffect(kSfxKnife);
        holder_->runAction(act::seq(act::moveBy(kStrokeTime, kStrokeRaw), act::call([this] { Stroke_End(); })));
    }
    ++cutCount_;
    return true;
}

void Banana_Juice::Stroke_End() {
    // The sparkle needs the line's position, so it comes before the line is parked.
    EVB_Hand->Particle(cutLine_->position(), 0, false);
    holder_->setPosition(kit::kPark);
    cutLine_->setPosition(kit::kPark);
    knife_->setVisible(true);
    holder_->setLocalZOrder(3);
    // Showing the tools does no harm during the cutting, since their scale is still 0.
    powderTool_->setVisible(true);
    packet_->setVisible(true);
    // cutCount_ already includes the stroke that has just ended, so this is false after the last
    // one.
    if (cutCount_ < kCuts) {
        Knife_Hint();
        return;
    }
    // The banana is cut: the knife steps aside, the pieces take the banana's place, the plate comes.
    knife_->setOpacity(kPiecesCut);
    knife_->runAction(act::moveBy(kKnifeAsideTime, kKnifeAsideRaw));
    // The parts fade out after the same delay and over the same time as the pieces fade in, so one
    // picture turns into the other. The parts are then parked out of the way.
    for (int n : {4, 3, 2, 1})
        bananaParts_[n]->runAction(
            act::seq(act::delay(kPartsGoAfter), act::fadeOut(kPartsFade), act::place(kit::kPark)));
    cutPieces_->runAction(act::seq(act::delay(kPartsGoAfter), act::fadeIn(kPartsFade),
                                   act::call([this] { Pieces_Hint(); })));
    scheduleOnce([this] { Plate_Enter(); }, kPlateAfterPieces, "Plate_Enter");
}

bool Banana_Juice::Pieces_On_Plate() {
    if (!holder_->boundingBox().intersectsRect(plate_->boundingBox()) || knife_->opacity() != kPiecesCut) return false;
    // The knife's phases end here: Put_Back now goes by step(), and this drop cannot happen twice.
    // That also keeps Mixture_Enter, scheduled below, to a single run.
    knife_->setOpacity(kPiecesOnPlate);
    holder_->setPosition(kit::kPark);
    platePieces_->setVisible(true);
    EVB_Hand->Particle(plate_->position(), 0, false);
    scheduleOnce([this] { Plate_Exit(); }, kPlateAfterPieces, "Plate_Exit");
    // Same delay as the plate's exit, so the blender comes in as the plate goes.
    scheduleOnce([this] { Mixture_Enter(); }, kPlateAfterPieces, "Mixture_Enter");
    return true;
}

Rect Banana_Juice::Blender_Mouth(float aboveMidRaw) const {
    const Rect b = blender_->boundingBox();
    return {b.minX(), b.midY() + aboveMidRaw, kBlenderMouthRaw.x, kBlenderMouthRaw.y};
}

bool Banana_Juice::Banana_Into_Blender() {
    if (step() != Blender_Open || !plate_->boundingBox().intersectsRect(Blender_Mouth(kPlateMouthAboveMidRaw)))
        return false;
    audio().playEffect(kSfxKnife);
    // The plate jumps to a fixed tipping place, so the slide and the fall line up wherever the
    // child brought it in.
    plate_->setPosition(kPlateTipsRaw);
    platePieces_->setScale(kPlateTipPiecesScale);
    plate_->runAction(act::seq(act::rotateTo(kPlateTipTime, kPlateTip), act::delay(kPlateTipHold),
                               act::rotateTo(kPlateTipTime, 0)));
    // The pieces slide off once the plate has tipped and are then hidden; the blender's own copy
    // appears after its delay and falls, and its end brings the hint for the powder.
    platePieces_->runAction(
        act::seq(act::delay(kPlateTipTime), act::moveBy(kPlateTipTime, kPiecesSlideRaw), act::hide()));
    blenderPieces_->runAction(act::seq(act::delay(kPlateTipHold), act::show(),
                                       act::moveBy(kPlateTipTime, kBlenderPiecesFallRaw),
                                       act::call([this] { Tool_Hint(powderTool_); })));
    scheduleOnce([this] { Plate_Exit(); }, kPlateLeavesAfterTip, "Plate_Exit");
    setStep(Banana_In);
    Scale_Action(1, 1, powderTool_);
    return true;
}

bool Banana_Juice::Pour_Powder() {
    if (step() != Banana_In || !holder_->boundingBox().intersectsRect(Blender_Mouth(kToolMouthAboveMidRaw)))
        return false;
    setStep(Powder_In);
    holder_->setPosition(at(kPowderPours));
    // The powder's sound loops from the moment the stream starts; the callback handed to pourOver
    // stops it by the id stored there.
    holder_->runAction(pourOver(powderTool_->position(),
                                act::call([this] { audio().stopEffect(powderSoundId_); }), StopAt::Upright));
    powderTool_->runAction(toolLeaves([this] {
        Sparkle();
        Tool_Hint(packet_);
    }));
    blenderPowderStream_->runAction(act::seq(act::delay(kStreamAfter), act::call([this] {
                                                 blenderPowderStream_->resetSystem();
                                                 powderSoundId_ = audio().playEffect(kSfxPowder, true);
                                             })));
    // The holder goes behind the blender (z-order 1) for the pour; Take_Tool and Take_Jug raise it
    // again.
    holder_->setLocalZOrder(0);
    blenderPowder_->runAction(act::seq(act::delay(kLevelAfter), act::scaleTo(kLevelRise, 1.0f)));
    Scale_Action(kPacketPulseAfter, 1, packet_);
    return true;
}

bool Banana_Juice::Pour_Liquid() {
    if (step() != Powder_In || !holder_->boundingBox().intersectsRect(Blender_Mouth(kToolMouthAboveMidRaw)))
        return false;
    setStep(Liquid_In);
    holder_->setPosition(at(kLiquidPours));
    holder_->runAction(pourOver(packet_->position()));
    packet_->runAction(toolLeaves([this] {
        Sparkle();
        Tap_Hint(kCloseHintRaw, 0.6f);
    }));
    blenderLiquidStream_->runAction(act::seq(act::delay(kLiquidStreamAfter), act::call([this] {
                                                 blenderLiquidStream_->resetSystem();
                                                 // Played once, unlike the powder's looping sound, so
                                                 // no id is kept.
                                                 audio().playEffect(kSfxLiquid);
                                             })));
    holder_->setLocalZOrder(0);
    blenderMilk_->runAction(act::seq(act::delay(kLevelAfter), act::progressTo(kLevelRise, 100)));
    return true;
}

bool Banana_Juice::Jug_Into_Bottle() {
    if (step() != Ready_To_Pour || !holder_->boundingBox().intersectsRect(bottle_->boundingBox())) return false;
    audio().playEffect(kSfxLiquid);
    holder_->setLocalZOrder(0);
    holder_->setPosition(at(kJugPours));
    holder_->runAction(act::seq(act::rotateBy(kJugTiltTime, kJugTilt), act::call([this] { pourStream_->resetSystem(); }),
                                act::delay(kJugHold), act::rotateBy(kJugTiltTime, -kJugTilt), act::call([this] {
                                    // The jug stands in the blender again, but liquid_ stays
                                    // hidden because its content is now in the bottle.
                                    jugBody_->setVisible(true);
                                    jugFront_->setVisible(true);
                                    // Going back to Liquid_In lets Close_Blender serve a second
                                    // time; the board's opacity set next sends it on to Poured
                                    // instead of Blender_Closed.
                                    setStep(Liquid_In);
                                    board_->setOpacity(kJugEmptied);
                                    Tap_Hint(kCloseHintRaw, 0.6f);
                                }),
                                act::place(kit::kPark)));
    // While the jug pours, nothing can be touched; the step says so too.
    setStep(Poured);
    Jug_Frame_Animaton(holder_);
    bottleMilk_->runAction(act::seq(act::delay(kLevelAfter), act::progressTo(kLevelRise, 100)));
    return true;
}

// ==== touch up ========================================================================================

void Banana_Juice::Touch_Up(Vec2 p, Touch&) {
    touch_ = p;
    if (dragging_) Put_Back();
    log(kTouchUpLog, p.x, p.y);
}

void Banana_Juice::Put_Back() {
    holder_->setPosition(kit::kPark);
    cutLine_->setPosition(kit::kPark);
    knife_->setVisible(true);
    holder_->setLocalZOrder(3);
    powderTool_->setVisible(true);
    packet_->setVisible(true);
    // What was dragged is worked out from the phase: the knife while cutting, the pieces once cut,
    // and after that whatever the step calls for. The lines above are common to all of these.
    if (knife_->opacity() == kCutting) {
        Knife_Hint();
    } else if (knife_->opacity() == kPiecesCut) {
        cutPieces_->setVisible(true);
        Pieces_Hint();
    } else {
        switch (step()) {
            case Blender_Open:
                // The plate was moved itself, so it has to be sent back; the other things only
                // need to be shown again once the holder is parked.
                plate_->setPosition(at(kPlateWithPieces));
                Plate_Hint();
                break;
            case Banana_In: Tool_Hint(powderTool_); break;
            case Powder_In: Tool_Hint(packet_); break;
            case Ready_To_Pour:
                for (Sprite* s : {jugBody_, jugFront_, liquid_}) s->setVisible(true);
                Jug_Hint();
                break;
            default: break;
        }
    }
    dragging_ = false;
}

// ==== entries, pieces and hints ===========================================================================

void Banana_Juice::Mixture_Enter() {
    // Both moves are relative and take the same time, so the board slides away as the blender
    // slides in. A second run would shift both once more.
    board_->runAction(act::backOut(act::moveBy(kBlenderInTime, {kBoardLeaves.x * POSX, 0})));
    blender_->runAction(act::backOut(act::moveBy(kBlenderInTime, {kBlenderComes.x * POSX, 0})));
    Tap_Hint(kLidHintRaw, 1.2f);
}

void Banana_Juice::Plate_Enter() {
    // The plate comes in twice: empty, to receive the cut pieces, and later loaded, to the place
    // from which it is dragged to the blender. The pieces' visibility tells which entry this is.
    const Vec2 to = platePieces_->isVisible() ? at(kPlateWithPieces) : at(kPlateUp);
    plate_->runAction(act::backOut(act::moveTo(kPlateEnterTime, to)));
}

void Banana_Juice::Plate_Exit() {
    // Once out, the plate is placed at its parking spot, from which the next Plate_Enter starts.
    plate_->runAction(act::seq(act::backIn(act::moveTo(kPlateExitTime, at(kPlateGone))), act::place(at(kPlateParked))));
}

void Banana_Juice::Open_Lid() {
    audio().playEffect(kSfxLid);
    lid_->runAction(act::backInOut(act::moveTo(kHalfOpenTime, kLidOpenRaw)));
}

void Banana_Juice::Scale_Action(float delay, int count, Sprite* sprite) {
    // The count is cast to unsigned, so a negative one would turn into a huge number of pulses;
    // the calls here pass 1.
    sprite->runAction(Scale_Pulse(delay, static_cast<unsigned>(count), [] { audio().playEffect(kSfxPulse); }));
}

void Banana_Juice::Liquid_Frame_Animaton(Sprite* sprite) {
    // Runs until Switch_Off stops the sprite's actions.
    sprite->runAction(act::animate(kit::frames("EVB_Mixture_Liquid_%d.png", 3), kLiquidFrame, 4294967295u));
}

void Banana_Juice::Jug_Frame_Animaton(Sprite* sprite) {
    // One pass only, played on the holder while it tilts over the bottle.
    sprite->runAction(act::animate(kit::frames("EVB_Mixture_Liquid_Jug_%d.png", 5), kLiquidFrame, 1));
}

void Banana_Juice::Knife_Hint() { Tap_Hint(kKnifeHintRaw, 0.6f); }

void Banana_Juice::Pieces_Hint() {
    EVB_Hand->HideHand();
    EVB_Hand->OneWayMove(cutPieces_->position(), kPiecesHintToRaw, 0, 1, 0.5f, kEndless);
}

void Banana_Juice::Plate_Hint() {
    EVB_Hand->HideHand();
    EVB_Hand->OneWayMove(kPlateHintFromRaw, kPlateHintToRaw, 0, 1.5f, 0.5f, kEndless);
}

void Banana_Juice::Tool_Hint(const Sprite* tool) {
    // The old hint goes first, so that hints do not pile up; the new one starts from where the
    // tool is at the time of the call.
    EVB_Hand->HideHand();
    EVB_Hand->OneWayMove(tool->position(), kToolHintToRaw, 0, 1.2f, kTapHintScale, kEndless);
}

void Banana_Juice::Jug_Hint() {
    EVB_Hand->HideHand();
    EVB_Hand->OneWayMove(kJugHintFromRaw, kJugHintToRaw, 0, 1.2f, kTapHintScale, kEndless);
}

// The click of every take, and the hint hand away.
void Banana_Juice::Tap_Sound() {
    ActivityScene::Tap_Sound();
    EVB_Hand->HideHand();
}

void Banana_Juice::Tap_Hint(Vec2 raw, float delay) {
    EVB_Hand->HideHand();
    EVB_Hand->TapEffect(raw, delay, kTapHintScale, kEndless, 0);
}

void Banana_Juice::Sparkle() { EVB_Hand->Particle(kSparkleRaw, 0, false); }

void Banana_Juice::View_Complete() {
    // Sets View_Done_Check and pops without a transition; the meal shows the banana milk.
    Popup_Done(true);
}
