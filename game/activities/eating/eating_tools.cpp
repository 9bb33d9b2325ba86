// The feeding: the choice of a tool on the main panel and of a food on the side panel, the food on
// the table, the popups that prepare the drinks and the apple, every drag to the baby's mouth with
// the counters that end a meal, the tissue wipe with its bar, and the completion once every tool
// was fed. One method per touch phase; each branch calls a named step.
#include "engine/action/action.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "game/activities/eating/apple_popup.h"
#include "game/activities/eating/banana_juice.h"
#include "game/activities/eating/eating_view.h"
#include "game/activities/eating/juice_popup.h"
#include "game/app/state.h"
#include "game/common/hit_test.h"
#include "game/common/layout.h"
#include "game/common/motion.h"

using namespace engine;
using namespace eating;

using kit::at;

namespace {

// The "no" of a wrong choice: the icon or food shakes its head.
ActionRef shake() {
    return act::repeat(act::seq(act::rotateBy(kShakeStep, kShakeAngle), act::rotateBy(kShakeStep, -kShakeAngle)),
                       kShakes);
}

// The press of a right choice, and how a served item grows in from scale 0.
ActionRef pulse(double delay) { return Scale_Pulse(delay, 1); }

constexpr const char* kTissueDoneKey = "Tissue_Done";
constexpr const char* kPopupExitKey = "Thinking_Popup_Exit";
constexpr const char* kResetIceCreamKey = "Reset_Ice_Cream";
constexpr const char* kSideEntryKey = "Side_Panel_Entry";
constexpr const char* kSideExitKey = "Side_Panel_Exit";
constexpr const char* kNextRequestKey = "Thinking_Item_Generate";

}  // namespace

// ==== touch down ======================================================================================

void Eating_View::Touch_Down(Vec2 p, Touch& t) {
    touch_ = p;
    // A drink, a bite or the tissue leaving (the drag holder), or a popup on its way (the chair).
    if (Busy()) return;
    // A touch that made a choice on a panel is spent: the side panel lies over the table, and the
    // food just chosen must not be taken from the plate by the same finger.
    if (Choose_Icon(mainPanel_->convertToNodeSpace(t.location))) return;
    if (Choose_Side_Food(sidePanel_->convertToNodeSpace(t.location))) return;
    if (currentTool_ == Plate_Food || currentTool_ == Apple_Plate) Take_Piece();
    Take_Tool();
}

bool Eating_View::Busy() const { return holder_->isRunningAnyAction() || chair_->isRunningAnyAction(); }

bool Eating_View::Choose_Icon(Vec2 inPanel) {
    // Nothing is asked before the first request shows: no icon has anything to serve yet.
    if (mainPanel_->tag() != kPanelOpen || !isItem(askedItem_)) return false;
    for (int k = 1; k <= kToolCount; ++k) {
        Sprite* icon = icons_[k];
        if (!icon->boundingBox().containsPoint(inPanel) || icon->isRunningAnyAction()) continue;
        // The plate and the cup serve several foods and match by tool; the others by name.
        const bool right = (k == Plate_Food || k == Ice_Cream) ? toolOf(askedItem_) == k
                                                                : icon->name() == bubbleItem_->name();
        if (!right) {
            Wrong_Choice(icon);
            return true;
        }
        Tap_Sound();
        icon->runAction(pulse(0));
        if (sidePanel_->positionY() == 0) Side_Panel_Exit();
        currentTool_ = k;
        Main_Panel_Tool_Click_Action();
        return true;
    }
    return false;
}

bool Eating_View::Choose_Side_Food(Vec2 inPanel) {
    for (int i = 0; i < sideCount_; ++i) {
        Sprite* slot = slots_[i];
        if (!slot->boundingBox().containsPoint(inPanel) || slot->isRunningAnyAction()) continue;
        if (slot->name() != bubbleItem_->name()) {
            Wrong_Choice(slot);
            return true;
        }
        Tap_Sound();
        slot->runAction(pulse(0));
        sideChoice_ = i + 1;
        Side_Panel_Tool_Click_Action();
        return true;
    }
    return false;
}

