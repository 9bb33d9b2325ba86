// The room's tools: the stage machine in the dustbin's tag, one method per touch phase with one
// branch per stage, the tools and the dustbin coming and going, the end of each stage, the three
// repair popups and what the room shows when each comes back. The child never drags a room picture
// itself: the carried sprite takes its picture and follows the finger.
#include "engine/action/action.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "game/activities/room/cleaning_popup.h"
#include "game/activities/room/lamp_popup.h"
#include "game/activities/room/room_view.h"
#include "game/activities/room/wire_popup.h"
#include "game/app/state.h"
#include "game/common/layout.h"
#include "game/common/motion.h"

using namespace engine;
using namespace room;

namespace {

ActionRef wobble(float degrees) {
    return act::forever(act::seq(act::easeIn(act::rotateTo(kWobbleHalf, degrees), 1),
                                 act::easeIn(act::rotateTo(kWobbleHalf, -degrees), 1)));
}

ActionRef toolExitSound() {
    return act::call([] { audio().playEffect(kit::sfx::kToolExit); });
}

}  // namespace

// ==== touch down ======================================================================================

void Room_Cleaning_View::Touch_Down(Vec2 p, Touch&) {
    touch_ = p;
    // Every entry, exit and return flight blocks new touches until it ends.
    if (Room_Busy()) return;
    switch (stage()) {
        case Trash: Take_Trash(); break;
        case Toys: Take_Toy(); break;
        case Cobwebs: Take_Tool(Web_Tool); break;
        case Floor_Dust: Take_Tool(Broom); break;
        case Stains: Take_Tool(Water_Mob); break;
        case Wire:
        case Lamp:
        case Window: Open_Repairs(); break;
        default: break;   // finished: nothing more to take
    }
}

bool Room_Cleaning_View::Room_Busy() const {
    if (carried()->isRunningAnyAction() || dustbin_->isRunningAnyAction()) return true;
    for (const Sprite* t : tools_)
        if (t->isRunningAnyAction()) return true;
    // A repair's return step is still waiting: the popup's own panel has opened the shared input
    // again, but the room only learns in a moment whether the repair was done. A tap meanwhile
    // would open the same popup a second time.
    return wire_->isRunningAnyAction() || lamp_->isRunningAnyAction() || window_->isRunningAnyAction();
}

// What every take does: the click, the main hint away, the picture on the carried sprite at the
// finger and the drag on.
void Room_Cleaning_View::Take(const char* picture, std::optional<Vec2> anchor) {
    audio().playEffect(kit::sfx::kClick);
    RCV_Hand[kMainHint]->HideHand();
    carried_.pick(picture, touch_, anchor);
}

void Room_Cleaning_View::Take_Trash() {
    if (carried_.dragging()) return;
    for (int n = 1; n <= kTrashCount; ++n) {
        Sprite* piece = trash_[n];
        if (piece->tag() != -1 || !piece->isVisible() || !piece->boundingBox().containsPoint(touch_)) continue;
        const std::string file = format(kTrashPictureFormat, n);
        Take(file.c_str());
        piece->setVisible(false);
        selectedTrash_ = n;
        return;
    }
}

void Room_Cleaning_View::Take_Toy() {
    if (carried_.dragging()) return;
    for (int n = 1; n <= kToyCount; ++n) {
        Sprite* toy = toys_[n];
        if (toy->tag() != -1 || !toy->isVisible() || !toy->boundingBox().containsPoint(touch_)) continue;
        const std::string file = format(kToyPictureFormat, n);
        Take(file.c_str());
        toy->setVisible(false);
        selectedToy_ = n;
        // Its place on the shelf blinks as a dark outline while the toy is carried.
        places_[n]->setVisible(true);
        kit::blinkPlace(places_[n], kPlaceBlink);
        return;
    }
}

// A tool is taken from its home, where it rests visible and unused, under the finger.
void Room_Cleaning_View::Take_Tool(Tool t) {
    const Sprite* tool = tools_[t];
    if (carried_.dragging() || tool->tag() != -1 || !tool->isVisible() || !tool->boundingBox().containsPoint(touch_))
        return;
    // The broom shows its first picture at once: the swap only starts with the next frame, and the
    // carried sprite still wears the web tool it flew off with.
    const char* const carriedPicture[kToolCount] = {kWebToolPicture, kBroom1, kWaterMobPicture};
    Take(carriedPicture[t], kToolAnchor[t]);
    tools_[t]->setVisible(false);
    carried()->setRotation(0);
    if (t == Broom) Mob_Anim();
    else carried()->runAction(wobble(kWobble[t]));
    Tool_Click_Indication(t + 1);
}

