// The dress-up: set-up of the strip, the icons and the baby; a tap on an icon slides the strip out
// and back in with that category's items; a tap on an item dresses or undresses its layer.
#include "game/activities/dressup/dressup_view.h"

#include "engine/action/action.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "game/app/state.h"
#include "game/common/layout.h"

using namespace engine;
using namespace dressup;
using kit::at;

namespace {
constexpr const char* kEntryKey = "Side_Panel_Entry";
constexpr const char* kEnableKey = "Enable_touch";
}  // namespace

std::unique_ptr<Scene> Dressup_View::createScene() { return makeScene<Dressup_View>("Dressup_View"); }

bool Dressup_View::Build() {
    // Read by the settings panel as it is built: home and more games sit higher on this screen.
    DressupButton = true;
    category_ = 0;
    Add_Hand(5, DV_Hand);
    Add_Panel(3, DV_stn);
    background_ = addChild(Sprite::create("DV_BG.png"));
    background_->setPosition(at(384, 512));
    background_->setTag(-1);   // the strip has never been opened
    Side_Panel_Create();
    Main_Panel_Create();
    Character_Create();
    return true;
}

// ---- set-up ------------------------------------------------------------------------------------------

void Dressup_View::Side_Panel_Create() {
    sidePanel_ = addChild(Layer::create());
    sidePanel_->setPosition(0, kPanelHiddenRawY - IPHONEHEIGHT);
    stripBack_ = sidePanel_->addChild(Sprite::create(kStripBack));
    stripBack_->setPosition(at(kStripBackAt));

    strip_ = sidePanel_->addChild(ScrollView::create());
    strip_->setContentSize(kStripViewRaw);
    strip_->setScrollBarPositionFromCorner(kStripBarCornerRaw);
    strip_->setScrollBarColor({255, 255, 255});
    strip_->setBounceEnabled(true);
    strip_->setPosition(kStripViewRaw0);
    strip_->jumpToRight();
    for (int i = 1; i <= kItemCount; ++i) {
        Button* b = strip_->container()->addChild(Button::create(""), 0, i);
        b->setName(format("item_%d", i));
        b->addTouchEventListener([this](Button* sender, Button::TouchEvent type) { Item_Touch_Event(sender, type); });
        items_[i] = b;
    }
}

void Dressup_View::Main_Panel_Create() {
    mainPanel_ = addChild(Layer::create());
    for (int k = 1; k <= kCategoryCount; ++k) {
        Sprite* icon = mainPanel_->addChild(Sprite::create(format(kIconFormat, k)));
        icon->setPosition(POSX * kIconX, POSY * kIconTopY - kIconStepRaw * static_cast<float>(k - 1));
        icon->setScale(0);
        icon->setName(format("category_%d", k));
        icon->runAction(act::seq(act::delay(kIconPopStep * k + kIconPopBase),
                                 act::call([] { audio().playEffect(kSfxIconPop); }),
                                 act::backOut(act::scaleTo(kIconPopFor, 1))));
        icons_[k] = icon;
    }
}

void Dressup_View::Character_Create() {
    // Every visit starts undressed.
    for (int c = kCategoryCount; c >= 1; --c) Dressup_Maintain[c] = 0;
    baby_ = Build_Dressed_Baby(*this, {0, 0}, kLipsSmile, Dressup_Maintain);
    for (int c = 1; c <= kCategoryCount; ++c) baby_.clothes[c]->setName(format("clothing_%d", c));
    Eye_Expression();
    Lips_Expression(Idle);
}

// ---- the strip ----------------------------------------------------------------------------------------

void Dressup_View::Side_Panel_Entry() {
    unschedule(kEntryKey);
    // The slide out may still be finishing its last frame.
    sidePanel_->stopAllActions();
    sidePanel_->runAction(act::seq(
        act::spawn(act::easeIn(act::moveTo(kPanelSlide, {0, kPanelInRawY - IPHONEHEIGHT}), 1),
                   act::call([] { audio().playEffect(kSfxPanelIn); })),
        act::call([this] { strip_->scrollToLeft(kStripScrollLeft, true); })));
    if (category_ < 1 || category_ > kCategoryCount) return;
    Set_ContentSize_For_All_Tool(kItemX0, kStripLayout[category_].gap, kStripLayout[category_].extra);
}

void Dressup_View::Side_Panel_Exit() {
    sidePanel_->runAction(act::spawn(act::easeIn(act::moveTo(kPanelSlide, {0, kPanelOutRawY}), 1),
                                     act::call([] { audio().playEffect(kSfxPanelOut); })));
    unschedule(kEntryKey);
    scheduleOnce([this] { Side_Panel_Entry(); }, kPanelSlide, kEntryKey);
}

void Dressup_View::Set_ContentSize_For_All_Tool(float x0, float gap, float extra) {
    float w = 0;
    for (int i = 1; i <= kItemCount; ++i) {
        const std::string picture = format(kItemFormat, category_, i);
        items_[i]->loadTextures(picture, picture);
        if (i == 1) w = items_[1]->contentSize().width;
        items_[i]->setPosition(x0 * POSX + (w + gap) * static_cast<float>(i - 1), kItemY * POSY);
    }
    strip_->setInnerContainerSize({(extra + kItemCount) * w, 0});
    strip_->jumpToRight();
}

