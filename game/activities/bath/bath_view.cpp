// The bath as it stands before the first touch: background, tub with its waves, the baby with its
// foam and drops and their idle loops, the tools parked at scale 0, the progress bar off screen.
#include "game/activities/bath/bath_view.h"

#include "engine/action/action.h"
#include "engine/audio/audio.h"
#include "engine/base/random.h"

using namespace engine;
using namespace bath;
using kit::addNamed;
using kit::addPicture;

namespace {

double idleTime() { return kIdleBase + kIdleSpread * engine::random().unit(); }

// The water waves on a grid node of the tub: 5 s, 15 x 10, 5 waves of amplitude 5, horizontal.
GridNode* waves(Node* tub) {
    GridNode* grid = tub->addChild(GridNode::create());
    grid->runAction(act::forever(
        act::waves(kWaves.seconds, kWaves.gridW, kWaves.gridH, kWaves.waves, kWaves.amplitude, true, false)));
    return grid;
}

// Each step's time is drawn on its own, in the order the steps run.
ActionRef pulseForever() {
    const double grow = idleTime();
    return act::forever(kit::pulse(kPulseScale, grow, idleTime()));
}

ActionRef dripForever() {
    return act::forever(act::seq(act::moveBy(idleTime(), kDripRaw), act::fadeOut(kDripFade),
                                 act::moveBy(0, -kDripRaw), act::fadeIn(0)));
}

}  // namespace

std::unique_ptr<Scene> Bath_View::createScene() { return makeScene<Bath_View>("Bath_View"); }

bool Bath_View::Build() {
    Add_Hand(5, BV_Hand);
    Add_Panel(3, BV_stn);
    background_ = addPicture(this, kBackground);
    Build_Tub();
    Build_Tools();
    stage_.keepInTagOf(tap_);
    return true;
}

void Bath_View::Build_Tub() {
    tubBack_ = addNamed(this, Sprite::create("BV_Tub_Back.png"), "tub_back", {POSX * 384, kTubBackRawY});
    backBubbles_ = addPicture(tubBack_, kBackBubbles);
    waterBack_ = addPicture(waves(tubBack_), kWaterBack);
    Character_Create();
    Build_Foam();
    waterFront_ = addPicture(waves(tubBack_), kWaterFront);
    for (int k = 1; k <= kToyCount; ++k) waterToys_[k] = addPicture(waterFront_, kWaterToy.movedTo(kWaterToys[k]), k);
    tap_ = addPicture(tubBack_, kTap);
    tapWater_ = kit::addEffect(tap_, kTapWater);
    tubBubbles_ = kit::addEffect(tubBack_, kTubBubbles);
    frontBubbles_ = addPicture(tubBack_, kFrontBubbles);
    addNamed(tubBack_, Sprite::create("BV_Tub_Front.png"), "tub_front", kit::centreOf(tubBack_));
}

void Bath_View::Character_Create() {
    character_ = addNamed(tubBack_, Layer::create(), "character", {0, 0});
    face_.build(character_, {.parts = kBaby, .lips = Lips, .eyelids = Eyelids});
}

// The character layer holds bubble 1, drop 1, head bubble 1, head drop 1, bubble 2, ... so that
// each drop draws over its bubble.
void Bath_View::Build_Foam() {
    for (int i = 0; i < kBodyBubbleCount; ++i) {
        Body_Bubble.make(character_, "BV_Soap_Bubble.png", "body_bubble", pulseForever());
        bodyDrops_.make(character_, "BV_Water_Drop.png", "body_drop", dripForever());
        if (i >= kHeadBubbleCount) continue;
        headBubbles_.make(character_, "BV_Shampoo_Bubble.png", "head_bubble", pulseForever());
        headDrops_.make(character_, "BV_Water_Drop.png", "head_drop", dripForever());
    }
    // The drip is a relative move that takes its start point when it first steps, which is after
    // these placements: every drop drips from its own bubble.
    Bubble_Position();
    bodyDrops_.placeAt(kBodyBubbles);
    headDrops_.placeAt(kHeadBubbles);
}

void Bath_View::Bubble_Position() {
    headBubbles_.placeAt(kHeadBubbles);
    Body_Bubble.placeAt(kBodyBubbles);
}

void Bath_View::Build_Tools() {
    panel_ = addPicture(this, kPanel);
    for (int k = 1; k <= kToyCount; ++k) shadows_[k] = addPicture(this, kToyShadow.movedTo(kToyShadowsAt[k]), k);
    bar_.build(this);
    bottle_ = addPicture(this, kTool.showing("BV_Bubble_Bottle_Panel.png", "bubble_bottle"));
    soapStand_ = addPicture(this, kTool.showing("BV_Soap_Stand.png", "soap_stand"));
    shower_ = addPicture(this, kTool.showing("BV_Shower.png", "shower"));
    soapInStand_ = addNamed(soapStand_, Sprite::create(kSoapUse), "soap_in_stand", kit::centreOf(soapStand_));
    shampoo_ = addPicture(this, kTool.showing("BV_Shampoo.png", "shampoo"));
    spread_ = addPicture(this, kSpread);
    carried_.build(this);
    soapParticle_ = kit::addEffect(carried_.sprite(), kSoapSpray);
    showerParticle_ = kit::addEffect(carried_.sprite(), kShowerSpray.movedTo(kShowerSpray.at + kit::centreOf(soapParticle_)));
    // The soap, the shower and the shampoo stop the kept sound when let go (the shampoo the
    // shower's, long stopped); the spray rides on the shower from the pick.
    tools_[Bubble_Bath] = {.home = bottle_, .use = kBottleUse, .anchor = kToolAnchor};
    tools_[Soap] = {.home = soapStand_, .hidden = soapInStand_, .use = kSoapUse, .anchor = kToolAnchor,
                    .particle = soapParticle_, .stopSoundOnLetGo = true};
    tools_[Shower] = {.home = shower_, .use = kShowerUse, .anchor = kShowerAnchor, .loop = kSfxShower,
                      .particle = showerParticle_, .particleOnPick = true, .stopSoundOnLetGo = true};
    tools_[Shampoo] = {.home = shampoo_, .use = kShampooUse1, .anchor = kToolAnchor, .particle = showerParticle_,
                       .stopSoundOnLetGo = true};
}

void Bath_View::Progress_In_Out(int type) {
    if (type == 1) bar_.slideIn();
    else if (type == 2) bar_.slideOut();
}

void Bath_View::Tap_Sound() {
    audio().playEffect(kit::sfx::kClick, false, 1.0f, 0.0f, 1.0f);
    BV_Hand->HideHand();
    Lips_Expression(Attentive);
}
