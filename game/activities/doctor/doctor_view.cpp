// The doctor's room as it stands before the first touch: the baby on its shadow with the film and
// skeleton under it and the x-ray window over it, the injuries and the creams waiting on them, the
// nose dirt, the stethoscope's screen off to the right, the tray and its tools below the screen,
// the syrup's spoon and the progress frame. Also the baby's faces, the tray coming and going, the
// hint of each step, the end of every drag and the end of the activity.
#include "game/activities/doctor/doctor_view.h"

#include "engine/action/action.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "game/app/state.h"
#include "game/common/layout.h"
#include "game/common/motion.h"

using namespace engine;
using namespace doctor;
using kit::addAt;
using kit::at;
using kit::centreOf;

std::unique_ptr<Scene> Doctore_View::createScene() { return makeScene<Doctore_View>("Doctore_View"); }

bool Doctore_View::Build() {
    toolActive_ = false;
    handRub_ = false;
    for (int n = 1; n <= kHintLayers; ++n) globals().bind(hnd_DoctoreView[n], Add_Hand(kHintZ));
    Add_Panel(kPanelZ, stn_DoctoreView);

    const Size win = director().winSize();
    background_ = addAt(this, Sprite::create("Doctore_BG.png"), at({win.width / 2, win.height / 2}));
    Create_Character();
    Build_Wounds();
    Build_Stethoscope_Screen();
    Build_Targets();
    Build_Tray();
    Build_Syrup();
    Build_Progress();

    scheduleOnce([this] { Tray_Come(); }, kTrayFirstComes, "Tray_Come");
    scheduleKeyBackON(2.0);
    return true;
}

// ---- the baby and the x-ray window ---------------------------------------------------------------------

void Doctore_View::Create_Character() {
    shadow_ = addAt(this, Sprite::create(kShadow), at(kCharacterAt));
    film_ = addAt(this, Sprite::create(kFilm), kPark);
    skeleton_ = addAt(this, Sprite::create(kSkeleton), at(kCharacterAt));

    auto character = Layer::create();
    character_ = character.get();
    auto part = [this](const char* picture) {
        return addAt(character_, Sprite::create(picture), at(kCharacterAt));
    };
    whitePart_ = part(kWhitePart);
    eyeballs_ = part(kEyeballs);
    body_ = part(kBody);
    eyelashes_ = part(kEyelashes);
    closedEyes_ = part(kClosedEyes);
    closedEyes_->setVisible(false);
    Char_EyeBlink();
    lips_ = part(kLipsNormal);

    // The window takes the layer over; it lives in the inner clipping node from here on.
    xrayOuter_ = addChild(ClippingNode::create());
    xrayInner_ = xrayOuter_->addChild(ClippingNode::create());
    xrayInner_->addChild(std::move(character));
    Mask_Xray();
}

// The character is drawn only inside its own outline (the outer stencil is the character itself)
// and nowhere under the lens (the inner stencil, inverted): there the skeleton and the film that
// lie below show through. Both stencils test alpha, so only what the pictures actually draw cuts.
void Doctore_View::Mask_Xray() {
    xrayOuter_->setStencilRef(character_);
    xrayOuter_->setAlphaThreshold(kLensAlphaThreshold);
    const Size cs = character_->contentSize();
    xrayOuter_->setContentSize({cs.width * character_->scaleX(), cs.height * character_->scaleY()});

    auto lens = Node::create();
    lens->addChild(Sprite::create(kFilm), kLensPictureZ);
    lens->setPosition(kPark);
    lens_ = lens.get();
    xrayInner_->setStencil(std::move(lens));
    xrayInner_->setInverted(true);
    xrayInner_->setAlphaThreshold(kLensAlphaThreshold);
    // A stencil is not part of the tree, so no action moves it: the lens stays on the film, which
    // follows the finger and flies back to the tray with the tool.
    scheduleUpdate([this](double) { lens_->setPosition(film_->position()); }, "Lens_Follows_Film");
}

void Doctore_View::Build_Wounds() {
    for (int n = 1; n <= kCreamCount; ++n)
        injuries_[n] = addAt(this, Sprite::create(format(kInjuryFormat, n)), at(kInjury[n]));
    for (int n = 1; n <= kCreamCount; ++n) {
        Sprite* c = addAt(this, Sprite::create(format(kCreamFormat, n)), at(kInjury[n]));
        c->setOpacity(0);
        c->setRotation(0);
        c->setVisible(false);
        creams_[n] = c;
    }
    creams_[1]->setTag(0);   // counts the creams put on
    noseDirt_ = addAt(this, Sprite::create("Doctor_Char_NoseDirt.png"), at(kNoseDirtAt));
    noseDirt_->setAnchorPoint(kNoseDirtAnchor);
    noseDirt_->runAction(kit::breathe(kDirtPulseHalf, kDirtPulseLow));
}