// The repairs need only their picture under the finger and their stage.
void Room_Cleaning_View::Open_Repairs() {
    if (stage() == Wire && wire_->boundingBox().containsPoint(touch_))
        Push_Repair(Wire_Popup::createScene(), Transition::slideInRight(kPopupTransition), wire_,
                    &Room_Cleaning_View::Wire_Return);
    else if (stage() == Lamp && lamp_->boundingBox().containsPoint(touch_))
        Push_Repair(Lamp_Popup::createScene(), Transition::slideInRight(kPopupTransition), lamp_,
                    &Room_Cleaning_View::Lamp_Return);
    else if (stage() == Window && window_->boundingBox().containsPoint(touch_))
        Push_Repair(Cleaning_Popup::createScene(), Transition::splitRows(kPopupTransition), window_,
                    &Room_Cleaning_View::Window_Return);
}

// ==== touch move ======================================================================================

void Room_Cleaning_View::Touch_Move(Vec2 p, Touch&) {
    touch_ = p;
    if (!carried_.dragging()) return;
    carried_.follow(touch_);
    switch (stage()) {
        case Trash: Drop_In_Bin(); break;
        case Toys: Put_On_Shelf(); break;
        case Cobwebs: Rub(Web_Tool); break;
        case Floor_Dust: Rub(Broom); break;
        case Stains: Rub(Water_Mob); break;
        default: break;
    }
}

// Any part of the carried piece in the strip above the bin's middle drops it in.
void Room_Cleaning_View::Drop_In_Bin() {
    Sprite* piece = trash_[selectedTrash_];
    const Rect bin = dustbin_->boundingBox();
    const Rect opening(bin.minX(), bin.midY() + kOpeningAboveMid, kOpeningW, kOpeningH);
    if (!carried_.box().intersectsRect(opening) || piece->tag() == kDone) return;

    carried()->runAction(act::seq(act::place(kit::kPark), act::delay(kNextHintAfter), act::call([this] { Tool_Indication(1); })));
    // The piece lands at a random spot and depth inside the bin, behind its front, tumbling once.
    piece->reparent(dustbin_, 0);
    piece->setVisible(true);
    piece->setTag(kDone);
    audio().playEffect(kit::sfx::kToolExit);
    piece->setPosition(static_cast<float>(engine::random().range(kBinDropXMin, kBinDropXMax)), kBinDropY);
    const float fall = static_cast<float>(engine::random().range(kBinFallMin, kBinFallMax));
    piece->runAction(act::spawn(act::moveBy(kBinFallTime, {0, -fall}), act::rotateBy(kBinFallTime, kBinTumble)));
    Dustbin_Tool_Done();
    carried_.setDragging(false);
}

// Only the carried toy's centre on its own place counts.
void Room_Cleaning_View::Put_On_Shelf() {
    const int n = selectedToy_;
    Sprite* toy = toys_[n];
    Sprite* place = places_[n];
    const Rect probe = carried_.probe({-kToyProbeHalf, -kToyProbeHalf}, {2 * kToyProbeHalf, 2 * kToyProbeHalf});
    if (!probe.intersectsRect(place->boundingBox()) || toy->tag() == kDone) return;

    carried_.setDragging(false);
    toy->setTag(kDone);
    carried()->runAction(act::seq(act::place(kit::kPark), act::delay(kNextHintAfter), act::call([this] { Tool_Indication(2); })));
    audio().playEffect(kit::sfx::kClick);
    // It goes transparent under the toy: the tint it blinked to stays.
    kit::settlePlace(place, false);
    place->setOpacity(0);
    // It sits straight on the shelf, whatever angle it lay at on the floor.
    toy->setRotation(0);
    toy->setVisible(true);
    toy->setPosition(place->position());
    toy->runAction(act::seq(act::delay(kToySettleDelay), act::easeIn(act::scaleTo(kToySettleHalf, kToySettleScale), 1),
                            act::easeIn(act::scaleTo(kToySettleHalf, 1.0f), 1)));
    Toy_Tool_Done();
}

// Every move over a spot that is not clean yet takes 2 off its opacity and moves the bar one step;
// the particle and the sound restart at most once per the tool's restart time.
void Room_Cleaning_View::Rub(Tool t) {
    const Rect probe = Probe(t);
    const RubRule& rule = kRub[t];
    for (int k = 1; k <= kSpotCount[t]; ++k) {
        Sprite* spot = spots_[t][k];
        if (spot->opacity() == 0 || !probe.intersectsRect(spot->boundingBox())) continue;
        RCV_Hand[k]->HideHand();
        ParticleSystem* particle = particles_[t];
        if (!particle->isRunningAnyAction()) {
            particle->resetSystem();
            particle->runAction(act::delay(rule.restartEvery));   // only marks the recent restart
            audio().playEffect(rule.sound);
        }
        spot->setOpacity(spot->opacity() - kRubStep);
        switch (t) {
            case Web_Tool: Web_Tool_Done(k); break;
            case Broom: Mob_Tool_Done(k); break;
            case Water_Mob: Water_Mob_Tool_Done(k); break;
        }
        bar_.add(rule.barStep);
    }
}

