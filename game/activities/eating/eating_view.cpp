// The meal as it stands before the first touch: the baby on its chair behind the table, the thought
// bubble, the table items with their pieces parked, the spoon, the tissue and the progress bar out
// of sight, the two panels below the screen. Also the requests, the panels' moves and the face.
#include "game/activities/eating/eating_view.h"

#include "engine/action/action.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "game/app/state.h"
#include "game/common/layout.h"
#include "game/common/motion.h"

using namespace engine;
using namespace eating;

using kit::addAt;
using kit::at;
using kit::centreOf;

namespace {

// Waits, plays the pop and grows to full size: how icons and side foods come in.
ActionRef popInAfter(double delay) {
    // The sound sits in a call after the delay, so each pop is heard as its own icon starts to
    // grow. The callers' sprites are at scale 0 beforehand.
    return act::seq(act::delay(delay), act::call([] { audio().playEffect(kSfxPop); }), kit::popIn(kPopIn));
}

// Starts the sound together with the move when the action runs, not when it is built. The lambda
// keeps only the pointer, so the text must outlive the action.
ActionRef withSound(const char* sound, ActionRef move) {
    return act::spawn(act::call([sound] { audio().playEffect(sound); }), std::move(move));
}

}  // namespace

std::unique_ptr<Scene> Eating_View::createScene() { return makeScene<Eating_View>("Eating_View"); }

// Gives nullptr for a bad tool or index. Tool_End relies on this: with nothing picked yet it asks
// for pickedPiece_ - 1, which is -1 if the count stands at 0.
Sprite* Eating_View::piece(int tool, int i) const {
    if (!isTool(tool) || i < 0 || i >= kMaxPieces) return nullptr;
    return pieces_[tool][i];
}

bool Eating_View::Build() {
    // Cleared before any popup opens: the chair's callback serves the drink or apple only when it
    // finds this flag true, so a leftover value would serve one that was never prepared.
    View_Done_Check = false;
    askIndex_ = 1;
    askOrder_ = Ask_Order::draw(engine::random());
    currentTool_ = 0;
    // The cup picture that the next scoop will show. The cup starts on picture 1; the first scoop
    // shows 2, and once that bite is fed Reset_Ice_Cream raises this to 3 and keeps showing 2. A
    // spoon dropped before feeding goes back to picture 1.
    scoopStep_ = 2;

    Add_Hand(2, EV_Hand);
    Add_Panel(3, EV_stn);

    const Size win = director().winSize();
    background_ = addAt(this, Sprite::create("EV_Bg.png"), {win.width * POSX / 2, win.height * POSY / 2});
    // The tag remembers whether the first request has shown its tap hint. The background's own
    // actions serve separately as the timer of the rubbing sound.
    background_->setTag(kFirstHintPending);
    chair_ = addAt(this, Sprite::create("EV_Chair.png"), at(kChair));
    Character_Create();
    table_ = addAt(this, Sprite::create("EV_Table.png"), at(kTable));

    bubble_ = addAt(this, Sprite::create("EV_Think_Popup.png"), at(kBubble));
    bubble_->setAnchorPoint({0, 0});
    bubble_->setScale(0);
    bubbleItem_ = addAt(bubble_, Sprite::create(), centreOf(bubble_) + kBubbleItemRaw);

    Table_Item_Create();
    Side_Panel_Create();

    holder_ = addAt(this, Sprite::create(), {0, 0}, 1);
    spoon_ = addAt(this, Sprite::create("EV_Spoon_With_Shadow.png"), at(kSpoon));
    spoon_->setScale(0);
    spoon_->setTag(Spoon_Empty);
    // A child of the holder, so the cream follows the finger with the dragged spoon. It stays
    // hidden until a scoop is made.
    cream_ = addAt(holder_, Sprite::create("EV_Spoon_Cream_6.png"), at(kSpoonCream));
    cream_->setAnchorPoint({0, 0.5f});
    cream_->setVisible(false);
    tissue_ = addAt(this, Sprite::create("EV_Tissue_Thumb.png"), at(kTissueOut));
    // While this tag is set the tissue cannot be taken, and a drag counts as feeding; Tissue_Come
    // changes it.
    tissue_->setTag(kNoTissue);

    progressBack_ = addAt(this, Sprite::create("EV_Progress_Back.png"), at(kProgressOut));
    bar_ = addAt(progressBack_, ProgressTimer::create("EV_Progress_Front.png"), centreOf(progressBack_));
    bar_->setMidpoint({1, 0});
    bar_->setBarChangeRate({0, 1});
    bar_->setPercentage(0);

    // Needs lips_, so Character_Create must have run. The system is stopped at once and waits for
    // resetSystem to give a burst.
    sparkle_ = addAt(this, ParticleSystem::create("Tool_Complete.plist"), lips_->position());
    sparkle_->stopSystem();
    Main_Panel_Create();

    scheduleOnce([this] { Main_Panel_Entry(); }, kMainPanelAfter, "Main_Panel_Entry");
    scheduleOnce([this] { Thinking_Item_Generate(); }, kFirstRequestAt, "Thinking_Item_Generate");
    return true;
}