void Eating_View::Wrong_Choice(Node* choice) {
    choice->runAction(shake());
    audio().playEffect(kSfxWrong);
    Lips_Expression(eating::Refuse);
}

void Eating_View::Take_Piece() {
    const int count = kTools[currentTool_].pieceCount;
    for (int i = 0; i < count; ++i) {
        Sprite* p = pieces_[currentTool_][i];
        if (dragging_ || !p->isVisible() || !Object_Touch(this, p, touch_)) continue;
        pickedPiece_ = i + 1;
        p->setVisible(false);
        Take(currentTool_ == Apple_Plate ? kDragApple : format(kPlateFoodPicture, askedItem_).c_str());
        return;
    }
}

void Eating_View::Take_Tool() {
    if (dragging_) return;
    Sprite* item = Current_Table_Item();
    if ((currentTool_ == Milk_Bottle || currentTool_ == Banana_Milk_Bottle) && item->isVisible() &&
        item->boundingBox().containsPoint(touch_)) {
        // A bottle already drunk is hidden: it cannot be taken a second time.
        item->setVisible(false);
        Take(currentTool_ == Milk_Bottle ? kDragMilk : kDragBananaMilk);
    } else if (currentTool_ == Ice_Cream && spoon_->boundingBox().containsPoint(touch_) && spoon_->scaleX() == 1.0f &&
               spoon_->isVisible()) {
        spoon_->setVisible(false);
        Take(kDragSpoon);
    } else if (tissue_->boundingBox().containsPoint(touch_) && tissue_->tag() == kTissueRub) {
        Take(kDragTissue);   // the tissue itself stays on the table
    }
}

// The drag holder takes the picture of what the finger took.
void Eating_View::Take(const char* picture) {
    Tap_Sound();
    dragging_ = true;
    holder_->setPicture(picture);
    holder_->setPosition(touch_);
    holder_->setScale(1);
}

// ==== touch move ======================================================================================

void Eating_View::Touch_Move(Vec2 p, Touch&) {
    touch_ = p;
    if (!dragging_) return;
    holder_->setPosition(p);
    if (tissue_->tag() != kNoTissue) Rub_Face();
    else if (currentTool_ == Ice_Cream) Spoon_Move();
    else Feed_Item();
}

void Eating_View::Rub_Face() {
    if (!holder_->boundingBox().intersectsRect(lips_->boundingBox()) || tissue_->tag() != kTissueRub) {
        Stop_Rubbing();
        return;
    }
    faceDirt_->setOpacity(faceDirt_->opacity() - kDirtPerRub);
    bar_->setPercentage(bar_->percentage() + kBarPerRub);
    if (faceDirt_->opacity() <= kCleanAt) {
        faceDirt_->setOpacity(0);
        scheduleOnce([this] { Tissue_Done(); }, 0, kTissueDoneKey);
        dragging_ = false;
    }
    // The background's wait is the timer: the rubbing sound starts again at most every 0.79 s.
    if (!background_->isRunningAnyAction()) {
        background_->runAction(act::delay(kRubSoundEvery));
        rubSoundId_ = audio().playEffect(kSfxTissue);
    }
}

void Eating_View::Stop_Rubbing() {
    background_->stopAllActions();
    audio().stopEffect(rubSoundId_);
}

