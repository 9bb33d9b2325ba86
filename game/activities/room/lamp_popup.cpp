// The lamp popup: the whole lamp, its fall into four pieces, the drag of each piece back to its
// place (a drop anywhere else sends the piece back to its corner), and the jumps of the mended lamp.
#include "game/activities/room/lamp_popup.h"

#include "engine/action/action.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "game/app/state.h"
#include "game/common/layout.h"
#include "game/common/motion.h"

using namespace engine;
using namespace lamp;
using kit::addAt;
using kit::at;
using kit::sfx::kClick;
using kit::sfx::kToolExit;

namespace {

constexpr const char* kTouchUpLog = "Spread_Part_Position[%d]=Vec2(POSX*%0.2f, POSY*%0.2f);";
constexpr const char* kDoneKey = "View_Done";

}  // namespace

std::unique_ptr<Scene> Lamp_Popup::createScene() { return makeScene<Lamp_Popup>("Lamp_Popup"); }

bool Lamp_Popup::Build() {
    logCounter_ = 1;
    selected_ = 1;
    Add_Hand(3, LP_Hand);
    Add_Panel(5, LP_stn);

    const Vec2 centre = at(roompop::kScreenCentre);
    background_ = addAt(this, Sprite::create("WP_Bg.png"), centre);
    board_ = addAt(this, Sprite::create("LP_Popup.png"), centre);
    outline_ = addAt(this, Sprite::create("LP_Shadow.png"), centre);
    for (int i = 1; i <= kPieceCount; ++i) {
        placed_[i] = addAt(this, Sprite::create(format(kPlacedFormat, i)), at(kTargets[i]));
        loose_[i] = addAt(this, Sprite::create(format(kLooseFormat, i)), at(kSpread[i]));
        loose_[i]->setScale(1);
        loose_[i]->setVisible(false);
    }
    // Where each piece belongs, findable by scripts while its place is still see-through: a mark
    // without a picture (it draws nothing and takes no touch).
    for (int i = 1; i <= kPieceCount; ++i)
        kit::addNamed(this, Node::create(), format("lamp_place_%d", i).c_str(), at(kTargets[i]));
    probe_ = addAt(this, Sprite::create(roompop::kProbePicture), kit::kPark, kProbeZ);
    probe_->setScale(kProbeScale);
    probe_->setVisible(false);
    probe_->setTag(-1);
    scheduleOnce([this] { Enter_Effect(); }, kBreakAfter, "Enter_Effect");
    return true;
}

void Lamp_Popup::Enter_Effect() {
    audio().playEffect(kSfxBreak);
    for (int i = 1; i <= kPieceCount; ++i) {
        const double fly = kFlyBase + kFlySpread * engine::random().unit();
        placed_[i]->runAction(act::seq(act::backOut(act::moveTo(fly, at(kSpread[i]))), act::call([this, i] {
                                           placed_[i]->setOpacity(0);
                                           loose_[i]->setVisible(true);
                                           placed_[i]->setPosition(at(kTargets[i]));
                                           Scale_Action(0, 1, loose_[i], static_cast<float>(kSettle), false, kLooseScale);
                                       })));
    }
    const int b = engine::random().range(1, kPieceCount);
    hand()->OneWayMove(at(kSpread[b]), at(kTargets[b]), 0, static_cast<float>(kHintDelay), kHintScale, -1);
    probe_->runAction(act::seq(act::delay(kArmAfter), act::call([this] { probe_->setTag(kProbeArmed); })));
}

void Lamp_Popup::Scale_Action(float delay, int count, Node* node, float duration, bool sound, float scale) {
    if (node)
        node->runAction(kit::swell(delay, static_cast<unsigned>(count), duration, scale, {.click = sound}));
}

// ==== touch down ======================================================================================

void Lamp_Popup::Touch_Down(Vec2 p, Touch&) {
    touch_ = p;
    if (loose_[selected_]->isRunningAnyAction()) return;   // the last piece still flies back
    if (probe_->tag() == -1) return;                        // the lamp has not fallen apart yet
    for (int i = 1; i <= kPieceCount; ++i) {
        Sprite* piece = loose_[i];
        if (piece->boundingBox().containsPoint(p) && !piece->isRunningAnyAction() && piece->scaleX() != 0 &&
            !dragging_) {
            Take_Piece(i);
            return;
        }
    }
}

void Lamp_Popup::Take_Piece(int i) {
    hand()->HideHand();
    audio().playEffect(kClick);
    selected_ = i;
    // Its place shows as a dark blinking outline while the piece is carried.
    kit::takePiece(placed_[i], loose_[i], kPlaceBlink, kCarriedZ, format(kPlacedFormat, i));
    dragging_ = true;
}

// ==== touch move ======================================================================================

void Lamp_Popup::Touch_Move(Vec2 p, Touch&) {
    touch_ = p;
    if (!dragging_) return;
    loose_[selected_]->setPosition(p);
    probe_->setPosition(p);
}

// ==== touch up ========================================================================================

void Lamp_Popup::Touch_Up(Vec2 p, Touch&) {
    touch_ = p;
    if (probe_->tag() == -1) return;
    if (dragging_) {
        if (kit::onItsPlace(probe_, placed_[selected_])) {
            Put_In_Place();
        } else {
            Fly_Back();
        }
        kit::settlePlace(placed_[selected_]);
        probe_->setPosition(kit::kPark);
        dragging_ = false;
    }
    log(kTouchUpLog, logCounter_, p.x, p.y);
    ++logCounter_;
}

void Lamp_Popup::Put_In_Place() {
    ++placedCount_;
    audio().playEffect(kClick);
    placed_[selected_]->setOpacity(255);
    loose_[selected_]->setPosition(kit::kPark);
    hand()->Particle(placed_[selected_]->position(), 0, false);
    scheduleOnce([this] { View_Done(); }, kDoneCheckAfter, kDoneKey);
}

void Lamp_Popup::Fly_Back() {
    const int i = selected_;
    kit::flyBack(
        placed_[i], loose_[i], kFlyBack, kToolExit,
        {.at = at(kSpread[i]), .z = kLooseZ, .scale = kLooseScale, .picture = format(kLooseFormat, i)});
}

// ==== the mended lamp =================================================================================

void Lamp_Popup::View_Done() {
    // Two placements close together each ask for this check; only the first that finds the lamp
    // whole may end the popup, or a second pop would take the room away with it.
    if (placedCount_ != kPieceCount || done_) return;
    done_ = true;
    View_Done_Check = true;
    hand()->Particle(at(roompop::kScreenCentre), 0, true);
    for (int i = 1; i <= kPieceCount; ++i) placed_[i]->runAction(act::jumpBy(kJumpFor, {0, 0}, kJumpHeight, kJumps));
    outline_->setVisible(false);
    Disable_touch();
    runAction(act::seq(act::delay(kPopAfter), act::call([] { Popup_Done(); })));
}