Rect Room_Cleaning_View::Probe(Tool t) const {
    const Rect b = carried_.box();
    switch (t) {
        case Web_Tool: return {b.midX(), b.midY() + kWebProbeAbove, kWebProbeW, kWebProbeH};
        case Broom: return {b.minX(), b.minY(), kBroomProbeW, kBroomProbeH};
        case Water_Mob: return {b.minX() + kMopProbeRight, b.minY() + kMopProbeUp, kMopProbeSize, kMopProbeSize};
    }
    return {};
}

// ==== touch up ========================================================================================

void Room_Cleaning_View::Touch_Up(Vec2 p, Touch&) {
    touch_ = p;
    if (carried_.dragging()) Let_Go();
    // Printed on every touch up, carried or not: the developer reads positions off it.
    log(kTouchUpLog, logCounter_, p.x, p.y);
    ++logCounter_;
}

// Let go away from the target: back home in 0.3 s, shown again, and the stage's hint again.
void Room_Cleaning_View::Let_Go() {
    for (int k = 1; k <= kMaxSpots; ++k) RCV_Hand[k]->HideHand();
    switch (stage()) {
        case Trash: {
            Sprite* piece = trash_[selectedTrash_];
            carried_.returnHome(piece, piece, [this] { Tool_Indication(1); });
            break;
        }
        case Toys: {
            Sprite* place = places_[selectedToy_];
            place->setVisible(false);
            kit::settlePlace(place);
            Sprite* toy = toys_[selectedToy_];
            carried_.returnHome(toy, toy, [this] { Tool_Indication(2); });
            break;
        }
        case Cobwebs:
        case Floor_Dust:
        case Stains: {
            const Tool t = static_cast<Tool>(stage() - Cobwebs);
            particles_[t]->stopAllActions();
            particles_[t]->stopSystem();
            carried()->stopAllActions();
            if (t == Broom) carried()->setPicture(kBroom1);
            carried_.returnHome(tools_[t], tools_[t], [this, t] { Tool_Indication(kToolHint[t]); });
            break;
        }
        default: break;
    }
    carried_.setDragging(false);
}

// ==== entries, exits and the end of each stage ============================================================

void Room_Cleaning_View::Tool_Entry_Exit(int type) {
    auto slideIn = [this](Node* n, std::function<void()> arrived) {
        n->runAction(act::seq(act::delay(kEntryDelay), toolExitSound(), act::backOut(act::moveBy(kSlide, kSlideInRaw)),
                              act::call(std::move(arrived))));
    };
    auto toolIn = [&](Tool t) {
        slideIn(tools_[t], [this, t] {
            Progress_In_Out(1);
            Tool_Indication(kToolHint[t]);
        });
    };
    switch (type) {
        case 1: slideIn(dustbin_, [this] { Tool_Indication(1); }); break;
        case 2:
            dustbin_->runAction(act::seq(act::delay(kEntryDelay), toolExitSound(),
                                         act::backIn(act::moveBy(kSlide, kSlideOutRaw)),
                                         act::call([this] { Tool_Indication(2); }), act::delay(kTrailingWait)));
            break;
        case 3: toolIn(Web_Tool); break;
        case 4: Tool_Leaves(Web_Tool); break;
        case 5: toolIn(Broom); break;
        case 6: Tool_Leaves(Broom); break;
        case 7: toolIn(Water_Mob); break;
        case 8: Tool_Leaves(Water_Mob); break;
        default: break;
    }
}

// A finished tool flies off to the left, still carried and wearing its picture, while the next
// one slides in; the trailing wait keeps touches out until the hand-over is over.
void Room_Cleaning_View::Tool_Leaves(Tool t) {
    Progress_In_Out(2);
    tools_[t]->setPosition(kit::kPark);
    carried()->stopAllActions();
    // The tool's dust or splash stops with it rather than riding along on the next tool.
    particles_[t]->stopAllActions();
    particles_[t]->stopSystem();
    if (t == Broom) carried()->setPicture(kBroom1);
    carried()->runAction(act::seq(act::delay(kEntryDelay), act::call([this, t] {
                                     audio().playEffect(kit::sfx::kToolExit);
                                     if (t == Water_Mob) {
                                         RCV_Hand[kMainHint]->HideHand();
                                         Tap_Hint(wire_->position());
                                     } else {
                                         Tool_Entry_Exit(kToolExit[t] + 1);
                                     }
                                 }),
                                 kit::leaveBy(kToolOutRaw, kSlide), act::delay(kTrailingWait)));
}

