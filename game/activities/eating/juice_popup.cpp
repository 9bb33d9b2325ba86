// The milk bottle: the set-up of its pictures, the cap, the powder and the liquid poured from their
// tools, the cap put back, the two shakes and the end of the popup.
#include "game/activities/eating/juice_popup.h"

#include "engine/action/action.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "game/activities/eating/kitchen_pour.h"
#include "game/app/state.h"
#include "game/common/hand_indication.h"
#include "game/common/hit_test.h"
#include "game/common/layout.h"

using namespace engine;
using namespace kitchen;
using kit::at;
using kit::centreOf;
using namespace kitchen::juice;

// Runs the milk bottle as a chain of steps in which every advance is guarded by the current step.
// A touch down takes the cap or a tool, or shakes the bottle; a move carries the holder, which
// stands in for the taken tool, and starts a pour when it meets the bottle; a touch up drops a
// tool that was not poured. The running animations are also the lock: while the holder, the bottle
// or a tool has an action, touches do nothing. The second shake leads to View_Done, which closes
// the popup.
std::unique_ptr<Scene> Juice_Popup::createScene() { return makeScene<Juice_Popup>("Juice_Popup"); }

bool Juice_Popup::Build() {
    Add_Hand(3, EVJ_Hand);
    Add_Panel(3, EVJ_stn);

    background_ = kit::addAt(this, Sprite::create("EVJ_Popup_Bg.png"), at(384, 512));
    step_.keepInTagOf(background_);
    frame_ = kit::addAt(this, Sprite::create("EVJ_Popup.png"), at(kPopupFrame));

    bottle_ = kit::addAt(this, Sprite::create("EVJ_Milk_Bottle_Back.png"), at(kBottle), 1);
    bottle_->setName("bottle");
    bottle_->setScale(0);
    const Vec2 centre = centreOf(bottle_);
    shadow_ = kit::addAt(bottle_, Sprite::create("EVJ_Milk_Bottle_Shadow.png"), centre, -1);
    powderLevel_ = kit::addAt(bottle_, Sprite::create("EVJ_Milk_Powder.png"), kPowderLevelRaw);
    // Anchored at its bottom edge and flattened to height 0, so that scaling it up later makes the
    // powder rise from the bottom instead of spreading from its middle.
    powderLevel_->setAnchorPoint({0.5f, 0});
    powderLevel_->setScaleY(0);
    milkLevel_ = kit::addAt(bottle_, ProgressTimer::create("EVJ_Milk.png"), centre + kMilkLevelOffsetRaw);
    milkLevel_->setMidpoint({1, 0});
    milkLevel_->setBarChangeRate({0, 1});   // fills from the bottom up
    milkLevel_->setPercentage(0);
    powderStream_ = kit::addAt(bottle_, ParticleSystem::create("Milk_Powder_Particle.plist"), kPowderStreamRaw);
    // Stopped at once, so nothing flows until Pour_Powder() calls resetSystem(); the liquid stream
    // is treated alike.
    powderStream_->stopSystem();
    powderStream_->setPositionType(PositionType::Grouped);
    liquidStream_ = kit::addAt(bottle_, ParticleSystem::create("Milk_Liquid_Particle.plist"), kLiquidStreamRaw);
    liquidStream_->stopSystem();
    liquidStream_->setPositionType(PositionType::Grouped);
    front_ = kit::addAt(bottle_, Sprite::create("EVJ_Milk_Bottle_Front.png"), centre);
    cap_ = kit::addAt(bottle_, Sprite::create("EVJ_Milk_Bottle_Cap.png"), at(kCapHome));
    cap_->setName("cap");

    powderTool_ = kit::addAt(this, Sprite::create("EVJ_Milk_Powder_Tool.png"), at(kPowderToolHome));
    powderTool_->setName("powder_tool");
    powderTool_->setScale(0);
    packet_ = kit::addAt(this, Sprite::create("EVJ_Milk_Packet.png"), at(kPacketHome));
    packet_->setName("packet");
    packet_->setScale(0);
    // Has no picture yet; Take_Tool() gives it one. Order 2 keeps it in front of the bottle, which
    // has order 1.
    holder_ = kit::addAt(this, Sprite::create(), {0, 0}, 2);
    holder_->setName("drag_holder");

    scheduleOnce([this] { Start_Effect(); }, kStartAfter, "Start_Effect");
    return true;
}

void Juice_Popup::Start_Effect() {
    audio().playEffect(kSfxPopIn);
    // While this runs Busy() is true, so the cap cannot be taken until the bottle has its full
    // size.
    bottle_->runAction(act::backOut(act::scaleTo(kPopIn, 1.0f)));
    Tap_Hint(kCapHintRaw);
}

