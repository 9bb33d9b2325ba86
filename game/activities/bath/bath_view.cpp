// The bath as it stands before the first touch: background, tub with its waves, the baby with its
// foam and drops and their idle loops, the tools parked at scale 0, the progress bar off screen.
// Also the baby's faces, its blink and the bar sliding in and out.
#include "game/activities/bath/bath_view.h"

#include "engine/action/action.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "game/app/state.h"

using namespace engine;
using namespace bath;

namespace {

// A design-unit position under the layout scale.
Vec2 at(Vec2 p) { return {POSX * p.x, POSY * p.y}; }
Vec2 at(float x, float y) { return at(Vec2{x, y}); }
// Lowered by half of IPHONEHEIGHT, as the panel row is.
Vec2 low(Vec2 p) { return {POSX * p.x, POSY * p.y - 0.5f * IPHONEHEIGHT}; }
Vec2 centreOf(const Node* n) { return {n->contentSize().width / 2, n->contentSize().height / 2}; }

double idleTime() { return kIdleBase + kIdleSpread * engine::random().unit(); }

ActionRef wavesForever() {
    return act::forever(
        act::waves(kWaves.seconds, kWaves.gridW, kWaves.gridH, kWaves.waves, kWaves.amplitude, true, false));
}

// Each step's time is drawn on its own, in the order the steps run.
ActionRef pulseForever() {
    double grow = idleTime();
    double shrink = idleTime();
    return act::forever(act::seq(act::scaleTo(grow, kPulseScale), act::scaleTo(shrink, 1.0f)));
}

ActionRef dripForever() {
    return act::forever(act::seq(act::moveBy(idleTime(), kDripRaw), act::fadeOut(kDripFade),
                                 act::moveBy(0, -kDripRaw), act::fadeIn(0)));
}

template <class T>
T* addTo(Node* parent, std::unique_ptr<T> child, Vec2 position, int z = 0) {
    T* raw = parent->addChild(std::move(child), z);
    raw->setPosition(position);
    return raw;
}

}  // namespace

std::unique_ptr<Scene> Bath_View::createScene() { return makeScene<Bath_View>("Bath_View"); }

bool Bath_View::Build() {
    logIndex_ = 1;
    Add_Hand(5, BV_Hand);
    Add_Panel(3, BV_stn);

    background_ = addTo(this, Sprite::create("BV_Bg.png"), at(384, 512));
    Build_Tub();
    Build_Tools();
    Tool_Indication(1);
    return true;
}

void Bath_View::Build_Tub() {
    tubBack_ = addTo(this, Sprite::create("BV_Tub_Back.png"), {POSX * 384, kTubBackRawY});
    backBubbles_ = addTo(tubBack_, Sprite::create(), at(kBackBubbleFrame));
    backBubbles_->setOpacity(0);

    backGrid_ = tubBack_->addChild(GridNode::create());
    waterBack_ = addTo(backGrid_, Sprite::create("BV_Tub_Water_Back.png"), kWaterRaw);
    waterBack_->setScaleX(kWaterBackScaleX);
    backGrid_->runAction(wavesForever());

    Character_Create();
    Build_Foam();

    frontGrid_ = tubBack_->addChild(GridNode::create());
    waterFront_ = addTo(frontGrid_, Sprite::create("BV_Tub_Water_Front.png"), kWaterRaw);
    frontGrid_->runAction(wavesForever());
    for (int k = 1; k <= kToyCount; ++k) {
        auto* toy = addTo(waterFront_, Sprite::create(format("BV_Water_Toy_%d.png", k)), at(kWaterToys[k]));
        toy->setOpacity(kWaterToyOpacity);
        toy->setScale(1);
        toy->setVisible(false);
        toy->setName(format("water_toy_%d", k));
        waterToys_[k] = toy;
    }

    tap_ = addTo(tubBack_, Sprite::create(kTapOff), kTapRaw);
    tap_->setTag(Tub_Empty);
    tap_->setName("tap");
    tapWater_ = addTo(tap_, ParticleSystem::create("Bath_Tap_Water_Particle.plist"), kTapWaterRaw, -1);
    tapWater_->stopSystem();

    tubBubbles_ = addTo(tubBack_, ParticleSystem::create("Bv_Tub_Bubble_Particle.plist"), at(kTubBubbles));
    tubBubbles_->setDuration(kTubBubbleDuration);
    tubBubbles_->stopSystem();
    frontBubbles_ = addTo(tubBack_, Sprite::create(), at(kTubBubbles));
    frontBubbles_->setOpacity(0);
    tubFront_ = addTo(tubBack_, Sprite::create("BV_Tub_Front.png"), centreOf(tubBack_));
}

