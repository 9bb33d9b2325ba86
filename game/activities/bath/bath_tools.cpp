// The bath's tools: the stage machine in the tap's tag, one method per touch phase with one branch
// per stage, the hints, and the end of each tool. The child never drags a tool itself: the carried
// sprite takes the tool's "use" picture and follows the finger.
#include "engine/action/action.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "game/activities/bath/bath_view.h"
#include "game/app/state.h"
#include "game/app/vantyx.h"
#include "game/common/hit_test.h"

using namespace engine;
using namespace bath;

namespace {

Vec2 at(Vec2 p) { return {POSX * p.x, POSY * p.y}; }

ActionRef popIn() { return act::backOut(act::scaleTo(kPopIn, 1.0f)); }

// The shown or hidden state a bubble must have to be foamed (hidden) or washed (shown).
template <size_t N>
int firstBubble(engine::Sprite* const (&bubbles)[N], const Rect& probe, bool visible) {
    for (size_t i = 0; i < N; ++i)
        if (bubbles[i]->isVisible() == visible && bubbles[i]->boundingBox().intersectsRect(probe))
            return static_cast<int>(i);
    return -1;
}

}  // namespace

// ==== touch down ======================================================================================

void Bath_View::Touch_Down(Vec2 p, Touch&) {
    touch_ = p;
    if (Tools_Busy()) return;  // filling, flying home, pouring, spraying or popping in
    switch (stage()) {
        case Tub_Empty:
            if (Object_Touch(this, tap_, p)) Open_Tap();
            break;
        case Water_Running:
            if (Object_Touch(this, tap_, p)) Close_Tap();
            break;
        case Toys: Pick_Toy(); break;
        case Bubble_Bath: Pick_Bottle(); break;
        case Soap: Pick_Soap(); break;
        case Shower: Pick_Shower(); break;
        case Shampoo: Pick_Shampoo(); break;
        case Rub: Start_Rub(); break;
        default: break;
    }
}

bool Bath_View::Tools_Busy() const {
    return waterBack_->isRunningAnyAction() || carried_->isRunningAnyAction() || bottle_->isRunningAnyAction() ||
           soapInStand_->isRunningAnyAction();
}

void Bath_View::Open_Tap() {
    Tap_Sound();
    setStage(Water_Running);
    tap_->setPicture(kTapOn);
    tapWater_->resetSystem();
    effectId_ = audio().playEffect(kSfxTubFill, true);
    auto rise = [] { return act::seq(act::delay(kWaterRiseDelay), act::moveBy(kWaterRiseTime, kWaterRiseRaw)); };
    waterBack_->runAction(act::seq(rise(), act::call([this] { Tool_Indication(1); })));
    waterFront_->runAction(rise());
}

void Bath_View::Close_Tap() {
    Stop_Loop();
    Tap_Sound();
    setStage(Toys);
    tap_->setPicture(kTapOff);
    tapWater_->stopSystem();
    Tool_Entry_Exit(1);
    BV_Hand->HideHand();
    Tool_Indication(2);
}

void Bath_View::Pick_Toy() {
    for (int k = 1; k <= kToyCount; ++k) {
        Sprite* shadow = shadows_[k];
        if (dragging_ || !shadow->isVisible() || shadow->scaleX() == 0 ||
            !shadow->boundingBox().containsPoint(touch_))
            continue;
        Tap_Sound();
        selectedToy_ = k;
        shadow->setVisible(false);
        Carry(format(kToyPictureFormat, k));
        waterToys_[k]->setVisible(true);
        // the toy's place in the water blinks while it is carried
        waterToys_[k]->runAction(act::forever(act::seq(act::tintTo(0.3, 50, 50, 50), act::tintTo(0.3, 80, 80, 80))));
        dragging_ = true;
    }
}

bool Bath_View::Can_Pick(const Sprite* tool) const {
    return !dragging_ && tool->scaleX() != 0 && tool->boundingBox().containsPoint(touch_);
}

void Bath_View::Pick_Bottle() {
    if (!Can_Pick(bottle_)) return;
    Tap_Sound();
    bottle_->setVisible(false);
    Carry(kBottleUse, kToolAnchor);
    dragging_ = true;
}

void Bath_View::Pick_Soap() {
    if (!Can_Pick(soapStand_)) return;
    Tap_Sound();
    soapInStand_->setVisible(false);
    Carry(kSoapUse, kToolAnchor);
    eyelids_->stopAllActions();  // the baby shuts its eyes against the soap
    eyelids_->setVisible(true);
    dragging_ = true;
}