// ==== touch down ======================================================================================

bool Juice_Popup::Busy() const {
    // Only these four nodes lock the touches. The cap, the shadow and the two levels may still be
    // moving when a touch is accepted.
    return holder_->isRunningAnyAction() || bottle_->isRunningAnyAction() || powderTool_->isRunningAnyAction() ||
           packet_->isRunningAnyAction();
}

void Juice_Popup::Touch_Down(Vec2 p, Touch&) {
    touch_ = p;
    if (Busy()) return;   // a pour, a shake, or a tool growing in or leaving
    // Each call returns true when it used the touch, and || then skips the rest. This matters for
    // the cap: Put_Cap_On() sets Closed, and without the stop the same touch could go on to count
    // as a shake.
    Take_Cap_Off() || Take_Tool(powderTool_, "EVJ_Milk_Powder_Tool_Use.png") ||
        Take_Tool(packet_, "EVJ_Milk_Packet_Use.png") || Put_Cap_On() || Shake();
}

bool Juice_Popup::Take_Cap_Off() {
    if (!Object_Touch(this, cap_, touch_) || step() != Cap_On) return false;
    setStep(Cap_Off);
    // Must come before the new hint, because Tap_Sound() hides the hand.
    Tap_Sound();
    audio().playEffect(kSfxLid);
    cap_->runAction(act::backInOut(act::moveTo(kHalfOpenTime, at(kCapOff))));
    Sparkle_At_Bottle();
    // The waiting pulse is an action on the powder tool, so it also keeps Busy() true until the
    // tool has grown in.
    Scale_Action(kPowderPulseAfter, 1, powderTool_);
    Tool_Hint(powderTool_);
    return true;
}

bool Juice_Popup::Take_Tool(Sprite* tool, const char* usePicture) {
    // Scale 0 means the tool has not been offered yet: the powder tool grows in after the cap
    // comes off, the packet after the powder is poured.
    if (!tool->boundingBox().containsPoint(touch_) || tool->scaleX() == 0 || dragging_) return false;
    Tap_Sound();
    // A pour leaves the holder at order 0, and Touch_Up() does not restore it then because the
    // drag is already over, so it is put back here.
    holder_->setLocalZOrder(2);
    holder_->setPosition(touch_);
    holder_->setPicture(usePicture);
    // Hidden but left in place: its position is still needed as the argument of pourOver() and for
    // the hint.
    tool->setVisible(false);
    dragging_ = true;
    return true;
}

bool Juice_Popup::Put_Cap_On() {
    if (!Object_Touch(this, cap_, touch_) || step() != Liquid_In) return false;
    Tap_Sound();
    Sparkle_At_Bottle(0.5f);
    setStep(Closed);
    audio().playEffect(kSfxLid);
    cap_->runAction(act::backInOut(act::moveTo(kHalfOpenTime, at(kCapHome))));
    Tap_Hint(kShakeHintRaw);
    return true;
}

bool Juice_Popup::Shake() {
    // The count test covers the wait before the popup closes. The second shake ends after 0.7 s,
    // but View_Done comes at about 0.5 + 1 = 1.5 s, and in between the bottle is no longer busy.
    if (!bottle_->boundingBox().containsPoint(touch_) || step() != Closed || shakeCount_ == kShakesToFinish)
        return false;
    Tap_Sound();
    ++shakeCount_;
    bottle_->runAction(act::jumpBy(kShakeTime, {0, 0}, kShakeHeight, kShakeJumps));
    audio().playEffect(kSfxShake);
    // The shadow is gone while the bottle is in the air. Its callback runs at 0.5 s, before the
    // 0.7 s jump ends and another shake can start, so it sees the count of its own shake: 1 brings
    // the hint back, 2 schedules the end.
    shadow_->runAction(act::seq(act::hide(), act::delay(kShadowBackAfter), act::show(), act::call([this] {
                                    if (shakeCount_ == kShakesToFinish) {
                                        Sparkle_At_Bottle();
                                        scheduleOnce([this] { View_Done(); }, kDoneAfter, "View_Done");
                                    } else {
                                        Tap_Hint(kShakeHintRaw);
                                    }
                                })));
    return true;
}

// ==== touch move ======================================================================================

void Juice_Popup::Touch_Move(Vec2 p, Touch&) {
    touch_ = p;
    if (Busy() || !dragging_) return;
    holder_->setPosition(touch_);
    if (!holder_->boundingBox().intersectsRect(bottle_->boundingBox())) return;
    // The step, not the picture being held, decides which pour starts. Both pours end the drag, so
    // further moves of the same touch cannot start another.
    if (step() == Cap_Off) Pour_Powder();
    else if (step() == Powder_In) Pour_Liquid();
}