void Bath_View::Character_Create() {
    character_ = tubBack_->addChild(Layer::create());
    auto part = [this](const Part& p) { return addTo(character_, Sprite::create(p.picture), at(p.at)); };
    eyeBack_ = part(kEyeBack);
    eyeballs_ = part(kEyeballs);
    body_ = part(kBody);
    lips_ = part(kLips);
    eyebrows_ = part(kEyebrows);
    eyelids_ = part(kEyelids);
    Eye_Expression();
    Lips_Expression(Idle);
}

// The character layer holds bubble 1, drop 1, head bubble 1, head drop 1, bubble 2, ... so that
// each drop draws over its bubble.
void Bath_View::Build_Foam() {
    for (int i = 0; i < kBodyBubbleCount; ++i) {
        Body_Bubble[i] = character_->addChild(Sprite::create("BV_Soap_Bubble.png"));
        Body_Bubble[i]->setVisible(false);
        Body_Bubble[i]->runAction(pulseForever());
        bodyDrops_[i] = character_->addChild(Sprite::create("BV_Water_Drop.png"));
        bodyDrops_[i]->setVisible(false);
        bodyDrops_[i]->runAction(dripForever());
        if (i < kHeadBubbleCount) {
            headBubbles_[i] = character_->addChild(Sprite::create("BV_Shampoo_Bubble.png"));
            headBubbles_[i]->setVisible(false);
            headBubbles_[i]->runAction(pulseForever());
            headDrops_[i] = character_->addChild(Sprite::create("BV_Water_Drop.png"));
            headDrops_[i]->setVisible(false);
            headDrops_[i]->runAction(dripForever());
        }
    }
    for (int i = 0; i < kBodyBubbleCount; ++i) {
        Body_Bubble[i]->setName(format("body_bubble_%d", i));
        bodyDrops_[i]->setName(format("body_drop_%d", i));
    }
    for (int j = 0; j < kHeadBubbleCount; ++j) {
        headBubbles_[j]->setName(format("head_bubble_%d", j));
        headDrops_[j]->setName(format("head_drop_%d", j));
    }
    // The drip is a relative move that takes its start point when it first steps, which is after
    // these placements: every drop drips from its own bubble.
    Bubble_Position();
    for (int i = 0; i < kBodyBubbleCount; ++i) bodyDrops_[i]->setPosition(Body_Bubble[i]->position());
    for (int j = 0; j < kHeadBubbleCount; ++j) headDrops_[j]->setPosition(headBubbles_[j]->position());
}

void Bath_View::Bubble_Position() {
    for (int j = 0; j < kHeadBubbleCount; ++j) headBubbles_[j]->setPosition(at(kHeadBubbles[j]));
    for (int i = 0; i < kBodyBubbleCount; ++i) Body_Bubble[i]->setPosition(at(kBodyBubbles[i]));
}