void Eating_View::Character_Create() {
    // This layer must stay unmoved and unscaled: the feeding and rubbing tests compare the lips'
    // box, in the layer's coordinates, with the holder's box, in the scene's.
    character_ = addChild(Layer::create());
    auto part = [this](const Part& p) { return addAt(character_, Sprite::create(p.picture), at(p.at)); };
    eyeWhites_ = part(kEyeWhites);
    rightEye_ = part(kRightEye);
    leftEye_ = part(kLeftEye);
    body_ = part(kBody);
    blink_ = part(kBlink);
    eyebrows_ = part(kEyebrows);
    lips_ = part(kLips);
    lips_->setName(kLipsName);   // its picture changes with every face
    faceDirt_ = addAt(character_, Sprite::create(), at(kFaceDirt));
    // The shut-eye picture is hidden for kEyesOpenFor and then shown for kEyesShutFor, without
    // end.
    blink_->runAction(
        act::forever(act::seq(act::hide(), act::delay(kEyesOpenFor), act::show(), act::delay(kEyesShutFor))));
}

void Eating_View::Table_Item_Create() {
    for (int t = 1; t <= kToolCount; ++t) {
        const ToolData& tool = kTools[t];
        // Items wait at the parking point until Plate_Show moves the chosen one to its place.
        // Their pieces are children, so they travel and scale with it.
        Sprite* item = addAt(this, Sprite::create(tool.tableItem), kit::kPark);
        item->setScale(1);
        item->setVisible(true);
        tableItems_[t] = item;
        for (int i = 0; i < tool.pieceCount; ++i) {
            const Piece& p = tool.pieces[i];
            Sprite* s = addAt(item, Sprite::create(p.picture), centreOf(item), p.z);
            // The plate foods and the apple slices lie where the plate shows them (raw points).
            if (p.raw.x != kAtCentre.x || p.raw.y != kAtCentre.y) s->setPosition(p.raw);
            // Named for scripts, which steer by what they see: a plate's foods change picture.
            s->setName(format(kPieceName, i + 1));
            // Stored from 0 while the name and pickedPiece_ count from 1: the first piece is
            // pieces_[t][0], named with 1.
            pieces_[t][i] = s;
        }
    }
}

void Eating_View::Side_Panel_Create() {
    sidePanel_ = addAt(this, Layer::create(), {0, kPanelOutRawY});
    Sprite* bg = addAt(sidePanel_, Sprite::create("EV_Main_Panel.png"), at(kSidePanelBg));
    bg->setScale(kSidePanelBgScale);
    for (int i = 0; i < kSideSlots; ++i) {
        // Slots start empty and at scale 0; Side_Panel_Entry gives them pictures and places, since
        // these depend on the chosen tool.
        slots_[i] = addAt(sidePanel_, Sprite::create(), kit::kPark);
        slots_[i]->setScale(0);
    }
}

