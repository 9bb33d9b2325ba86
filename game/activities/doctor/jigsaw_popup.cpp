// The bone jigsaw: seven loose pieces pop up one after another, each is dragged onto its place in
// the outline; a drop whose piece does not cover its place flies back. Every drop shuts input for
// a moment so that no piece is taken during a flight.
#include "game/activities/doctor/jigsaw_popup.h"

#include "engine/action/action.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "game/app/state.h"
#include "game/common/layout.h"

using namespace engine;
using namespace doctor::jigsaw;
using kit::addAt;
using kit::at;

std::unique_ptr<Scene> Doctore_View_Jigsaw::createScene() {
    return makeScene<Doctore_View_Jigsaw>("Doctore_View_Jigsaw");
}

bool Doctore_View_Jigsaw::Build() {
    pieceCount_ = kPieces;
    Add_Hand(kHintZ, hnd_DoctoreJigsaw);
    Add_Panel(kPanelZ, stn_DoctoreJigsaw);
    const Size win = director().winSize();
    const Vec2 centre = at({win.width / 2, win.height / 2});
    addAt(this, Sprite::create(kBackground), centre);
    addAt(this, Sprite::create(kBackdrop), centre);
    addAt(this, Sprite::create(kBoard), at(kBoardAt));
    outline_ = addAt(this, Sprite::create(kOutline), at(kOutlineAt));
    outline_->setTag(0);   // counts the pieces in place
    for (int n = 1; n <= kPieces; ++n) {
        placed_[n] = addAt(this, Sprite::create(format(kPieceFormat, n)), at(kTarget[n]));
        placed_[n]->setOpacity(0);
        loose_[n] = addAt(this, Sprite::create(format(kPieceFormat, n)), at(kStart[n]));
        loose_[n]->setScale(0);
    }
    scheduleOnce([this] { Entry_BonePart(); }, kPiecesAfter, "Entry_BonePart");
    scheduleKeyBackON(kKeysAfter);
    return true;
}

void Doctore_View_Jigsaw::Entry_BonePart() {
    for (int n = 1; n <= kPieces; ++n)
        loose_[n]->runAction(act::seq(act::delay(kFirstPop + kPopEvery * (n - 1)),
                                      act::call([] { audio().playEffect(kSfxPop); }),
                                      act::scaleTo(kPopGrow, meanScale())));
    if (hnd_DoctoreJigsaw)
        hnd_DoctoreJigsaw->OneWayMove(at(kStart[1]), at(kTarget[1]), kHintTurn, kHintDelay, kHintScale, -1);
}

// A piece that has not popped up yet is not taken, nor a placed one (it is transparent). A piece
// at scale 0 still has a box: a point, which a touch right on its place would hit.
void Doctore_View_Jigsaw::Touch_Down(Vec2 p, Touch&) {
    touch_ = p;
    for (int n = 1; n <= kPieces; ++n) {
        Sprite* piece = loose_[n];
        if (piece->scaleX() == 0 || !piece->boundingBox().containsPoint(p) || piece->opacity() != 255) continue;
        Tap_Sound();
        current_ = n;
        dragging_ = true;
        if (hnd_DoctoreJigsaw) hnd_DoctoreJigsaw->HideHand();
        piece->setLocalZOrder(kHeldZ);
        return;
    }
}

void Doctore_View_Jigsaw::Touch_Move(Vec2 p, Touch&) {
    touch_ = p;
    if (dragging_) loose_[current_]->setPosition(p + Vec2{0, kHeldAboveRaw});
}

void Doctore_View_Jigsaw::Touch_Up(Vec2 p, Touch&) {
    touch_ = p;
    if (!dragging_) return;
    dragging_ = false;
    Touch_Disable();
    scheduleOnce([this] { Touch_Enable(); }, kInputClosedAfterDrop, kTouchEnableKey);
    Sprite* piece = loose_[current_];
    if (piece->boundingBox().containsPoint(at(kTarget[current_]))) {
        Put_ProperPlace();
        return;
    }
    Put_Sound();
    piece->setLocalZOrder(kDroppedZ);
    piece->runAction(act::backOut(act::moveTo(kFlyBack, at(kStart[current_]))));
}

void Doctore_View_Jigsaw::Put_ProperPlace() {
    const int n = current_;
    loose_[n]->runAction(act::moveTo(kPlace, at(kTarget[n])));
    loose_[n]->setOpacity(0);
    placed_[n]->runAction(act::seq(act::delay(kPlacedFadeAfter), act::fadeTo(kPlacedFade, 255)));
    if (hnd_DoctoreJigsaw) hnd_DoctoreJigsaw->Particle(at(kTarget[n]), kSparkleDelay, false);
    outline_->setTag(outline_->tag() + 1);
    if (outline_->tag() == pieceCount_) scheduleOnce([this] { Pop_View(); }, kPopAfter, "Pop_View");
}

// The doctor learns nothing from a flag: its own x-ray sequence simply goes on.
void Doctore_View_Jigsaw::Pop_View() { Popup_Done(false); }

void Doctore_View_Jigsaw::Put_Sound() { audio().playEffect(kSfxBack); }