void Bath_View::Build_Tools() {
    panel_ = addTo(this, Sprite::create("BV_Panel.png"), low({384, 512}));
    for (int k = 1; k <= kToyCount; ++k) {
        shadows_[k] = addTo(this, Sprite::create(format("BV_Toy_Shadow_%d.png", k)), low(kToyShadows[k]));
        shadows_[k]->setScale(0);
        shadows_[k]->setVisible(true);
        shadows_[k]->setTag(-1);
        shadows_[k]->setName(format("toy_shadow_%d", k));
    }

    progressBack_ = addTo(this, Sprite::create("EV_Progress_Back.png"), at(kProgressOut));
    progressBack_->setName("progress_back");
    bar_ = addTo(progressBack_, ProgressTimer::create("EV_Progress_Front.png"), centreOf(progressBack_));
    bar_->setMidpoint({1, 0});
    bar_->setBarChangeRate({0, 1});
    bar_->setPercentage(0);
    bar_->setName("progress_bar");

    auto tool = [this](const char* picture) {
        Sprite* s = addTo(this, Sprite::create(picture), low(kToolSpot));
        s->setAnchorPoint(kToolAnchor);
        s->setScale(0);
        return s;
    };
    bottle_ = tool("BV_Bubble_Bottle_Panel.png");
    bottle_->setName("bubble_bottle");
    soapStand_ = tool("BV_Soap_Stand.png");
    soapStand_->setName("soap_stand");
    shower_ = tool("BV_Shower.png");
    shower_->setName("shower");
    shower_->setOpacity(kFirstRinseOpacity);
    soapInStand_ = addTo(soapStand_, Sprite::create(kSoapUse), centreOf(soapStand_));
    soapInStand_->setVisible(true);
    shampoo_ = tool("BV_Shampoo.png");
    shampoo_->setName("shampoo");
    spread_ = addTo(this, Sprite::create("BV_Shampoo_Spread.png"), at(kShampooSpread));
    spread_->setScale(0);
    spread_->setName("shampoo_spread");

    carried_ = addTo(this, Sprite::create(), {0, 0});
    carried_->setName("carried_tool");
    soapParticle_ = addTo(carried_, ParticleSystem::create("Soap_Particle.plist"), kSoapParticleRaw, -1);
    soapParticle_->setPosition(kSoapParticleRaw + Vec2{soapParticle_->contentSize().width / 2,
                                                       soapParticle_->contentSize().height / 2});
    soapParticle_->setRotation(kSoapParticleRotation);
    soapParticle_->setScale(kSoapParticleScale);
    soapParticle_->setDuration(kSoapParticleDuration);
    soapParticle_->setPositionType(PositionType::Grouped);
    soapParticle_->stopSystem();
    showerParticle_ = addTo(carried_, ParticleSystem::create("Shower_Particle.plist"),
                            kShowerParticleRaw + Vec2{soapParticle_->contentSize().width / 2,
                                                      soapParticle_->contentSize().height / 2});
    showerParticle_->setPositionType(PositionType::Grouped);
    showerParticle_->stopSystem();
}

// ---- the baby's face ---------------------------------------------------------------------------------

// The background hosts the idle-face timer and runs nothing else, so stopping its actions cancels
// exactly that timer.
void Bath_View::Lips_Expression(int type) {
    background_->stopAllActions();
    if (lips_->isRunningAnyAction()) return;  // the one-second happy face is still on
    switch (type) {
        case Idle:
            background_->runAction(act::seq(act::delay(kIdleFaceAfter), act::call([this] {
                                                lips_->setPicture(format(kLipsIdleFormat,
                                                                         engine::random().range(kLipsIdleFirst, kLipsIdleLast)));
                                            })));
            break;
        case Happy:
            lips_->setPicture(kLipsHappy);
            lips_->runAction(act::seq(act::delay(kHappyFaceFor), act::call([this] {
                                          lips_->setPicture(kLipsAttentive);
                                          Lips_Expression(Idle);
                                      })));
            break;
        case Attentive: lips_->setPicture(kLipsAttentive); break;
        case Delighted: lips_->setPicture(kLipsHappy); break;
        default: break;
    }
}

void Bath_View::Eye_Expression() {
    eyelids_->runAction(act::forever(
        act::seq(act::hide(), act::delay(kEyesOpenFor), act::show(), act::delay(kEyesShutFor))));
}

void Bath_View::Progress_In_Out(int type) {
    if (type == 1) {
        bar_->setPercentage(0);
    bar_->setName("progress_bar");
        progressBack_->runAction(act::backOut(act::moveTo(kProgressSlide, at(kProgressIn))));
    } else if (type == 2) {
        bar_->setPercentage(100);
        progressBack_->runAction(act::backIn(act::moveTo(kProgressSlide, at(kProgressOut))));
    }
}

void Bath_View::Tap_Sound() {
    audio().playEffect(kSfxClick, false, 1.0f, 0.0f, 1.0f);
    BV_Hand->HideHand();
    Lips_Expression(Attentive);
}