void Doctore_View::Build_Stethoscope_Screen() {
    screen_ = addAt(this, Sprite::create(kScreen), at(kScreenOut), 5);
    addAt(screen_, Sprite::create(kScreenFrame), centreOf(screen_));
    heart_ = addAt(screen_, Sprite::create(kHeart1), centreOf(screen_));
    StethescopAnimation();
    heartLine_ = addAt(screen_, ProgressTimer::create(kHeartLine), kHeartLineRaw);
    heartLine_->setMidpoint({1, 0});
    heartLine_->setBarChangeRate({1, 0});
    heartLine_->setPercentage(0);
}

void Doctore_View::StethescopAnimation() {
    heart_->runAction(act::forever(act::animate({kHeart1, kHeart2}, kHeartFrame, 1)));
}

void Doctore_View::Build_Targets() {
    auto target = [this](Vec2 p) { return addAt(this, Sprite::create(kTargetPicture), at(p), kTargetZ); };
    targets_[Stethoscope] = target(kTarget3);
    targets_[Machine] = target(kTarget4);
    targets_[Syringe] = target(kTarget5);
    targets_[IcePack] = target(kTarget6);
    targets_[Bottle] = target(kTarget8);
    mouth_ = target(kMouthTarget);
    // Named so that scripts and dumps can find the places the tools go to.
    for (int n : {Stethoscope, Machine, Syringe, IcePack, Bottle}) targets_[n]->setName(format("target_%d", n));
    mouth_->setName("mouth");
}

void Doctore_View::Build_Tray() {
    tray_ = addAt(this, Sprite::create(kTray), at(kTrayOut), kTrayZ);
    for (int n = 1; n <= kTrayToolCount; ++n)
        trayTools_[n] = addAt(this, Sprite::create(format(kTrayToolFormat, n)), at(kTrayToolOut), kTrayZ);
    for (int n = 1; n <= kTrayToolCount; ++n) {
        Sprite* tool = addAt(this, Sprite::create(format(kHandToolFormat, n)), at(kHandToolPark), kHandToolZ);
        tool->setOpacity(0);
        tool->setAnchorPoint(kHandToolAnchor[n]);
        handTools_[n] = tool;
    }
    handTools_[Syringe]->setRotation(kSyringeTurn);

    probe_ = addAt(this, Sprite::create(kProbePicture), at(kProbeStart), kProbeZ);
    rubbingHand_ = addAt(this, Sprite::create(kRubbingHand), at(kProbeStart), kRubbingHandZ);
    rubbingHand_->setTag(0);   // counts the creams rubbed in

    reading_ = addAt(handTools_[Machine], Label::create("", kReadingFont, kReadingSize), kReadingRaw);
    reading_->setColor(Color3B{0, 0, 0});
    syringeLiquid_ =
        addAt(handTools_[Syringe], Sprite::create(kSyringeLiquid), centreOf(handTools_[Syringe]));
    syringeLiquid_->setVisible(false);
    xraySpot_ = addAt(this, Sprite::create(kXraySpot), at(kXraySpotAt), kXraySpotZ);
    xraySpot_->setVisible(false);
    xraySpot_->setName("xray_spot");
    xraySpot_->runAction(kit::breathe(0.2, kXraySpotPulseLow));
    cap_ = addAt(handTools_[Bottle], Sprite::create(kBottleCap), centreOf(handTools_[Bottle]));
}

void Doctore_View::Build_Syrup() {
    spoon_ = addAt(this, Sprite::create(kSpoon), at(kSpoonOut), kSpoonZ);
    spoonSyrup_ = addAt(spoon_, Sprite::create(kSpoonSyrup), centreOf(spoon_));
    spoonSyrup_->setOpacity(0);
    spoonRim_ = addAt(spoon_, Sprite::create(kSpoonRim), centreOf(spoon_));
    stream_ = addAt(this, Sprite::create(kSyrupStream), at(kSyrupStreamAt), kSyrupStreamZ);
    stream_->setAnchorPoint(kSyrupStreamAnchor);
    stream_->setScale(0);
}

// The frame says by its name whether it is on screen; it leaves a second after its tool is done
// and empties once it has gone.
void Doctore_View::Build_Progress() {
    progress_.build(this, {.out = kProgressOut, .in = kProgressIn, .slide = kFrameSlide, .fillWhenOut = false,
                           .nameIsState = true, .toggles = true, .outDelay = kFrameLeavesAfter});
}

// ---- faces -------------------------------------------------------------------------------------------------