void Bath_View::Pick_Shower() {
    if (!Can_Pick(shower_)) return;
    Tap_Sound();
    shower_->setVisible(false);
    Carry(kShowerUse, kShowerAnchor);
    dragging_ = true;
    showerParticle_->resetSystem();
    effectId_ = audio().playEffect(kSfxShower, true);
}

void Bath_View::Pick_Shampoo() {
    if (!shampoo_->boundingBox().containsPoint(touch_) || dragging_ || shampoo_->scaleX() == 0) return;
    if (bannerState_ == 0) {
        bannerState_ = 1;
        Vantyx::hideBannerAds();
    }
    Tap_Sound();
    shampoo_->setVisible(false);
    Carry(kShampooUse1, kToolAnchor);
    // A shampoo let go leaves its ring pulsing; a second endless pulse on top would pile up.
    if (!BV_Hand->ring1()->isRunningAnyAction()) BV_Hand->Round1Indi1(spread_->position(), 0, kEndless);
    dragging_ = true;
}

void Bath_View::Start_Rub() {
    if (dragging_) return;
    if (bannerState_ == 1) {
        bannerState_ = 2;
        Vantyx::showBannerAdsTop();
    }
    dragging_ = true;
    BV_Hand->HideHand();
    Carry(kRubHand);  // keeps the shampoo's anchor (0.5, 0)
}

// ==== touch move ======================================================================================

void Bath_View::Touch_Move(Vec2 p, Touch&) {
    touch_ = p;
    if (!dragging_) return;
    Follow_Finger();
    switch (stage()) {
        case Toys: Drop_Toy(); break;
        case Bubble_Bath: Pour_Bubble_Bath(); break;
        case Soap: Soap_Body(); break;
        case Shower:
            if (shower_->opacity() == kFirstRinseOpacity) Rinse_Body();
            else if (shower_->opacity() == kLastRinseOpacity) Rinse_Head();
            break;
        case Shampoo: Apply_Shampoo(); break;
        case Rub: Rub_Head(); break;
        default: break;
    }
}

void Bath_View::Follow_Finger() {
    if (stage() == Shower && touch_.y >= kShowerSideOnlyRawY) carried_->setPositionX(touch_.x);
    else carried_->setPosition(touch_);
}