void Eating_View::Spoon_Move() {
    const Rect box = holder_->boundingBox();
    const Rect tip(box.minX(), box.minY(), kSpoonProbe, kSpoonProbe);
    Sprite* cup = tableItems_[Ice_Cream];
    const Rect cupBox = cup->boundingBox();
    const Rect scoopArea(cupBox.minX(), cupBox.midY(), kScoopArea.width, kScoopArea.height);
    const auto turn = [] { return act::seq(act::rotateTo(kSpoonTurn, kSpoonTilt), act::rotateTo(kSpoonTurn, 0)); };

    if (tip.intersectsRect(scoopArea) && spoon_->tag() == Spoon_Empty) {
        // A scoop: the cup's level drops, the spoon fills; the drag goes on towards the mouth.
        spoon_->setTag(Spoon_Full);
        holder_->setPosition(kScoopHoldRaw);
        holder_->runAction(turn());
        Sprite* iceCream = Ice_Cream_In_Cup();
        if (scoopStep_ == kCupBites + 1) iceCream->setVisible(false);
        else iceCream->setPicture(format(kIceCreamPicture, sideChoice_ + kFirstIceCream - 1, scoopStep_));
        cream_->setScale(1);
        cream_->setVisible(true);
        audio().playEffect(kSfxScoop);
        EV_Hand->HideHand();
        EV_Hand->OneWayMove(cup->position() + kHintOffset, lips_->position() + kHintOffset, kHintRotation, 0,
                            kHintScale, 1);
    } else if (tip.intersectsRect(lips_->boundingBox()) && spoon_->tag() == Spoon_Full) {
        // A bite from the spoon.
        EV_Hand->HideHand();
        holder_->setPosition(kFeedSpoonRaw);
        cream_->runAction(act::scaleTo(kCreamShrink, 0.0f));
        holder_->runAction(act::seq(turn(), act::place(kit::kPark)));
        ++biteCount_;
        Show_Face_Dirt(kCupBiteDirt);
        Lips_Expression(Chew);
        if (biteCount_ == kCupBites) {
            toolDone_[Ice_Cream] = true;
            spoon_->setTag(Cup_Finished);
            scheduleOnce([this] { Thinking_Popup_Exit(); }, kCupDoneAfter, kPopupExitKey);
        } else {
            spoon_->setTag(Spoon_Fed);
            scheduleOnce([this] { Reset_Ice_Cream(); }, kNextScoopAfter, kResetIceCreamKey);
        }
        dragging_ = false;
    }
}

void Eating_View::Feed_Item() {
    if (!holder_->boundingBox().intersectsRect(lips_->boundingBox())) return;
    toolDone_[currentTool_] = true;
    ++biteCount_;
    if (currentTool_ == Milk_Bottle || currentTool_ == Banana_Milk_Bottle) {
        holder_->setPosition(lips_->position() - Vec2{0, kDrinkBelowLipsRaw});
        Bottle_Frame_Animaton(holder_);
    } else {
        const int count = kTools[currentTool_].pieceCount;
        holder_->setPosition(lips_->position());
        holder_->runAction(act::seq(act::scaleTo(kPlateBiteShrink, 0.0f), act::place(kit::kPark)));
        Show_Face_Dirt(kDirtFull / count);
        Lips_Expression(Chew);
        if (biteCount_ == count)
            scheduleOnce([this] { Thinking_Popup_Exit(); }, kPlateDoneAfter, kPopupExitKey);
    }
    dragging_ = false;
}

void Eating_View::Show_Face_Dirt(int more) { faceDirt_->setOpacity(faceDirt_->opacity() + more); }

// ==== touch up ========================================================================================

void Eating_View::Touch_Up(Vec2 p, Touch&) {
    touch_ = p;
    if (dragging_) Tool_End();
    log(kTouchUpLog, touch_.x, touch_.y);
}

void Eating_View::Tool_End() {
    Park(holder_);
    // Put back the piece that was dragged. Before the first plate food nothing was picked: there is
    // no piece 0 to show, and a bottle, the cup or the tissue have none to put back either.
    if (Sprite* p = piece(currentTool_, pickedPiece_ - 1); p && pickedPiece_ >= 1) p->setVisible(true);
    if (Sprite* item = Current_Table_Item()) item->setVisible(true);
    if (currentTool_ == Ice_Cream) {
        if (!spoon_->isVisible()) Reset_Ice_Cream();
        if (tissue_->tag() == kTissueRub) Tissue_Hint();
    } else {
        if (tissue_->tag() == kTissueRub) Tissue_Hint();
        else if (isTool(currentTool_)) Item_Hint();
    }
    dragging_ = false;
}