void Room_Cleaning_View::Mob_Anim() {
    Sprite* broom = carried();
    broom->runAction(act::forever(act::seq(act::call([broom] { broom->setPicture(kBroom2); }), act::delay(kBroomSwap),
                                           act::call([broom] { broom->setPicture(kBroom1); }), act::delay(kBroomSwap))));
}

void Room_Cleaning_View::Dustbin_Tool_Done() {
    Sparkle(dustbin_->position(), kSparkleDelay);
    for (int n = 1; n <= kTrashCount; ++n)
        if (trash_[n]->tag() != kDone) return;
    stage_.set(Toys);
    Tool_Entry_Exit(2);
}

void Room_Cleaning_View::Toy_Tool_Done() {
    Sparkle(places_[selectedToy_]->position(), kSparkleDelay);
    for (int n = 1; n <= kToyCount; ++n)
        if (toys_[n]->tag() != kDone) return;
    stage_.set(Cobwebs);
    Tool_Entry_Exit(3);
}

// A spot at opacity 5 or less is clean: it goes fully and gets its sparkle.
void Room_Cleaning_View::Spot_Done(Tool t, int k) {
    Sprite* spot = spots_[t][k];
    if (spot->opacity() <= kCleanAt && spot->tag() == -1) {
        spot->setOpacity(0);
        spot->setTag(kDone);
        Sparkle(spot->position(), kSparkleDelay);
    }
    for (int j = 1; j <= kSpotCount[t]; ++j)
        if (spots_[t][j]->opacity() != 0) return;
    carried_.setDragging(false);
    stage_.set(kToolStage[t] + 1);
    Tool_Entry_Exit(kToolExit[t]);
}

void Room_Cleaning_View::Web_Tool_Done(int k) { Spot_Done(Web_Tool, k); }
void Room_Cleaning_View::Mob_Tool_Done(int k) { Spot_Done(Broom, k); }
void Room_Cleaning_View::Water_Mob_Tool_Done(int k) { Spot_Done(Water_Mob, k); }

// ==== the repair popups ===================================================================================

// The return step waits on the room's own picture; the room stands still while the popup covers it,
// so the step runs a second after the popup has popped itself.
void Room_Cleaning_View::Push_Repair(std::unique_ptr<Scene> popup, Transition transition, Sprite* on,
                                     void (Room_Cleaning_View::*returned)()) {
    if (!popup) {
        warn("Room_Cleaning_View: this repair has no popup to open");
        return;
    }
    audio().playEffect(kit::sfx::kClick);
    RCV_Hand[kMainHint]->HideHand();
    Disable_touch();
    Push_Popup(std::move(popup), transition);
    on->runAction(act::seq(act::delay(kPopupReturnAfter), act::call([this, returned] { (this->*returned)(); })));
}

// Back from a repair's popup: touch on again and the hint away; a repair left unfinished shows
// its tap hint again and is all there is to do.
bool Room_Cleaning_View::Repaired(const Node* repair) {
    Enable_touch();
    RCV_Hand[kMainHint]->HideHand();
    if (View_Done_Check) return true;
    Tap_Hint(repair->position());
    return false;
}

void Room_Cleaning_View::Wire_Return() {
    if (!Repaired(wire_)) return;
    stage_.set(Lamp);
    wire_->setPicture(kRepairWire);
    audio().playEffect(kSfxMended);
    Sparkle(wire_->position(), 0);
    Tap_Hint(lamp_->position());
}

void Room_Cleaning_View::Lamp_Return() {
    if (!Repaired(lamp_)) return;
    stage_.set(Window);
    lamp_->setPicture(kLampMended);
    switch_->setPicture(kSwitchOn);
    audio().playEffect(kSfxMended);
    Sparkle(wire_->position(), 0);
    Tap_Hint(window_->position());
}

void Room_Cleaning_View::Window_Return() {
    if (!Repaired(window_)) return;
    stage_.set(Finished);
    windowDust_->setVisible(false);
    Sparkle(window_->position(), 0);
    Tool_Indication(9);   // the cheer over the room and the next button
}

// ==== shared pieces ======================================================================================

void Room_Cleaning_View::Sparkle(Vec2 where, float delay) { RCV_Hand[kMainHint]->Particle(where, delay, false); }
