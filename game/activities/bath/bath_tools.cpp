// The bath's tools: one method per touch phase, the four foam tools played from their rows
// (bath::kFoamTools), the hints, and the end of each tool. The child never drags a tool itself: the
// carried sprite takes the tool's "use" picture and follows the finger (kit::CarriedTool); the
// hand-over to the next tool is the kit's.
#include "engine/action/action.h"
#include "engine/audio/audio.h"
#include "game/activities/bath/bath_view.h"
#include "game/app/vantyx.h"

using namespace engine;
using namespace bath;
using kit::at;

// A bottle over its spot: it tilts, `whileTilted` runs, it tilts back and leaves the screen, then `gone`.
static ActionRef tiltAndLeave(ActionRef whileTilted, std::function<void()> gone) {
    auto tilt = [](float by) { return act::easeIn(act::rotateBy(kTiltTime, by), 1); };
    return act::seq(tilt(-kTilt), whileTilted, tilt(kTilt), kit::leaveBy(kLeaveRaw, kLeaveTime), act::call(std::move(gone)));
}

// ==== touch down ======================================================================================

void Bath_View::Touch_Down(Vec2 p, Touch&) {
    touch_ = p;
    // filling, flying home, pouring, spraying or popping in
    if (kit::anyRunning({waterBack_, carried_.sprite(), bottle_, soapInStand_})) return;
    const int s = stage();
    if ((s == Tub_Empty || s == Water_Running) && Object_Touch(this, tap_, p)) Turn_Tap(s == Tub_Empty);
    for (int k = 1; s == Toys && k <= kToyCount; ++k)
        if (shadows_[k]->isVisible() && Can_Pick(shadows_[k])) Pick(Toys, k);
    if (s >= Bubble_Bath && s <= Shampoo && Can_Pick(tools_[s].home)) Pick(s);
    if (s == Rub && !carried_.dragging()) {  // a touch anywhere takes the rub hand
        Banner(2);
        BV_Hand->HideHand();
        carried_.pick(kRubHand, touch_);  // the shampoo's anchor kept
    }
}

// The top banner goes when the shampoo is first taken (1) and comes back with the rub (2).
void Bath_View::Banner(int to) {
    if (bannerState_ != to - 1) return;
    bannerState_ = to;
    if (to == 1) Vantyx::hideBannerAds();
    else Vantyx::showBannerAdsTop();
}

// Open: the water runs (5.5 s) and the hand taps the tap again; closed: the toys' shadows pop in.
void Bath_View::Turn_Tap(bool open) {
    if (!open) carried_.stopLoop();
    Tap_Sound();
    stage_.set(open ? Water_Running : Toys);
    tap_->setPicture(open ? kTapOn : kTapOff);
    if (!open) {
        tapWater_->stopSystem();
        Tool_Entry_Exit(1);
        return Tool_Indication(2);
    }
    tapWater_->resetSystem();
    carried_.startLoop(kSfxTubFill);
    auto rise = [] { return act::seq(act::delay(kWaterRiseDelay), act::moveBy(kWaterRiseTime, kWaterRiseRaw)); };
    waterBack_->runAction(act::seq(rise(), act::call(Hint(1))));
    waterFront_->runAction(rise());
}

bool Bath_View::Can_Pick(const Node* tool) const {
    return !carried_.dragging() && tool->scaleX() != 0 && tool->boundingBox().containsPoint(touch_);
}

void Bath_View::Pick(int s, int toy) {
    if (s == Shampoo) Banner(1);
    if (s == Toys) {
        selectedToy_ = toy;
        tools_[Toys] = {.home = shadows_[toy], .use = kToyPictures[toy]};
    }
    Tap_Sound();
    carried_.pick(tools_[s], touch_);
    if (s == Toys) {  // the toy's place in the water blinks while it is carried
        waterToys_[toy]->setVisible(true);
        kit::blinkPlace(waterToys_[toy], kToyPlaceBlink);
    }
    if (s == Soap) face_.shutEyes();  // against the soap
    // A shampoo let go leaves its ring pulsing; a second endless pulse on top would pile up.
    if (s == Shampoo && !BV_Hand->ring1()->isRunningAnyAction()) BV_Hand->Round1Indi1(spread_->position(), 0, kEndless);
}