// ==== serving ========================================================================================

void Eating_View::Main_Panel_Tool_Click_Action() {
    meal_.set(Preparing);
    for (int t = 1; t <= kToolCount; ++t) {
        Park(tableItems_[t]);
        tableItems_[t]->setScale(0);
    }
    switch (currentTool_) {
        case Plate_Food:
        case Ice_Cream: {
            for (int i = 0; i < kSideSlots; ++i)
                if (const char* name = kSideNames[currentTool_][i]) slots_[i]->setName(name);
            // A side panel still in has just been sent out: its exit needs the time.
            if (sidePanel_->positionY() != 0) Side_Panel_Entry();
            else scheduleOnce([this] { Side_Panel_Entry(); }, kSideEntryAfterExit, kSideEntryKey);
            break;
        }
        case Milk_Bottle:
        case Banana_Milk_Bottle:
        case Apple_Plate:
            Push_Food_Popup(currentTool_);
            // The chair's wait is suspended with the scene while the popup is up: its check runs
            // once the popup has popped itself, and touches wait for it.
            chair_->runAction(act::seq(act::delay(kPopupCheckAfter), act::call([this] {
                                           if (View_Done_Check) Plate_Show(0);
                                       })));
            break;
        default: break;
    }
}

void Eating_View::Push_Food_Popup(int tool) {
    std::unique_ptr<Scene> popup;
    Transition transition;
    switch (tool) {
        case Milk_Bottle:
            popup = Juice_Popup::createScene();
            transition = Transition::slideInRight(0.5);
            break;
        case Banana_Milk_Bottle:
            popup = Banana_Juice::createScene();
            transition = Transition::splitColumns(0.5);
            break;
        case Apple_Plate:
            popup = Apple_Popup::createScene();
            transition = Transition::splitRows(0.5);
            break;
        default: return;
    }
    Push_Popup(std::move(popup), transition);
}

void Eating_View::Side_Panel_Tool_Click_Action() {
    scheduleOnce([this] { Side_Panel_Exit(); }, kSideExitAfter, kSideExitKey);
    Plate_Show(1);
    if (currentTool_ == Ice_Cream) {
        const int item = sideChoice_ + kFirstIceCream - 1;
        Ice_Cream_In_Cup()->setPicture(format(kIceCreamPicture, item, 1));
        spoon_->runAction(pulse(1));
        cream_->setPicture(format(kSpoonCreamPicture, item));
        cream_->setScale(1);
    } else if (currentTool_ == Plate_Food) {
        for (int i = 0; i < kTools[Plate_Food].pieceCount; ++i)
            pieces_[Plate_Food][i]->setPicture(format(kPlateFoodPicture, sideChoice_));
    }
}

void Eating_View::Plate_Show(float delay) {
    Disable_touch();
    Sprite* item = Current_Table_Item();
    if (!item) return;
    meal_.set(Feeding);
    item->setPosition(at(kTools[currentTool_].show));
    item->runAction(pulse(delay));
    mainPanel_->setTag(kPanelServing);
    faceDirt_->setPicture(format(kFaceDirtPicture, askedItem_));
    faceDirt_->setOpacity(0);
    item->runAction(act::seq(act::delay(kServedSparkleAfter), act::call([this] {
                                 sparkle_->setPosition(at(kServedSparkle));
                                 sparkle_->resetSystem();
                                 audio().playEffect(kSfxSparkle);
                                 Appriciation();
                                 if (currentTool_ == Ice_Cream) Spoon_Hint();
                                 else Item_Hint();
                                 Enable_touch();
                             })));
}

void Eating_View::Reset_Ice_Cream() {
    spoon_->setVisible(true);
    cream_->setVisible(false);
    Sprite* iceCream = Ice_Cream_In_Cup();
    if (spoon_->tag() == Spoon_Fed) ++scoopStep_;
    else iceCream->setVisible(true);
    iceCream->setPicture(format(kIceCreamPicture, sideChoice_ + kFirstIceCream - 1, scoopStep_ - 1));
    spoon_->setTag(Spoon_Empty);
    Spoon_Hint();
}

