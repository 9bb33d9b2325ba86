// The picture puzzle: the whole picture, the break into seven pieces, each piece dragged back to
// its place (a near miss flies back), and the whole picture again before the popup pops itself.
#include "game/activities/toys/puzzle_view.h"

#include "engine/action/action.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "game/app/state.h"
#include "game/common/layout.h"
#include "game/common/motion.h"

using namespace engine;
using namespace toys;
using kit::at;
using kit::kPark;

namespace {
constexpr const char* kEnterKey = "Enter_Effect";
constexpr const char* kDoneKey = "View_Done";
}  // namespace

std::unique_ptr<Scene> Puzzle_View::createScene() { return makeScene<Puzzle_View>("Puzzle_View"); }

bool Puzzle_View::Build() {
    // Only the toy repair opens the puzzle, with a toy from 1 to 5; anything else would show a
    // puzzle without pieces that could never be finished, so it shows the first toy's instead.
    puzzle_ = Selected_Puzzle;
    if (puzzle_ < 1 || puzzle_ > kToyCount) {
        warn("Puzzle_View: no puzzle %d, showing puzzle 1", puzzle_);
        puzzle_ = 1;
    }
    logCounter_ = 1;
    selected_ = 1;
    Add_Hand(3, PV_Hand);
    Add_Panel(5, PV_stn);

    const Vec2 middle = at({384, 512});
    background_ = addChild(Sprite::create(kPuzzleBack));
    background_->setPosition(middle);
    outline_ = addChild(Sprite::create(format(kOutlineFormat, puzzle_)));
    outline_->setPosition(middle);
    finished_ = addChild(Sprite::create(format(kFinishedFormat, puzzle_)));
    finished_->setPosition(middle);
    finished_->setOpacity(0);

    Part_Position_Method();
    for (int i = 1; i <= kPieceCount; ++i) {
        placedPieces_[i] = addChild(Sprite::create(format(kPieceFormat, puzzle_, i)));
        placedPieces_[i]->setPosition(target_[puzzle_][i]);
        placedPieces_[i]->setName(format("place_%d", i));   // seen while its piece is carried or home
        loosePieces_[i] = addChild(Sprite::create(format(kLooseFormat, puzzle_, i)));
        loosePieces_[i]->setPosition(spread_[puzzle_][i]);
        loosePieces_[i]->setScale(1);
        loosePieces_[i]->setVisible(false);
        loosePieces_[i]->setName(format("piece_%d", i));
    }

    probe_ = addChild(Sprite::create(kProbePicture), kProbeZ);
    probe_->setPosition(kPark);
    probe_->setScale(kProbeScale);
    probe_->setVisible(false);
    probe_->setTag(kProbeWaiting);

    scheduleOnce([this] { Enter_Effect(); }, kBreakAfter, kEnterKey);
    return true;
}

void Puzzle_View::Part_Position_Method() {
    for (int s = 1; s <= kToyCount; ++s) {
        for (int i = 1; i <= kPieceCount; ++i) {
            const Piece& p = kPieces[s][i];
            target_[s][i] = at(p.target);
            Vec2 spread = at(p.spread);
            if (p.shift == Shift::Down) spread.y -= IPHONEHEIGHT;
            if (p.shift == Shift::HalfUp) spread.y += 0.5f * IPHONEHEIGHT;
            spread_[s][i] = spread;
        }
    }
}

// ---- the break ----------------------------------------------------------------------------------------

void Puzzle_View::Enter_Effect() {
    audio().playEffect(kSfxBreak);
    for (int i = 1; i <= kPieceCount; ++i) {
        const double fly = kFlyBase + kFlySpread * engine::random().unit();
        placedPieces_[i]->runAction(act::seq(act::backOut(act::moveTo(fly, spread_[puzzle_][i])), act::call([this, i] {
            placedPieces_[i]->setOpacity(0);
            loosePieces_[i]->setVisible(true);
            placedPieces_[i]->setPosition(target_[puzzle_][i]);
        placedPieces_[i]->setName(format("place_%d", i));   // seen while its piece is carried or home
            Scale_Action(0, 1, loosePieces_[i], static_cast<float>(kSettleHalf), false, kLyingScale);
        })));
    }
    const int b = engine::random().range(1, kPieceCount);
    PV_Hand->OneWayMove(spread_[puzzle_][b], target_[puzzle_][b], 0, static_cast<float>(kHintDelay), kHintScale, -1);
    probe_->runAction(act::seq(act::delay(kTouchesAfter), act::call([this] { probe_->setTag(kProbeReady); })));
}

