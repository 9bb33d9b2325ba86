// The apple board: the set-up of its pictures, the knife's three strokes with the parts' reactions,
// the pieces dragged onto the plate, the second half brought in, and the end of the popup.
#include "game/activities/eating/apple_popup.h"

#include "engine/action/action.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "game/app/state.h"
#include "game/common/layout.h"
#include "game/common/hand_indication.h"

using namespace engine;
using namespace kitchen;
using kit::at;
using namespace kitchen::apple;

namespace {

// Parts 5 and 6 wait off to the left, by raw points, at their own height.
Vec2 waitingLeft(Vec2 p) { return {POSX * p.x - kWaitingLeftRaw, POSY * p.y}; }

bool inCutTable(int tag) { return tag >= -1 && tag <= 1; }
const CutRow& cutFor(int tag) { return kCuts[tag + 1]; }

}  // namespace

std::unique_ptr<Scene> Apple_Popup::createScene() { return makeScene<Apple_Popup>("Apple_Popup"); }

bool Apple_Popup::Build() {
    Add_Hand(3, EVA_Hand);
    Add_Panel(3, EVA_stn);

    background_ = kit::addAt(this, Sprite::create("EVJ_Popup_Bg.png"), at(384, 512));
    frame_ = kit::addAt(this, Sprite::create("EVJ_Popup.png"), at(kPopupFrame));
    board_ = kit::addAt(this, Sprite::create("EVA_Slice_Table.png"), at(kSlicingBoard));
    for (int n : {6, 5, 4, 3, 2}) {
        parts_[n] = kit::addAt(this, Sprite::create(format("EVA_Apple_Part_%d.png", n)), kit::kPark);
        parts_[n]->setName(format("apple_part_%d", n));
    }
    part(2)->setPosition(at(kPart2));
    for (int n : {3, 4}) {
        part(n)->setAnchorPoint({0.5f, 0});
        part(n)->setPosition(at(kParts34));
    }
    part(5)->setPosition(waitingLeft(kPart5));
    part(6)->setPosition(waitingLeft(kPart6));

    knife_ = kit::addAt(this, Sprite::create("EVA_Knife_1.png"), at(kKnifeHome));
    knife_->setName("knife");
    knife_->setScale(0);
    cuts_.keepInTagOf(knife_);
    knife_->setOpacity(kCutting);
    cutLine_ = kit::addAt(this, Sprite::create("EVA_Line.png"), kit::kPark);
    cutLine_->setName("cut_line");
    cutLine_->setVisible(false);
    holder_ = kit::addAt(this, Sprite::create(), {0, 0});
    holder_->setName("drag_holder");
    plate_ = kit::addAt(this, Sprite::create("EVA_Plate.png"), at(kPlateWaitingRaw));
    plate_->setName("plate");
    for (int i = 0; i < kSliceCount; ++i) {
        plateSlices_[i] = kit::addAt(plate_, Sprite::create("EVA_Plate_Apple.png"), kPlateSlicesRaw[i]);
        plateSlices_[i]->setName(format("plate_slice_%d", i + 1));
        plateSlices_[i]->setVisible(false);
    }

    scheduleOnce([this] { Start_Effect(); }, kStartAfter, "Start_Effect");
    return true;
}

void Apple_Popup::Start_Effect() {
    audio().playEffect(kSfxPopIn);
    knife_->runAction(act::backOut(act::scaleTo(kPopIn, 1.0f)));
    Knife_Hint();
}

// ==== touch down ======================================================================================

void Apple_Popup::Touch_Down(Vec2 p, Touch&) {
    touch_ = p;
    // The knife's entry, a stroke and the wait after the second one keep every touch out.
    if (knife_->isRunningAnyAction() || holder_->isRunningAnyAction()) return;
    Take_Knife();
    Take_Piece();
}

void Apple_Popup::Take_Knife() {
    if (!knife_->boundingBox().containsPoint(touch_) || dragging_ || !knife_->isVisible() ||
        knife_->opacity() != kCutting)
        return;
    Tap_Sound();
    dragging_ = true;
    holder_->setPosition(touch_);
    knife_->setVisible(false);
    if (!inCutTable(cuts_.stage())) return;
    const CutRow& cut = cutFor(cuts_.stage());
    holder_->setPicture(cut.knifePicture);
    cutLine_->setRotation(cut.lineRotation);
    cutLine_->setPosition(cut.lineRaw);
    cutLine_->setVisible(true);
    EVA_Hand->HideHand();
}