void Juice_Popup::Pour_Powder() {
    // The step advances when the pour starts, not when it ends; the actions started below keep
    // touches out meanwhile.
    setStep(Powder_In);
    holder_->setPosition(at(kPowderPours));
    // The callback reads powderSoundId_ when it runs, not now: the id is set only 0.3 s into the
    // pour. The sound is looped, so it would go on without this stop.
    holder_->runAction(pourOver(powderTool_->position(), act::call([this] { audio().stopEffect(powderSoundId_); })));
    powderTool_->runAction(toolLeaves([this] {
        Sparkle_At_Bottle();
        Tool_Hint(packet_);
    }));
    powderStream_->runAction(act::seq(act::delay(kStreamAfter), act::call([this] {
                                          powderStream_->resetSystem();
                                          powderSoundId_ = audio().playEffect(kSfxPowder, true);
                                      })));
    holder_->setLocalZOrder(0);   // behind the bottle while it pours
    // Starts at 0.3 s and takes 2 s, so it is full at 2.3 s, which equals kTiltTime + kPourHold.
    // Only the height changes, as the width is already at scale 1.
    powderLevel_->runAction(act::seq(act::delay(kLevelAfter), act::scaleTo(kLevelRise, 1.0f)));
    Scale_Action(kPacketPulseAfter, 1, packet_);
    // Ends the drag while the finger may still be down. Otherwise Touch_Up() would move the holder
    // to kPark in the middle of the pour.
    dragging_ = false;
}

void Juice_Popup::Pour_Liquid() {
    setStep(Liquid_In);
    holder_->setPosition(at(kLiquidPours));
    holder_->runAction(pourOver(packet_->position()));
    packet_->runAction(toolLeaves([this] {
        Sparkle_At_Bottle();
        Tap_Hint(kCloseHintRaw);
    }));
    // This sound is not looped, so unlike the powder it needs no stored id and no stop callback.
    liquidStream_->runAction(act::seq(act::delay(kLiquidStreamAfter), act::call([this] {
                                           liquidStream_->resetSystem();
                                           audio().playEffect(kSfxLiquid);
                                       })));
    holder_->setLocalZOrder(0);
    milkLevel_->runAction(act::seq(act::delay(kLevelAfter), act::progressTo(kLevelRise, 100)));
    dragging_ = false;
}

// ==== touch up ========================================================================================

void Juice_Popup::Touch_Up(Vec2 p, Touch&) {
    touch_ = p;
    // False after a pour, so only a tool let go before it reached the bottle is put back.
    if (dragging_) {
        holder_->setPosition(kit::kPark);
        holder_->setLocalZOrder(2);
        // Both are shown again because nothing records which of the two was taken.
        powderTool_->setVisible(true);
        packet_->setVisible(true);
        // Taking the tool hid the hand, so the hint for the same step is started again.
        if (step() == Cap_Off) Tool_Hint(powderTool_);
        else if (step() == Powder_In) Tool_Hint(packet_);
        dragging_ = false;
    }
    log(kTouchUpLog, p.x, p.y);
}

// ==== pieces ============================================================================================

void Juice_Popup::Scale_Action(float delay, int count, Sprite* sprite) {
    // The count must not be negative: the cast would turn -1 into a huge number of pulses.
    sprite->runAction(Scale_Pulse(delay, static_cast<unsigned>(count), [] { audio().playEffect(kSfxPulse); }));
}

void Juice_Popup::Tool_Hint(const Sprite* tool) {
    EVJ_Hand->HideHand();
    // The two positions are read now, so the hand does not follow a tool or bottle that moves
    // later.
    EVJ_Hand->OneWayMove(tool->position(), bottle_->position(), 0, kToolHintDelay, kTapHintScale, kEndless);
}

// The click of every take, and the hint hand away.
void Juice_Popup::Tap_Sound() {
    ActivityScene::Tap_Sound();
    EVJ_Hand->HideHand();
}

void Juice_Popup::Tap_Hint(Vec2 raw) {
    EVJ_Hand->HideHand();
    EVJ_Hand->TapEffect(raw, kTapHintDelay, kTapHintScale, kEndless, 0);
}

void Juice_Popup::Sparkle_At_Bottle(float delay) { EVJ_Hand->Particle(bottle_->position(), delay, false); }

void Juice_Popup::View_Done() {
    // Sets View_Done_Check and pops without a transition; the meal shows the milk bottle.
    Popup_Done(true);
}