void Puzzle_View::Scale_Action(float delay, int count, Node* node, float duration, bool sound, float scale) {
    node->runAction(kit::swell(delay, static_cast<unsigned>(count), duration, scale,
                               {.rate = kPulseRate, .click = sound}));
}

// ---- touches --------------------------------------------------------------------------------------------

void Puzzle_View::Touch_Down(Vec2 p, Touch&) {
    touch_ = p;
    // A piece flying back (or settling after the break) and the first seconds take no touch.
    if (loosePieces_[selected_]->isRunningAnyAction()) return;
    if (probe_->tag() == kProbeWaiting) return;
    if (dragging_) return;
    for (int i = 1; i <= kPieceCount; ++i) {
        Sprite* piece = loosePieces_[i];
        if (piece->boundingBox().containsPoint(p) && !piece->isRunningAnyAction() && piece->scaleX() != 0) {
            Take_Piece(i);
            return;
        }
    }
}

void Puzzle_View::Take_Piece(int i) {
    PV_Hand->HideHand();
    audio().playEffect(kSfxClick);
    selected_ = i;
    // Its place blinks as a dark outline while it is carried.
    kit::takePiece(placedPieces_[i], loosePieces_[i], kPlaceBlink, kCarriedZ,
                   format(kPieceFormat, puzzle_, i));
    dragging_ = true;
}

void Puzzle_View::Touch_Move(Vec2 p, Touch&) {
    touch_ = p;
    if (!dragging_) return;
    loosePieces_[selected_]->setPosition(p);
    probe_->setPosition(p);
}

void Puzzle_View::Touch_Up(Vec2 p, Touch&) {
    touch_ = p;
    if (probe_->tag() == kProbeWaiting) return;
    if (dragging_) Drop_Piece();
    log(kPuzzleLog, Selected_Puzzle, logCounter_, p.x, p.y);
    ++logCounter_;
}

// The catch area is the probe's box around the finger; the target is the 1 x 1 square whose
// lower-left corner is the centre of the piece's place: only its own place catches a piece.
void Puzzle_View::Drop_Piece() {
    const int i = selected_;
    if (kit::onItsPlace(probe_, placedPieces_[i])) {
        Piece_Placed(i);
    } else {
        Piece_Missed(i);
    }
    kit::settlePlace(placedPieces_[i]);
    probe_->setPosition(kPark);
    dragging_ = false;
}

void Puzzle_View::Piece_Placed(int i) {
    ++placed_;
    audio().playEffect(kSfxClick);
    placedPieces_[i]->setOpacity(255);
    loosePieces_[i]->setPosition(kPark);
    PV_Hand->Particle(placedPieces_[i]->position(), 0, false);
    // Keyed: two placements within 0.2 s leave one pending check, not two.
    scheduleOnce([this] { View_Done(); }, kDoneAfterPlacing, kDoneKey);
}

void Puzzle_View::Piece_Missed(int i) {
    kit::flyBack(placedPieces_[i], loosePieces_[i], kFlyBackFor, kSfxMiss,
                 {.at = spread_[puzzle_][i],
                  .z = kLyingZ,
                  .scale = kLyingScale,
                  .picture = format(kLooseFormat, puzzle_, i)});
}

// ---- the end ----------------------------------------------------------------------------------------------

void Puzzle_View::View_Done() {
    // Once only: a second pop would take the toy repair scene off the stack with it.
    if (done_ || placed_ < kPieceCount) return;
    done_ = true;
    View_Done_Check = true;
    PV_Hand->Particle({director().winSize().width / 2, director().winSize().height / 2}, 0, true);
    for (int i = 1; i <= kPieceCount; ++i) placedPieces_[i]->runAction(act::fadeOut(kFadeFor));
    outline_->runAction(act::fadeOut(kFadeFor));
    finished_->runAction(act::fadeIn(kFadeFor));
    Scale_Action(static_cast<float>(kShowDelay), kShowPulses, finished_, static_cast<float>(kShowHalf), false, 1);
    Disable_touch();
    runAction(act::seq(act::delay(kPopAfter), act::call([] { Popup_Done(true); })));
}