Rect Apple_Popup::Pick_Area(int n) const {
    // Part 5 is taken from the middle of its height upwards, part 6 from its bottom edge: a touch
    // on the lower strip of the two overlapping halves takes part 6.
    const Rect box = part(n)->boundingBox();
    return {box.minX(), n == 5 ? box.midY() : box.minY(), kPickAreaRaw.x, kPickAreaRaw.y};
}

void Apple_Popup::Take_Piece() {
    if (dragging_ || knife_->opacity() != kPiecesReady) return;
    int taken = 0;
    if (Pick_Area(5).containsPoint(touch_) && part(5)->isVisible()) taken = 5;
    else if (Pick_Area(6).containsPoint(touch_) && part(6)->isVisible()) taken = 6;
    if (taken == 0) return;
    Tap_Sound();
    part(taken)->setVisible(false);
    dragging_ = true;
    holder_->setPosition(touch_);
    holder_->setPicture("EVA_Plate_Apple.png");
    pickedPart_ = taken;
}

// ==== touch move ======================================================================================

void Apple_Popup::Touch_Move(Vec2 p, Touch&) {
    touch_ = p;
    if (!dragging_) return;
    holder_->setPosition(touch_);
    if (holder_->boundingBox().intersectsRect(cutLine_->boundingBox()) && knife_->opacity() == kCutting) {
        cutLine_->setVisible(false);
        if (inCutTable(cuts_.stage())) Cut(cuts_.stage());
        dragging_ = false;
    } else if (holder_->boundingBox().intersectsRect(plate_->boundingBox()) && knife_->opacity() == kPiecesReady &&
               slicesOnPlate_ < kSliceCount) {
        // A plate that holds four slices takes no more (the popup is ending): the piece goes back
        // when it is let go.
        Drop_On_Plate();
    }
}

void Apple_Popup::Cut(int tag) {
    const CutRow& cut = cutFor(tag);
    cuts_.set(tag + 1);
    if (tag == 1) knife_->setOpacity(kPiecesReady);
    audio().playEffect(kSfxKnife);
    std::vector<ActionRef> stroke = {act::place(at(cut.strokeFrom)), act::moveTo(kStrokeTime, at(cut.strokeTo)),
                                     act::call([this, tag] { Stroke_End(tag); })};
    if (cut.holdAfter > 0) stroke.push_back(act::delay(cut.holdAfter));
    holder_->runAction(act::sequence(stroke));
    Parts_React(tag);
}

void Apple_Popup::Parts_React(int tag) {
    switch (tag) {
        case -1:   // the first stroke takes part 2 off the top
            part(2)->runAction(act::seq(act::delay(kReactAfter),
                                        act::spawn(act::backOut(act::moveTo(kPart2FallTime, at(kPart2Falls))),
                                                   act::rotateBy(kPart2FallTime, kPart2Turn)),
                                        act::hide()));
            break;
        case 0: {  // the second splits the body; both halves of it leave, a half comes in
            auto leave = act::easeInOut(act::moveBy(kBodyLeaveTime, kBodyLeavesRaw), 1);
            part(3)->runAction(act::seq(act::delay(kReactAfter), act::rotateBy(kBodyTiltTime, kBodyTilt),
                                        act::call([this] {
                                            part(3)->setPicture("EVA_Apple_Part_7.png");
                                            part(4)->setPicture("EVA_Apple_Part_8.png");
                                        }),
                                        act::delay(kBodyRest), leave));
            part(4)->runAction(act::seq(act::delay(kReactAfter), act::rotateBy(kBodyTiltTime, -kBodyTilt),
                                        act::delay(kBodyRest), leave));
            scheduleOnce([this] { Apple_One_Slice_Action(); }, kHalfArrivesAfter, "Apple_One_Slice_Action");
            break;
        }
        case 1:    // the third parts the two pieces of the half
            part(5)->runAction(act::seq(act::delay(kReactAfter), act::moveBy(kPiecesApartTime, kPiecesApartRaw)));
            part(6)->runAction(act::seq(act::delay(kReactAfter), act::moveBy(kPiecesApartTime, -kPiecesApartRaw)));
            break;
        default: break;
    }
}