// ==== touch move ======================================================================================

void Bath_View::Touch_Move(Vec2 p, Touch&) {
    touch_ = p;
    if (!carried_.dragging()) return;
    const int s = stage();
    if (s == Shower && p.y >= kShowerSideOnlyRawY) carried_.followX(p.x);
    else carried_.follow(p);
    if (s == Toys) Drop_Toy();
    else if (s == Bubble_Bath && carried_.box().intersectsRect(kPourRectRaw)) Pour_Bubble_Bath();
    else if (s == Shampoo && carried_.box().intersectsRect(BV_Hand->ring1()->boundingBox())) Apply_Shampoo();
    for (const FoamTool& tool : kFoamTools)  // the shower's opacity tells its two rinses apart
        if (tool.stage == s && (tool.rinse == 0 || tool.rinse == shower_->opacity())) return Work(tool);
}

// One spot a move: foam put on under the probe (with the rub sound, and the particle of the tool
// that has one, the soap), or foam washed off by the spray (its drop starts dripping). The counter
// and the bar move before the tool's end test.
void Bath_View::Work(const FoamTool& tool) {
    const int i = Bubbles(tool.foam).rub(tool.spray ? Spray_Strip() : Probe(), !tool.spray);
    if (i < 0) return;
    ParticleSystem* particle = tools_[tool.stage].particle;
    if (tool.spray) Drops(tool.foam)[i]->setVisible(true);
    // The bottom panel's delay is the timer: while it runs, the rub sound is not started again.
    else if (carried_.rubSound(kSfxRub, panel_, kRubSoundEvery) && particle)
        particle->resetSystem();
    ++counter_;
    bar_.add(kFoamStep[tool.foam]);
    if (tool.stage == Soap) Soap_Tool_Done();
    else if (tool.stage == Rub) Rub_Tool_Done();
    else if (tool.next != Finished) Shower_Tool_Done();
    else if (tool.done.reached(counter_, bar_.percent())) Foam_Done(tool);
}

// The foam tool's row for a stage (and, for the shower, the rinse its opacity tells).
static const FoamTool& foamRow(int stage, int rinse = 0) {
    for (const FoamTool& tool : kFoamTools)
        if (tool.stage == stage && tool.rinse == rinse) return tool;
    return kFoamTools[0];  // every foam stage has its row
}

void Bath_View::Soap_Tool_Done() {
    if (foamRow(Soap).done.reached(counter_, bar_.percent())) Foam_Done(foamRow(Soap));
}

void Bath_View::Shower_Tool_Done() {
    const FoamTool& rinse = foamRow(Shower, kFirstRinseOpacity);
    if (rinse.done.reached(counter_, bar_.percent())) Foam_Done(rinse);
}

void Bath_View::Rub_Tool_Done() {
    if (foamRow(Rub).done.reached(counter_, bar_.percent())) Foam_Done(foamRow(Rub));
}

void Bath_View::Drop_Toy() {
    const int k = selectedToy_;
    const Rect target = kit::boxAround(kit::inSpaceOf(this, waterToys_[k]), waterToys_[k]->contentSize());
    if (!target.intersectsRect(carried_.probe(kToyPointCorner, kToyPointSize)) || shadows_[k]->tag() == kPlaced) return;
    carried_.setDragging(false);
    shadows_[k]->setTag(kPlaced);
    carried_.sprite()->runAction(act::seq(act::place(kit::kPark), act::delay(kNextToyHintAfter), act::call(Hint(2))));
    audio().playEffect(kit::sfx::kClick);
    Settle_Toy(k, true);
    scheduleOnce([this] { Toy_Tool_Done(); }, kToyDoneAfter, "Toy_Tool_Done");
}