// The panel is built with the scene, below the screen with its icons at scale 0, so that the scene's
// nodes are all there from the start; it comes in 0.2 s later.
void Eating_View::Main_Panel_Create() {
    mainPanel_ = addAt(this, Layer::create(), {0, kPanelOutRawY});
    // Choose_Icon answers only while this tag is set. Plate_Show changes it when an item is
    // served, and the next request sets it again.
    mainPanel_->setTag(kPanelOpen);
    addAt(mainPanel_, Sprite::create("EV_Main_Panel.png"), at(kMainPanelBg));
    for (int i = 1; i <= kToolCount; ++i) {
        Sprite* icon = addAt(mainPanel_, Sprite::create(format(kIconPicture, i)),
                             {kIconX * POSX + kIconStepRaw * static_cast<float>(i - 1), kIconY * POSY});
        icon->setScale(0);
        icons_[i] = icon;
    }
}

void Eating_View::Main_Panel_Entry() {
    mainPanel_->runAction(withSound(kSfxPanelIn, act::backOut(act::moveTo(kPanelIn, {0, -IPHONEHEIGHT}))));
    for (int i = 1; i <= kToolCount; ++i) icons_[i]->runAction(popInAfter(kPopDelayBase + kPopDelayStep * i));
    // Choose_Icon compares these names with the bubble item's name for every tool but the plate
    // and the cup, so they must match what nameOf gives for the asked item.
    for (int i = 1; i <= kToolCount; ++i) icons_[i]->setName(kTools[i].iconName);
}

// ---- requests -----------------------------------------------------------------------------------------

void Eating_View::Thinking_Item_Generate() {
    // The end of a meal is tested by equality with the number of bites, so a leftover 1 would end
    // the next plate with one piece uneaten.
    biteCount_ = 0;
    bubble_->runAction(withSound(kSfxBubbleIn, act::backOut(act::scaleTo(kBubbleIn, 1.0f))));
    askedItem_ = askOrder_.itemFor(askIndex_, engine::random());
    bubbleItem_->setPicture(format(kItemPicture, askedItem_));
    // Both panels judge a choice against this name, so it must change together with the picture.
    bubbleItem_->setName(nameOf(askedItem_));
    meal_.set(Asked);
    scheduleEnableTouch(kRequestInputAfter);
    mainPanel_->setTag(kPanelOpen);
    // Only the very first request shows where to tap.
    if (background_->tag() == kFirstHintPending) {
        // The icon's position is relative to the panel, which rests at -IPHONEHEIGHT once in;
        // adding that offset gives the hint a point in the scene.
        EV_Hand->HideHand();
        const Sprite* icon = icons_[toolOf(askedItem_)];
        if (icon)
            EV_Hand->TapEffect(icon->position() + Vec2{0, kTapHintAbove - IPHONEHEIGHT}, kTapHintDelay, kTapHintScale,
                               kEndless, kTapHintRotation);
        background_->setTag(kFirstHintShown);
    }
    // Raised only after the item is drawn, so the first request uses index 1.
    ++askIndex_;
}

// The common end of a meal, scheduled by the last bite or the drink. The tissue follows, and its
// completion schedules the next request, which closes the circle.
void Eating_View::Thinking_Popup_Exit() {
    bubble_->runAction(withSound(kSfxBubbleOut, act::backIn(act::scaleTo(kBubbleOut, 0.0f))));
    Disable_touch();
    scheduleOnce([this] { Tissue_Come(); }, kTissueAfterBubble, "Tissue_Come");
}

// ---- the side panel ------------------------------------------------------------------------------------