// The knife back on the board after a stroke or a let-go: the carried picture and the cut line
// parked, the knife and the picked part shown again.
void Apple_Popup::Knife_Back() {
    holder_->setPosition(kit::kPark);
    cutLine_->setPosition(kit::kPark);
    knife_->setVisible(true);
    if (pickedPart_ != 0 && knife_->opacity() == kPiecesReady) part(pickedPart_)->setVisible(true);
}

void Apple_Popup::Stroke_End(int tag) {
    EVA_Hand->Particle(at(kStrokeSparkle), 0, false);
    Knife_Back();
    if (tag == -1) Knife_Hint();
    else if (tag == 1) Plate_Enter();
}

void Apple_Popup::Drop_On_Plate() {
    dragging_ = false;
    ++slicesOnPlate_;
    holder_->setPosition(kit::kPark);
    plateSlices_[slicesOnPlate_ - 1]->setVisible(true);
    Tool_Indication(5);
    EVA_Hand->Particle(plate_->position(), 0, false);
    if (slicesOnPlate_ == kSliceCount) {
        plate_->runAction(act::seq(act::delay(kPlateToCentreAfter),
                                   act::backIn(act::moveTo(kPlateToCentreTime, at(kPlateCentre))),
                                   act::call([] { EVA_Hand->Particle(at(kPlateCentre), 0, false); })));
        scheduleOnce([this] { View_Complete(); }, kDoneAfter, "View_Complete");
    } else if (slicesOnPlate_ == 2) {
        scheduleOnce([this] { Plate_Exit(); }, kPlateExitAfter, "Plate_Exit");
    }
}

// ==== touch up ========================================================================================

void Apple_Popup::Touch_Up(Vec2 p, Touch&) {
    touch_ = p;
    if (dragging_) Put_Back();
    log(kTouchUpLog, p.x, p.y);
}

void Apple_Popup::Put_Back() {
    Knife_Back();
    if (knife_->opacity() == kCutting) Knife_Hint();
    else Tool_Indication(5);
    dragging_ = false;
}

// ==== the halves, the plate, the hints ==================================================================

void Apple_Popup::Apple_One_Slice_Action() {
    cuts_.set(1);
    part(5)->runAction(act::seq(act::moveTo(kHalfSlideTime, at(kPart5)), act::call([this] {
                                    EVA_Hand->HideHand();
                                    Knife_Hint();
                                    knife_->setOpacity(kCutting);
                                })));
    part(6)->runAction(act::moveTo(kHalfSlideTime, at(kPart6)));
}

void Apple_Popup::Plate_Enter() {
    plate_->runAction(act::seq(act::backOut(act::moveTo(kPlateEnterTime, at(kPlateUp))),
                               act::call([this] { Tool_Indication(5); })));
}

void Apple_Popup::Plate_Exit() {
    plate_->runAction(act::backIn(act::moveTo(kPlateExitTime, at(kPlateGone))));
    scheduleOnce([this] { Apple_One_Slice_Action(); }, kNextHalfAfterExit, "Apple_One_Slice_Action");
    // The second half waits off to the left, shown; until it has slid in, neither the knife nor a
    // piece of it can be taken (a piece taken on the way could reach the leaving plate early and
    // let a fifth slice follow).
    knife_->setOpacity(kHalfArriving);
    for (int n : {5, 6}) part(n)->setVisible(true);
    part(5)->setPosition(waitingLeft(kPart5));
    part(6)->setPosition(waitingLeft(kPart6));
}

void Apple_Popup::Tool_Indication(int kind) {
    if (kind != 5) return;
    EVA_Hand->HideHand();
    Vec2 from;
    if (part(5)->isVisible()) from = part(5)->position() + Vec2{50, 100};
    else if (part(6)->isVisible()) from = part(6)->position() + Vec2{0, -150};
    else return;
    EVA_Hand->OneWayMove(from, plate_->position(), 0, kPieceHintDelay, kPieceHintScale, kEndless);
}

// The click of every take, and the hint hand away.
void Apple_Popup::Tap_Sound() {
    ActivityScene::Tap_Sound();
    EVA_Hand->HideHand();
}

void Apple_Popup::Knife_Hint() {
    EVA_Hand->HideHand();
    EVA_Hand->TapEffect(kKnifeHintRaw, kKnifeHintDelay, kTapHintScale, kEndless, 0);
}

void Apple_Popup::View_Complete() {
    // Sets View_Done_Check and pops without a transition; the meal shows the apple plate.
    Popup_Done(true);
}