// The bottle over the little spot above the tub: it tilts, ten drops fall, it leaves; the foam
// heaps rise in the tub and the soap comes.
void Bath_View::Pour_Bubble_Bath() {
    stage_.set(Soap);
    Lips_Expression(Happy);
    carried_.setDragging(false);
    audio().playEffect(kSfxBubbling);
    Sprite* bottle = carried_.sprite();
    bottle->setScale(kPourScale);
    bottle->setPosition(at(kPourAt));
    bottle->runAction(tiltAndLeave(act::delay(kPourTime), [this, bottle] {
        Sparkle(face_.part(Body)->position());
        bottle->setScale(1);
        kit::bringNext(Parts(), {.next = soapStand_, .hint = Hint(4)});
    }));
    for (int i = 1; i <= kPourDrops; ++i)
        kit::fallingDrop(this, kDropPicture, at(kPourDropAt), 0.3 * i + 0.2, kPourDropFallRaw, kDropFallTime, kSfxDrop);
    scheduleOnce([this] { Bubble_Frame_Animaton(); }, kFoamHeapsAfter, "Bubble_Frame_Animaton");
}

// The shampoo on the ring: it goes to the head, tilts and sprays one drop, and leaves; the spread
// grows on the hair and the rub's hint comes.
void Bath_View::Apply_Shampoo() {
    Sprite* bottle = carried_.sprite();
    BV_Hand->HideRound1();
    stage_.set(Rub);
    Lips_Expression(Happy);
    carried_.setDragging(false);
    const auto spray = act::call([bottle] {
        bottle->setPicture(kShampooUse2);
        audio().playEffect(kSfxSpray);
    });
    bottle->runAction(act::seq(act::easeIn(act::moveTo(kToHeadTime, at(kSprayAt)), kToHeadRate),
                               tiltAndLeave(act::seq(spray, act::delay(kSprayHold)), [this] {
                                   Tool_Indication(7);
                                   Sparkle(at(kHeadSparkle));
                               })));
    kit::fallingDrop(this, kDropPicture, at(kShampooDropAt), kShampooDropDelay, kShampooDropFallRaw, kDropFallTime, kSfxDrop);
    spread_->runAction(act::seq(act::delay(kSpreadDelay), act::scaleTo(kSpreadGrow, 1.0f)));
}

// ==== touch up ========================================================================================

void Bath_View::Touch_Up(Vec2 p, Touch&) {
    touch_ = p;
    if (carried_.dragging()) Let_Go();
    touchLog_.print(kTouchUpLog, p);  // carried or not
}

// A tool let go before its work is done flies back to its place, shows there again and its hint
// (the stage's number) starts over; the rub hand just goes: its hint brings the bar back in at 0 %,
// and the foam stays.
void Bath_View::Let_Go() {
    carried_.sprite()->stopAllActions();
    const int s = stage();
    if (s == Toys) Settle_Toy(selectedToy_, false);
    if (s == Soap) Eye_Expression();
    if (s >= Soap && s <= Shampoo) panel_->stopAllActions();  // the rub sound's timer
    if (s >= Toys && s <= Shampoo) carried_.letGo(tools_[s], Hint(s));
    if (s == Rub) {
        carried_.park();
        Tool_Indication(7);
    }
    Lips_Expression(Idle);
    carried_.setDragging(false);
}

// ==== hints, entries and the end of each tool ============================================================

void Bath_View::Tool_Indication(int type) {
    BV_Hand->HideHand();
    if (type == 1) BV_Hand->TapEffect(at(kTapHint), kHintDelay, kHintScale, kEndless, 0);
    for (int k = 1; type == 2 && k <= kToyCount; ++k)
        if (shadows_[k]->isVisible())
            return BV_Hand->TapEffect(shadows_[k]->position(), kHintDelay, kHintScale, kEndless, 0);
    if (type >= Bubble_Bath && type <= Shampoo)
        BV_Hand->OneWayMove(tools_[type].home->position(), at(kToolHintTarget[type]), 0, 0, kHintScale, kEndless);
    if (type != 7) return;
    Progress_In_Out(1);
    BV_Hand->TowWayMove(at(kRubHintFrom), at(kRubHintTo), 0, kRubHintDelay, kHintScale, kEndless);
}

void Bath_View::Tool_Entry_Exit(int type) {
    for (int k = 1; type == 1 && k <= kToyCount; ++k)
        shadows_[k]->runAction(act::seq(act::delay(kShadowPopDelay[k]), act::call([] { audio().playEffect(kSfxShadowPop); }),
                                        kit::popIn()));
}