void Bath_View::Drop_Toy() {
    const int k = selectedToy_;
    Sprite* toy = waterToys_[k];
    const Size size = toy->contentSize();
    const Vec2 centre = Water_Toy_Centre(k);
    const Rect target(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
    const Vec2 held = carried_->boundingBox().center();
    const Rect point(held.x - 1, held.y - 1, 1, 1);
    if (!target.intersectsRect(point) || shadows_[k]->tag() == kPlaced) return;

    dragging_ = false;
    shadows_[k]->setTag(kPlaced);
    carried_->runAction(act::seq(act::place(kPark), act::delay(kNextToyHintAfter), act::call([this] {
                                     BV_Hand->HideHand();
                                     Tool_Indication(2);
                                 })));
    audio().playEffect(kSfxClick);
    toy->stopAllActions();
    toy->setOpacity(255);
    toy->setVisible(true);
    toy->setColor(Color3B{255, 255, 255});
    scheduleOnce([this] { Toy_Tool_Done(); }, kToyDoneAfter, "Toy_Tool_Done");
}

void Bath_View::Pour_Bubble_Bath() {
    if (!carried_->boundingBox().intersectsRect(kPourRectRaw)) return;
    setStage(Soap);
    Lips_Expression(Happy);
    dragging_ = false;
    audio().playEffect(kSfxBubbling);
    carried_->setScale(kPourScale);
    carried_->setPosition(at(kPourAt));
    carried_->runAction(act::seq(act::easeIn(act::rotateBy(kTiltTime, -kTilt), 1), act::delay(kPourTime),
                                 act::easeIn(act::rotateBy(kTiltTime, kTilt), 1),
                                 act::backIn(act::moveBy(kLeaveTime, kLeaveRaw)),
                                 act::call([this] { Bottle_Done(); })));
    for (int i = 1; i <= kPourDrops; ++i) Drop_Fall(at(kPourDropAt), 0.3 * i + 0.2, kPourDropFallRaw);
    scheduleOnce([this] { Bubble_Frame_Animaton(); }, kFoamHeapsAfter, "Bubble_Frame_Animaton");
}

void Bath_View::Bottle_Done() {
    Sparkle(body_->position());
    carried_->stopAllActions();
    carried_->setScale(1);
    Progress_In_Out(1);
    audio().playEffect(kSfxToolIn);
    Pop_In(soapStand_);
    Tool_Indication(4);
}

void Bath_View::Soap_Body() {
    const int i = firstBubble(Body_Bubble, Probe(), false);
    if (i < 0) return;
    Rub_Sound(true);
    Add_Percent(kBodyStep);
    Body_Bubble[i]->setVisible(true);
    ++counter_;
    Soap_Tool_Done();
}

void Bath_View::Rinse_Body() {
    const int i = firstBubble(Body_Bubble, Spray_Strip(), true);
    if (i < 0) return;
    Body_Bubble[i]->setVisible(false);
    bodyDrops_[i]->setVisible(true);
    ++counter_;
    // The bar moves before the end test, as with the soap: the rinse ends at the 44th bubble.
    Add_Percent(kBodyStep);
    Shower_Tool_Done();
}

void Bath_View::Apply_Shampoo() {
    if (!carried_->boundingBox().intersectsRect(BV_Hand->ring1()->boundingBox())) return;
    BV_Hand->HideRound1();
    setStage(Rub);
    Lips_Expression(Happy);
    dragging_ = false;
    carried_->runAction(act::seq(
        act::easeIn(act::moveTo(kToHeadTime, at(kSprayAt)), kToHeadRate), act::easeIn(act::rotateBy(kTiltTime, -kTilt), 1),
        act::call([this] {
            carried_->setPicture(kShampooUse2);
            audio().playEffect(kSfxSpray);
        }),
        act::delay(kSprayHold), act::easeIn(act::rotateBy(kTiltTime, kTilt), 1),
        act::backIn(act::moveBy(kLeaveTime, kLeaveRaw)), act::call([this] {
            Tool_Indication(7);
            Sparkle(at(kHeadSparkle));
        })));
    Drop_Fall(at(kShampooDropAt), kShampooDropDelay, kShampooDropFallRaw);
    spread_->runAction(act::seq(act::delay(kSpreadDelay), act::scaleTo(kSpreadGrow, 1.0f)));
}

void Bath_View::Rub_Head() {
    const int j = firstBubble(headBubbles_, Probe(), false);
    if (j < 0) return;
    Rub_Sound(false);
    headBubbles_[j]->setVisible(true);
    ++counter_;
    Add_Percent(kHeadStep);
    Rub_Tool_Done();
}

void Bath_View::Rinse_Head() {
    const int j = firstBubble(headBubbles_, Spray_Strip(), true);
    if (j < 0) return;
    headBubbles_[j]->setVisible(false);
    headDrops_[j]->setVisible(true);
    ++counter_;
    Add_Percent(kHeadStep);
    if (counter_ == kAfterLastRinse) Bath_Finished();
}

void Bath_View::Bath_Finished() {
    Progress_In_Out(2);
    setStage(Finished);
    dragging_ = false;
    Stop_Loop();
    showerParticle_->stopSystem();
    Sparkle(at(kHeadSparkle));
    Lips_Expression(Delighted);
    carried_->runAction(act::backIn(act::moveBy(kShowerLeaveTime, kShowerLeaveRaw)));
    scheduleOnce([this] { View_Done(); }, kViewDoneAfter, "View_Done");
}

// ==== touch up ========================================================================================

void Bath_View::Touch_Up(Vec2 p, Touch&) {
    touch_ = p;
    if (dragging_) Let_Go();
    // Printed on every touch up, carried or not: the developer reads positions off it.
    log(kTouchUpLog, logIndex_, p.x, p.y);
    ++logIndex_;
}

void Bath_View::Let_Go() {
    carried_->stopAllActions();
    switch (stage()) {
        case Toys: {
            Sprite* toy = waterToys_[selectedToy_];
            toy->stopAllActions();
            toy->setColor(Color3B{255, 255, 255});
            toy->setVisible(false);
            Sprite* shadow = shadows_[selectedToy_];
            Fly_Home(shadow, [this, shadow] {
                shadow->setVisible(true);
                Park_Carried();
                BV_Hand->HideHand();
                Tool_Indication(2);
            });
            break;
        }
        case Bubble_Bath:
            Fly_Home(bottle_, [this] {
                bottle_->setVisible(true);
                Park_Carried();
                Tool_Indication(3);
            });
            break;
        case Soap:
            Eye_Expression();
            panel_->stopAllActions();
            Stop_Loop();
            soapParticle_->stopSystem();
            Fly_Home(soapStand_, [this] {
                soapInStand_->setVisible(true);
                Park_Carried();
                Tool_Indication(4);
            });
            break;
        case Shower:
            panel_->stopAllActions();
            Stop_Loop();
            showerParticle_->stopSystem();
            Fly_Home(shower_, [this] {
                shower_->setVisible(true);
                Park_Carried();
                Tool_Indication(5);
            });
            break;
        case Shampoo:
            panel_->stopAllActions();
            Stop_Loop();
            showerParticle_->stopSystem();
            Fly_Home(shampoo_, [this] {
                shampoo_->setVisible(true);
                Park_Carried();
                Tool_Indication(6);
            });
            break;
        case Rub:
            // The hint brings the bar back in at 0 %; the head bubbles shown so far stay.
            Park_Carried();
            Tool_Indication(7);
            break;
        default: break;
    }
    Lips_Expression(Idle);
    dragging_ = false;
}

void Bath_View::Fly_Home(Node* home, std::function<void()> arrived) {
    carried_->runAction(act::seq(act::easeIn(act::moveTo(kFlyHome, home->position()), 1), act::call(std::move(arrived))));
}

// ==== hints, entries and the end of each tool ============================================================

void Bath_View::Tool_Indication(int type) {
    BV_Hand->HideHand();
    Sprite* const slideFrom[7] = {nullptr, nullptr, nullptr, bottle_, soapStand_, shower_, shampoo_};
    switch (type) {
        case 1: BV_Hand->TapEffect(at(kTapHint), kHintDelay, kHintScale, kEndless, 0); break;
        case 2:
            for (int k = 1; k <= kToyCount; ++k) {
                if (!shadows_[k]->isVisible()) continue;
                BV_Hand->TapEffect(shadows_[k]->position(), kHintDelay, kHintScale, kEndless, 0);
                break;
            }
            break;
        case 3:
        case 4:
        case 5:
        case 6:
            BV_Hand->OneWayMove(slideFrom[type]->position(), at(kToolHintTarget[type]), 0, 0, kHintScale, kEndless);
            break;
        case 7:
            Progress_In_Out(1);
            BV_Hand->TowWayMove(at(kRubHintFrom), at(kRubHintTo), 0, kRubHintDelay, kHintScale, kEndless);
            break;
        default: break;
    }
}

void Bath_View::Tool_Entry_Exit(int type) {
    if (type != 1) return;
    for (int k = 1; k <= kToyCount; ++k)
        shadows_[k]->runAction(act::seq(act::delay(kShadowPopDelay[k]), act::call([] { audio().playEffect(kSfxShadowPop); }),
                                        popIn()));
}

void Bath_View::Toy_Tool_Done() {
    Lips_Expression(Happy);
    Sparkle(Water_Toy_Centre(selectedToy_));
    for (int k = 1; k <= kToyCount; ++k)
        if (shadows_[k]->tag() != kPlaced) return;
    setStage(Bubble_Bath);
    carried_->stopAllActions();
    audio().playEffect(kSfxToolIn);
    Pop_In(bottle_);
    Tool_Indication(3);
}

void Bath_View::Bubble_Frame_Animaton() {
    auto frames = [](const char* format_, int n) {
        std::vector<std::string> names;
        for (int i = 1; i <= n; ++i) names.push_back(format(format_, i));
        return names;
    };
    backBubbles_->runAction(
        act::seq(act::spawn(act::fadeIn(kHeapFade), act::animate(frames("BV_Back_Bubble_%d.png", 4), kBackBubbleFrame_s, 1)),
                 act::delay(kHeapStay), act::fadeOut(kHeapFade)));
    frontBubbles_->runAction(act::seq(
        act::spawn(act::fadeIn(kHeapFade), act::animate(frames("BV_Front_Bubble_%d.png", 4), kFrontBubbleFrame_s, 1)),
        act::call([this] { tubBubbles_->resetSystem(); }), act::delay(kHeapStay), act::fadeOut(kHeapFade)));
}

void Bath_View::Soap_Tool_Done() {
    if (!(counter_ == kAfterSoap || percentage() >= kSoapDoneAt)) return;
    for (Sprite* b : Body_Bubble) b->setVisible(true);
    counter_ = kAfterSoap;
    Eye_Expression();
    Progress_In_Out(2);
    panel_->stopAllActions();
    Stop_Loop();
    soapParticle_->stopSystem();
    Sparkle(body_->position());
    dragging_ = false;
    Lips_Expression(Happy);
    carried_->runAction(act::seq(act::backIn(act::moveBy(kSoapLeaveTime, kLeaveRaw)), act::call([this] {
                                     Progress_In_Out(1);
                                     carried_->stopAllActions();
                                     audio().playEffect(kSfxToolIn);
                                     Pop_In(shower_);
                                     Tool_Indication(5);
                                 })));
    soapStand_->runAction(act::seq(act::easeIn(act::scaleTo(kStandShrink, 0.0f), kStandShrinkRate), act::place(kPark)));
    setStage(Shower);
}

void Bath_View::Shower_Tool_Done() {
    if (!(counter_ == kAfterFirstRinse || percentage() >= kRinseDoneAt)) return;
    for (Sprite* b : Body_Bubble) b->setVisible(false);
    for (Sprite* d : bodyDrops_) d->setVisible(true);
    counter_ = kAfterFirstRinse;
    Progress_In_Out(2);
    panel_->stopAllActions();
    Stop_Loop();
    showerParticle_->stopSystem();
    Sparkle(body_->position());
    shower_->setVisible(true);
    shower_->setScale(0);
    dragging_ = false;
    Lips_Expression(Happy);
    carried_->runAction(act::seq(act::backIn(act::moveBy(kShowerLeaveTime, kShowerLeaveRaw)), act::call([this] {
                                     carried_->stopAllActions();
                                     audio().playEffect(kSfxToolIn);
                                     Pop_In(shampoo_);
                                     Tool_Indication(6);
                                 })));
    setStage(Shampoo);
}

void Bath_View::Rub_Tool_Done() {
    if (!(counter_ == kAfterRub || percentage() >= kRubDoneAt)) return;
    counter_ = kAfterRub;
    for (Sprite* b : headBubbles_) b->setVisible(true);
    Progress_In_Out(2);
    spread_->setVisible(false);
    panel_->stopAllActions();
    Stop_Loop();
    Sparkle(at(kHeadSparkle));
    shower_->setOpacity(kLastRinseOpacity);
    dragging_ = false;
    Lips_Expression(Happy);
    carried_->runAction(act::seq(act::backIn(act::moveBy(kShowerLeaveTime, kShowerLeaveRaw)), act::call([this] {
                                     Progress_In_Out(1);
                                     carried_->stopAllActions();
                                     audio().playEffect(kSfxToolIn);
                                     Pop_In(shower_);
                                     Tool_Indication(5);
                                 })));
    setStage(Shower);
}

void Bath_View::View_Done() {
    BV_stn->Level_Complatestn();
    const Size win = director().winSize();
    BV_Hand->Particle({win.width / 2, win.height / 2}, kCheerDelay, true);
}

// ==== shared pieces ======================================================================================

void Bath_View::Carry(const std::string& picture, std::optional<Vec2> anchor) {
    carried_->setPicture(picture);
    if (anchor) carried_->setAnchorPoint(*anchor);
    carried_->setPosition(touch_);
}

void Bath_View::Park_Carried() { carried_->setPosition(kPark); }

Rect Bath_View::Probe() const {
    const Vec2 c = carried_->boundingBox().center();
    return {c.x - kProbeInset, c.y - kProbeInset, kProbeSize, kProbeSize};
}

Rect Bath_View::Spray_Strip() const {
    const Rect box = carried_->boundingBox();
    return {box.minX() + kSprayLeft, box.maxY() + kSprayBelowTop, kSprayW, kSprayH};
}

// The bottom panel's delay is the timer: while it runs, the rub sound is not started again.
void Bath_View::Rub_Sound(bool withSoapParticle) {
    if (panel_->isRunningAnyAction()) return;
    if (withSoapParticle) soapParticle_->resetSystem();
    effectId_ = audio().playEffect(kSfxRub);
    panel_->runAction(act::delay(kRubSoundEvery));
}

void Bath_View::Stop_Loop() { audio().stopEffect(effectId_); }

void Bath_View::Sparkle(Vec2 where) { BV_Hand->Particle(where, kSparkleDelay, false); }

void Bath_View::Pop_In(Node* tool) { tool->runAction(popIn()); }

void Bath_View::Add_Percent(float step) { bar_->setPercentage(bar_->percentage() + step); }

Vec2 Bath_View::Water_Toy_Centre(int k) const {
    const Sprite* toy = waterToys_[k];
    return convertToNodeSpace(toy->parent()->convertToWorldSpace(toy->position()));
}

void Bath_View::Drop_Fall(Vec2 where, double delay, Vec2 fallRaw) {
    Sprite* drop = addChild(Sprite::create(kDropPicture));
    drop->setPosition(where);
    drop->setVisible(false);
    drop->runAction(act::seq(act::delay(delay), act::show(), act::call([] { audio().playEffect(kSfxDrop); }),
                             act::moveBy(kDropFallTime, fallRaw), act::removeSelf()));
}