void Eating_View::Side_Panel_Entry() {
    // The cup offers one choice more than the plate. Choose_Side_Food looks no further than this
    // count, so the last slot is out of play for plate foods.
    sideCount_ = currentTool_ == Ice_Cream ? kSideSlots : kSideSlots - 1;
    sidePanel_->runAction(withSound(kSfxPanelIn, act::backOut(act::moveTo(kPanelIn, {0, -IPHONEHEIGHT}))));
    for (int i = 0; i < sideCount_; ++i) {
        Sprite* slot = slots_[i];
        const float fi = static_cast<float>(i);
        if (currentTool_ == Ice_Cream) {
            // The third ice cream has i = 2 and shows item kFirstIceCream + 2. Tapping it sets
            // sideChoice_ to 3, and sideChoice_ + kFirstIceCream - 1 leads back to the same item.
            slot->setPicture(format(kItemPicture, i + kFirstIceCream));
            slot->setPosition(kSideIceX * POSX + kSideIceStepRaw * fi, kSideY * POSY);
        } else {
            slot->setPicture(format(kItemPicture, i + 1));
            slot->setPosition(kSideFoodX * POSX + kSideFoodStepRaw * fi, kSideY * POSY);
        }
        slot->runAction(popInAfter(kPopDelayBase + kPopDelayStep * (i + 1)));
    }
    Disable_touch();
    scheduleEnableTouch(kSideInputAfter);
}

void Eating_View::Side_Panel_Exit() {
    Disable_touch();
    sidePanel_->runAction(act::seq(withSound(kSfxPanelOut, act::backIn(act::moveTo(kSidePanelOut, {0, kPanelOutRawY}))),
                                   act::call([this] {
                                       // Runs once the panel is out. Actions are stopped first, as
                                       // a pop or pulse still running would set the scale again;
                                       // the slots must be at 0 for the next entry to grow them.
                                       for (Sprite* slot : slots_) {
                                           slot->stopAllActions();
                                           slot->setScale(0);
                                       }
                                       Enable_touch();
                                   })));
}

// ---- the face -------------------------------------------------------------------------------------------

// The click of every take, and the hint hand away.
void Eating_View::Tap_Sound() {
    // The qualifier calls the base class's version; without it this method would call itself
    // forever.
    ActivityScene::Tap_Sound();
    EV_Hand->HideHand();
}

void Eating_View::Lips_Expression(int kind) {
    // Relies on Refuse being the lowest and Drink the highest kind. The test comes before
    // Disable_touch, because an unknown kind would start no sequence to enable touch again.
    if (kind < Refuse || kind > Drink) return;
    Disable_touch();
    // A new face replaces the one still showing, so two chewing loops never run on the lips together.
    switch (kind) {
        case Refuse:
            // Stopping also drops the old face's closing callback with its Enable_touch, so each
            // new face must end with its own.
            lips_->stopAllActions();
            lips_->setPicture(format(kLipsFormat, engine::random().range(kLipsRefuseFirst, kLipsRefuseLast)));
            lips_->runAction(act::seq(act::delay(kRefuseFor), act::call([this] {
                                          Enable_touch();
                                          lips_->setPicture(format(kLipsFormat, kLipsRest));
                                      })));
            break;
        case Chew: {
            lips_->stopAllActions();
            std::vector<std::string> frames = {format(kLipsFormat, kLipsOpen), format(kLipsFormat, kLipsChewShut)};
            lips_->runAction(act::seq(act::animate(frames, kChewFrame, kChewLoops), act::delay(kChewRest),
                                      act::call([this] {
                                          // The cup gets no hint here: between bites
                                          // Reset_Ice_Cream shows the spoon's hint itself.
                                          Enable_touch();
                                          lips_->setPicture(format(kLipsFormat, kLipsRest));
                                          // Once the bubble has gone the tissue is next: its hint
                                          // stays rather than a hint towards a table already cleared.
                                          if (tissue_->tag() == kTissueRub) Tissue_Hint();
                                          else if (currentTool_ != Ice_Cream) Item_Hint();
                                      })));
            audio().playEffect(kSfxEat);
            break;
        }
        case Drink:
            lips_->stopAllActions();
            lips_->setPicture(format(kLipsFormat, kLipsOpen));
            // No hint follows, since a single drink ends the meal.
            lips_->runAction(act::seq(act::delay(kDrinkFor), act::call([this] {
                                          Enable_touch();
                                          lips_->setPicture(format(kLipsFormat, kLipsRest));
                                      })));
            audio().playEffect(kSfxDrink);
            break;
    }
}