void Bath_View::Toy_Tool_Done() {
    Lips_Expression(Happy);
    Sparkle(kit::inSpaceOf(this, waterToys_[selectedToy_]));
    for (int k = 1; k <= kToyCount; ++k)
        if (shadows_[k]->tag() != kPlaced) return;
    stage_.set(Bubble_Bath);
    kit::bringNext(Parts(), {.barIn = false, .next = bottle_, .hint = Hint(3)});
}

// Each heap fades in while its four frames play once, stays, and fades out; the front one also
// lets the tub bubbles rise.
void Bath_View::Bubble_Frame_Animaton() {
    auto heap = [](const char* pictures, double perFrame) {
        return act::spawn(act::fadeIn(kHeapFade), act::animate(kit::frames(pictures, 4), perFrame, 1));
    };
    backBubbles_->runAction(act::seq(heap("BV_Back_Bubble_%d.png", kBackBubbleFrame_s), act::delay(kHeapStay),
                                     act::fadeOut(kHeapFade)));
    frontBubbles_->runAction(act::seq(heap("BV_Front_Bubble_%d.png", kFrontBubbleFrame_s),
                                      act::call([this] { tubBubbles_->resetSystem(); }), act::delay(kHeapStay),
                                      act::fadeOut(kHeapFade)));
}

// A foam tool ends alike for each row: all its foam on (or washed off, every drop dripping), the
// counter at its mark, the rub sound's timer stopped, the sparkle where it worked, and the kit's
// hand-over to the next stage's tool (its home) and hint. The soap's stand, left on the panel,
// shrinks away; the first rinse's shower waits at its home for the last; the rub's foam covers the
// spread and the shower is marked for the last rinse, which ends the bath.
void Bath_View::Foam_Done(const FoamTool& tool) {
    const kit::Tool& carried = tools_[tool.stage];
    const bool last = tool.next == Finished;
    if (tool.spray) Bubbles(tool.foam).hideAll();
    (tool.spray ? Drops(tool.foam) : Bubbles(tool.foam)).showAll();
    if (tool.stage == Soap) Eye_Expression();  // open again
    if (tool.spray && !last) {
        shower_->setVisible(true);
        shower_->setScale(0);
    }
    if (tool.stage == Rub) {
        spread_->setVisible(false);
        shower_->setOpacity(kLastRinseOpacity);
    }
    counter_ = tool.done.count;
    panel_->stopAllActions();
    const Vec2 sparkleAt = tool.foam == Body_Foam ? face_.part(Body)->position() : at(kHeadSparkle);
    kit::endTool(Parts(), {.sparkleAt = sparkleAt, .happy = !last, .particle = carried.particle});
    if (carried.hidden)
        carried.home->runAction(act::seq(act::easeIn(act::scaleTo(kStandShrink, 0.0f), kStandShrinkRate),
                                         act::place(kit::kPark)));
    stage_.set(tool.next);
    if (!last)
        return carried_.leave(tool.leave.byRaw, tool.leave.seconds, [this, &tool] {
            kit::bringNext(Parts(),
                           {.barIn = tool.barIn, .next = tools_[tool.next].home, .hint = Hint(tool.next)});
        });
    carried_.leave(tool.leave.byRaw, tool.leave.seconds);  // for good: the baby beams, the bath is done
    Lips_Expression(Delighted);
    scheduleOnce([this] { View_Done(); }, kViewDoneAfter, "View_Done");
}

void Bath_View::View_Done() { Activity_Done(); }

// The toy's picture in the water stops blinking: shown for good, or hidden again.
void Bath_View::Settle_Toy(int k, bool placed) {
    kit::settlePlace(waterToys_[k]);
    if (placed) waterToys_[k]->setOpacity(255);
    waterToys_[k]->setVisible(placed);
}

Rect Bath_View::Spray_Strip() const {
    const Rect box = carried_.box();
    return {box.minX() + kSprayLeft, box.maxY() + kSprayBelowTop, kSprayW, kSprayH};
}