bool Dressup_View::Strip_Sliding() const { return sidePanel_->isRunningAnyAction() || isScheduled(kEntryKey); }

// ---- touches --------------------------------------------------------------------------------------------

void Dressup_View::Touch_Down(Vec2 p, Touch&) {
    touch_ = p;
    const Vec2 onPanel = mainPanel_->convertToNodeSpace(convertToWorldSpace(p));
    if (sidePanel_->isRunningAnyAction() || mainPanel_->isRunningAnyAction()) return;
    // The chosen icon pulses without end and icons still popping in run their pop: neither is taken.
    for (int k = 1; k <= kCategoryCount; ++k) {
        if (icons_[k]->boundingBox().containsPoint(onPanel) && !icons_[k]->isRunningAnyAction()) {
            Choose_Category(k);
            return;
        }
    }
}

void Dressup_View::Choose_Category(int k) {
    audio().playEffect(kSfxClick);
    Lips_Expression(Attentive);
    for (int j = 1; j <= kCategoryCount; ++j) {
        icons_[j]->stopAllActions();
        icons_[j]->setScale(1);
    }
    Scale_Action(0, -1, icons_[k], static_cast<float>(kIconPulseHalf));
    category_ = k;
    item_ = 0;
    if (background_->tag() == -1) {
        background_->setTag(0);
        Side_Panel_Entry();
    } else {
        Side_Panel_Exit();   // back in with the new category after the slide
    }
}

void Dressup_View::Touch_Move(Vec2 p, Touch&) { touch_ = p; }

void Dressup_View::Touch_Up(Vec2 p, Touch&) {
    touch_ = p;
    Lips_Expression(Idle);
    log(kTouchUpLog, p.x, p.y);
}

void Dressup_View::Item_Touch_Event(Button* sender, Button::TouchEvent type) {
    if (type != Button::TouchEvent::Ended) return;
    Item_Tapped(sender);
}

void Dressup_View::Item_Tapped(Button* button) {
    // While the strip slides the current category is already the new one but the buttons still
    // show the old one's items: a tap now would put a picture of the wrong kind on the baby and
    // count a category whose items were never shown.
    if (Strip_Sliding() || category_ < 1 || category_ > kCategoryCount) return;
    const int c = category_;
    item_ = button->tag();
    touched_[c] = true;
    Lips_Expression(engine::random().next32() % 3 == 0 ? Happy : Attentive);
    Scale_Action(0, 1, button, static_cast<float>(kItemPulseHalf));
    if (item_ == previous_[c]) {
        item_ = 0;   // tapped again: taken off
        audio().playEffect(kSfxClick);
    } else {
        DV_Hand->Particle(baby_.clothes[c]->position(), 0, false);
    }
    baby_.clothes[c]->setPicture(Clothing_Picture(c, item_));
    previous_[c] = item_;
    Dressup_Maintain[c] = item_;
    View_Complete();
    Disable_touch();
    unschedule(kEnableKey);
    scheduleOnce([this] { Enable_touch(); }, kInputAfterTap, kEnableKey);
}

// ---- completion, input, the face --------------------------------------------------------------------

void Dressup_View::View_Complete() {
    if (done_) return;
    for (int c = 1; c <= kCategoryCount; ++c)
        if (!touched_[c]) return;
    done_ = true;
    Activity_Done({}, static_cast<float>(kCheerDelay));   // next, and the cheer at the window's centre
}

void Dressup_View::Enable_touch() {
    ActivityScene::Enable_touch();
    Lips_Expression(Idle);
}

void Dressup_View::Disable_touch() { ActivityScene::Disable_touch(); }

void Dressup_View::Scale_Action(float delay, int count, Node* node, float duration) {
    node->runAction(Scale_Pulse(delay, static_cast<unsigned>(count), {}, duration));
}

// The background hosts the idle-face timer and runs nothing else, so stopping its actions cancels
// exactly that timer.
void Dressup_View::Lips_Expression(int type) {
    background_->stopAllActions();
    if (baby_.lips->isRunningAnyAction()) return;   // the one-second smile is still on
    switch (type) {
        case Attentive: baby_.lips->setPicture(kLipsSmile); break;
        case Happy:
            baby_.lips->setPicture(kLipsOpen);
            baby_.lips->runAction(
                act::seq(act::delay(kHappyFaceFor), act::call([this] { baby_.lips->setPicture(kLipsSmile); })));
            break;
        case Idle:
            background_->runAction(act::seq(act::delay(kIdleFaceAfter), act::call([this] {
                                                baby_.lips->setPicture(
                                                    format(kLipsIdleFormat, engine::random().range(kLipsIdleFirst, kLipsIdleLast)));
                                            })));
            break;
        default: break;
    }
}

void Dressup_View::Eye_Expression() { baby_.eyelids->runAction(Blink_Loop()); }