void Eating_View::Bottle_Frame_Animaton(Sprite* sprite) {
    sprite->runAction(act::seq(act::animate(kit::frames(kDrinkFrames, kDrinkFrameCount), kDrinkFrame, 1),
                               act::place(kit::kPark)));
    Lips_Expression(Drink);
    faceDirt_->runAction(act::fadeIn(kDirtFadeIn));
    scheduleOnce([this] { Thinking_Popup_Exit(); }, kDrinkDoneAfter, kPopupExitKey);
}

// ==== the tissue =====================================================================================

void Eating_View::Tissue_Come() {
    meal_.set(Wiping);
    sparkle_->setPosition(lips_->position());
    sparkle_->resetSystem();
    audio().playEffect(kSfxSparkle);
    bar_->setPercentage(0);
    tissue_->setTag(kTissueRub);
    Disable_touch();
    scheduleEnableTouch(kTissueInputAfter);
    progressBack_->runAction(act::backOut(act::moveTo(kProgressSlide, at(kProgressIn))));
    tissue_->runAction(act::seq(act::backOut(act::moveTo(kTissueSlide, at(kTissueIn))), act::call([this] { Tissue_Hint(); })));
    // The table is laid afresh for the next request.
    for (int t = 1; t <= kToolCount; ++t) {
        tableItems_[t]->setVisible(true);
        Park(tableItems_[t]);
        for (Sprite* p : pieces_[t])
            if (p) p->setVisible(true);
    }
    spoon_->setScale(0);
    spoon_->setVisible(true);
    scoopStep_ = 2;
    spoon_->setTag(Spoon_Empty);
    cream_->setScale(1);
    cream_->setVisible(false);
    View_Done_Check = false;
}

void Eating_View::Tissue_Done() {
    sparkle_->setPosition(lips_->position());
    sparkle_->resetSystem();
    audio().playEffect(kSfxSparkle);
    Appriciation();
    tissue_->setTag(kNoTissue);
    Disable_touch();
    holder_->runAction(act::seq(act::backOut(act::moveTo(kTissueLift, tissue_->position() + kTissueLiftRaw)),
                                act::backOut(act::moveTo(kTissueAway, at(kTissueOut)))));
    tissue_->runAction(act::seq(act::delay(kTissueLift), act::backOut(act::moveTo(kTissueAway, at(kTissueOut)))));
    progressBack_->runAction(act::backOut(act::moveTo(kProgressSlide, at(kProgressOut))));
    scheduleOnce([this] { Thinking_Item_Generate(); }, kNextRequestAfter, kNextRequestKey);
    View_Complete();
}

void Eating_View::View_Complete() {
    for (int t = 1; t <= kToolCount; ++t)
        if (!toolDone_[t]) return;
    if (completed_) return;
    completed_ = true;
    Activity_Done({}, kCheerDelay);   // next button, and the cheer at the window's centre
}

// ==== hints and shared pieces ==========================================================================

void Eating_View::Item_Hint() {
    Sprite* item = Current_Table_Item();
    if (!item) return;
    EV_Hand->HideHand();
    EV_Hand->OneWayMove(item->position() + kHintOffset, lips_->position() + kHintOffset, kHintRotation, 0, kHintScale,
                        kEndless);
}

void Eating_View::Spoon_Hint() {
    EV_Hand->HideHand();
    EV_Hand->OneWayMove(spoon_->position() - Vec2{0, kSpoonHintBelow}, tableItems_[Ice_Cream]->position() + kHintOffset,
                        0, 1, kHintScale, kEndless);
}

void Eating_View::Tissue_Hint() {
    EV_Hand->HideHand();
    EV_Hand->OneWayMove(tissue_->position() + Vec2{kHintOffset.x, 0}, lips_->position() + kHintOffset, kHintRotation, 1,
                        kHintScale, kEndless);
}

void Eating_View::Park(Node* n) { n->setPosition(kit::kPark); }
