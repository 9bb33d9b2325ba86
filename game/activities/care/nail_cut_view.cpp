// The nail popup: the hand with its five nails and their invisible targets, the clipper that pulses
// on its tray, the clipper in use that follows the finger, and the collider under its blades. A
// cut closes the clipper for 0.2 s, and no second nail can be cut meanwhile.
#include "game/activities/care/nail_cut_view.h"

#include "engine/action/action.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "game/activities/care/care_layout.h"
#include "game/app/state.h"
#include "game/common/layout.h"
#include "game/common/motion.h"

using namespace engine;
using namespace care;
using namespace care::nail;

using kit::at;

// Runs the nail popup, from picking up the clipper to closing once all nails are cut. Touch_Down
// on the tray starts carrying, and each Touch_Move passes through Nail_Tool, which tests the
// blades against the targets and calls Cut. The opacity of a nail tells whether it is cut, the tag
// of the hand counts the cuts, and the opacity of the tray tells whether the clipper can be taken.
// Letting go early returns the clipper for another try; the last cut returns it for good and
// schedules Pop_View.
std::unique_ptr<Scene> CV_NailCut_View::createScene() { return makeScene<CV_NailCut_View>("CV_NailCut_View"); }

bool CV_NailCut_View::Build() {
    // Entries 1 to 5 of the ten: entry i rings nail i.
    for (int i = 1; i <= kNails; ++i) Add_Hand(nail::kHintZ, hnd_CV_Nail[i]);
    Add_Panel(nail::kPanelZ, stn_CV_Nail);

    background_ = addStretched(this, "Care_BG.png", windowCentre());
    dimmer_ = addStretched(this, "Common_Tranferent.png", windowCentre());
    frame_ = addStretched(this, "Care_Nail_popup.png", at(kFrame));
    hand_ = addStretched(this, kHandPicture, at(kHand));
    hand_->setTag(0);   // counts the cut nails
    for (int i = 1; i <= kNails; ++i) {
        nails_[i] = addStretched(this, format(kNailFormat, i), at(kHand));   // a full-size overlay of the hand
        // Indication and Nail_Tool compare with exactly kUncut, so a nail faded to any other value
        // would count as done. As every nail picture covers the whole hand, its own box cannot
        // locate the nail; the small target beside it does that.
        nails_[i]->setOpacity(kUncut);
        targets_[i] = addChild(Sprite::create(kTarget));
        targets_[i]->setPosition(at(kPlaces[i]));
        targets_[i]->setScale(kTargetScale * POSX, kTargetScale * POSY);
        targets_[i]->setName(format("nail_%d", i));
    }
    tray_ = addStretched(this, kTrayPicture, at(kTray));
    tray_->runAction(kit::breathe(kTrayPulseHalf, kPulseLow));
    clipper_ = addStretched(this, kClipperOpen, kit::kPark);
    clipper_->setOpacity(0);
    collider_ = addChild(Sprite::create(kTarget), kColliderZ);
    collider_->setPosition(at(kColliderAway));
    collider_->setScale(kTargetScale * POSX, kTargetScale * POSY);

    scheduleKeyBackON(kKeysAfter);
    return true;
}

void CV_NailCut_View::Touch_Down(Vec2 p, Touch&) {
    touch_ = p;
    // The tray is at 255 only while the clipper lies on it. It drops to 0 on pick-up, so a new
    // touch is refused until the tray has been restored.
    if (!tray_->boundingBox().containsPoint(p) || tray_->opacity() != 255) return;
    carrying_ = true;
    audio().playEffect(kSfxClick);
    tray_->setOpacity(0);
    clipper_->setOpacity(255);
    clipper_->setPosition(p);
    Indication();
}

void CV_NailCut_View::Indication() {
    // Rings only what is left: if two of the five nails were cut before the clipper was put down,
    // picking it up again shows three rings.
    for (int i = 1; i <= kNails; ++i)
        if (nails_[i]->opacity() == kUncut) hnd_CV_Nail[i]->Round1Indi1(at(kPlaces[i]), kRingDelay, kEndless);
}

void CV_NailCut_View::Touch_Move(Vec2 p, Touch&) {
    touch_ = p;
    if (!carrying_) return;
    clipper_->setPosition(p);
    Nail_Tool();
}

void CV_NailCut_View::Nail_Tool() {
    // The blades sit below the finger, so the test box is shifted down from the touch point.
    collider_->setPosition({touch_.x, touch_.y - kBladesBelowRaw});
    for (int i = 1; i <= kNails; ++i) {
        if (!collider_->boundingBox().intersectsRect(targets_[i]->boundingBox())) continue;
        // Cut starts an action on the clipper, so a busy clipper means it is still shut. The glide
        // back to the tray counts as busy too.
        if (clipper_->isRunningAnyAction() || nails_[i]->opacity() != kUncut) continue;
        Cut(i);
        break;
    }
    // Checked after the loop so the last cut finishes the popup in the same call: the tag goes
    // from 4 to 5 and the test lets it through. Clearing carrying_ then makes later moves and
    // Touch_Up return early, so this ending runs once and the tray is not restored.
    if (hand_->tag() < kNails) return;
    carrying_ = false;
    Back_To_Tray(kBackAfterLast);
    tray_->runAction(act::seq(act::delay(kTrayGoneAfter), act::fadeTo(0, kTrayDone)));   // no more picking up
    scheduleOnce([this] { Pop_View(); }, kPopAfter, "Pop_View");
}

// Does not check the nail itself; the caller must know it is uncut, or the hand's tag would count
// it twice.
void CV_NailCut_View::Cut(int i) {
    hnd_CV_Nail[i]->HideRound1();
    audio().playEffect(kSfxCut);
    nails_[i]->setOpacity(kCut);
    nails_[i]->setPicture(format(kCutNailFormat, i));
    // While the clipper is shut no other nail can be cut.
    clipper_->runAction(act::seq(act::call([this] { clipper_->setPicture(kClipperShut); }), act::delay(kSnap),
                                 act::call([this] { clipper_->setPicture(kClipperOpen); })));
    Sprite* clipping = addChild(Sprite::create(kClipping), kClippingZ);
    clipping->setPosition(at(kPlaces[i]));
    // The clipping removes itself after its jump, so no pointer to it is kept.
    clipping->runAction(act::seq(act::jumpBy(kClippingTime, kClippingFallRaw, kClippingJump, 1), act::removeSelf()));
    hand_->setTag(hand_->tag() + 1);
}

void CV_NailCut_View::Touch_Up(Vec2 p, Touch&) {
    touch_ = p;
    if (!carrying_) return;
    carrying_ = false;
    for (int i = 1; i <= kNails; ++i) hnd_CV_Nail[i]->HideRound1();
    // Touch rests for kTouchPause while the clipper travels home.
    Touch_Disable();
    scheduleOnce([this] { Touch_Enable(); }, kTouchPause, kTouchEnableKey);
    Back_To_Tray(0);
    tray_->runAction(act::seq(act::delay(kTrayBackAfter), act::fadeTo(0, 255)));
}

// The clipper turns transparent only after reaching the tray, and then jumps away unseen. The wait
// lets the last cut be seen before it leaves.
void CV_NailCut_View::Back_To_Tray(double after) {
    clipper_->runAction(act::seq(act::delay(after), act::moveTo(kToTray, tray_->position()), act::fadeTo(0, 0),
                                 act::moveTo(0, at(kUseToolAway))));
}

void CV_NailCut_View::Pop_View() { Popup_Done(false); }