void Doctore_View::Char_Normal() { lips_->setPicture(kLipsNormal); }

void Doctore_View::Char_Happy() {
    lips_->setPicture(kLipsHappy);
    scheduleOnce([this] { Char_Normal(); }, kHappyFor, "Char_Normal");
}

void Doctore_View::Char_EyeBlink() {
    closedEyes_->stopAllActions();
    closedEyes_->setVisible(false);
    closedEyes_->runAction(
        act::forever(act::seq(act::delay(kEyesOpenFor), act::show(), act::delay(kEyesShutFor), act::hide())));
}

// ---- the tray ------------------------------------------------------------------------------------------------

void Doctore_View::Tray_Come() {
    audio().playEffect(kSfxTrayIn);
    Sprite* tool = trayTools_[Step() <= kTrayToolCount ? Step() : kTrayToolCount];
    tray_->stopAllActions();
    tool->stopAllActions();
    tray_->runAction(act::moveTo(kTraySlide, at(kTrayIn)));
    tool->runAction(kit::breathe(kTrayToolPulseHalf, kTrayToolPulseLow));
    tool->runAction(act::moveTo(kTraySlide, at(Step() == Bottle ? kLastTrayToolIn : kTrayToolIn)));
}

void Doctore_View::Tray_Out() {
    audio().playEffect(kSfxTrayOut);
    tray_->runAction(act::moveTo(kTraySlide, at(kTrayOut)));
    if (Step() >= 1 && Step() <= kTrayToolCount) trayTools_[Step()]->runAction(act::moveTo(kTraySlide, at(kTrayToolOut)));
    setStep(Step() + 1);
    scheduleOnce([this] { Tray_Come(); }, kTrayComeAgain, "Tray_Come");
}

// ---- hints ----------------------------------------------------------------------------------------------------

void Doctore_View::Indication() {
    switch (Step()) {
        case Towel: Blink_At(1, noseDirt_->position(), kHintTurn, kWideHintScale); break;
        case Cream:
            for (int n = 1; n <= kCreamCount; ++n)
                if (creams_[n]->opacity() == 0) Blink_At(n, at(kInjury[n]), 0, kHintScale);
            break;
        case Stethoscope:
        case Machine:
        case Syringe:
        case IcePack:
        case Bottle: Blink_At(1, targets_[Step()]->position(), 0, kHintScale); break;
        case Feed_Syrup: Blink_At(1, mouth_->position(), 0, kHintScale); break;
        default: break;   // the x-ray is a search; the bottle's taps have their own hints
    }
}

void Doctore_View::Blink_At(int layer, Vec2 where, int turn, float scale, float delay) {
    if (Hand_Indication* h = hnd_DoctoreView[layer]) h->Blink(where, turn, delay, scale, kEndless);
}

void Doctore_View::Hide_Hint(int layer) {
    if (Hand_Indication* h = hnd_DoctoreView[layer]) h->HideHand();
}

void Doctore_View::Sparkle(int layer, Vec2 where, float delay) {
    if (Hand_Indication* h = hnd_DoctoreView[layer]) h->Particle(where, delay, false);
}

// ---- the end of every drag and of every tool ----------------------------------------------------------------

void Doctore_View::Tool_End() {
    audio().stopEffect(loopSound_);
    for (int n = 1; n <= kHintLayers; ++n) Hide_Hint(n);
    // Input waits until the tool is back in the tray.
    Touch_Disable();
    scheduleOnce([this] { Touch_Enable(); }, kInputClosedAfterDrop, kTouchEnableKey);
    probe_->setPosition(kPark);
    if (!toolActive_) return;
    toolActive_ = false;
    const int n = Step() <= kTrayToolCount ? Step() : kTrayToolCount;
    handTools_[n]->runAction(act::seq(act::moveTo(kFlyHome, at(kHandToolHome)), act::fadeTo(0, 0),
                                      act::moveTo(0, at(kHandToolPark))));
    film_->runAction(act::seq(act::moveTo(kFlyHome, at(kHandToolHome)), act::moveTo(0, at(kHandToolPark))));
    trayTools_[n]->runAction(act::seq(act::delay(kFlyHome), act::fadeTo(0, 255)));
}

void Doctore_View::Sound_Allow() { soundGate_ = false; }

void Doctore_View::Level_Complate() {
    Activity_Done(kCheerAtRaw, kCheerDelay);   // the next button, the cheer on hint layer 1
    lips_->setPicture(kLipsHappy);
}

// ---- the progress frame -----------------------------------------------------------------------------------------

void Doctore_View::Progress_In() { progress_.slideIn(); }

void Doctore_View::Progress_Out() { progress_.slideOut(); }

void Doctore_View::Add_Percent(float step) { progress_.add(step); }
