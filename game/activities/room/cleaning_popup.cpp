// The window popup: set-up of the window, its dirt texture and the two tools; the spray pass and
// the sponge pass, each erasing its strokes from the dirt texture and counting check points.
#include "game/activities/room/cleaning_popup.h"

#include <cmath>

#include "engine/action/action.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "game/app/state.h"
#include "game/common/hit_test.h"
#include "game/common/layout.h"
#include "game/common/motion.h"

using namespace engine;
using namespace window;
using kit::addAt;
using kit::at;
using kit::sfx::kClick;
using kit::sfx::kToolExit;

namespace {

constexpr const char* kTouchUpLog = "Dummy_Intersect[%d]->setPosition(Vec2(POSX*%0.2f,POSY*%0.2f));";

}  // namespace

std::unique_ptr<Scene> Cleaning_Popup::createScene() { return makeScene<Cleaning_Popup>("Cleaning_Popup"); }

bool Cleaning_Popup::Build() {
    logCounter_ = 1;
    Add_Hand(5, CP_Hand);
    Add_Panel(3, CP_stn);
    Build_Window();
    Build_Tools();

    // The spray slides in to its home; the hint and the bar come with it.
    spray_->runAction(act::seq(act::delay(kToolEnterAfter), act::call([this] {
                                   audio().playEffect(kToolExit);
                                   Tool_Hint(kHintFirst);
                                   Progress_In_Out(1);
                               }),
                               act::backOut(act::moveBy(kToolSlideIn, kToolInRaw))));
    return true;
}

void Cleaning_Popup::Build_Window() {
    const Vec2 centre = at(roompop::kScreenCentre);
    background_ = addAt(this, Sprite::create("CP_Bg.png"), centre);
    windowShadow_ = addAt(this, Sprite::create("CP_Window_Shadow.png"), centre);
    cleanWindow_ = addAt(this, Sprite::create("CP_Window.png"), centre);
    windowLayer_ = addAt(this, Sprite::create("CP_Window.png"), centre);
    dustLayer_ = addAt(this, Sprite::create("CP_Dust.png"), centre + Vec2{0, kDustRaiseRaw});
    waterLayer_ = addAt(this, Sprite::create("CP_Water.png"), centre + Vec2{0, kWaterRaiseRaw});

    // The texture covers the window size and sits at its centre, so its pixels are this layer's
    // units: a node drawn into it lands where it stands in the layer.
    const Size win = director().winSize();
    dirt_ = addAt(this, RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height)), centre);
    Draw_Dirt(false);
}

void Cleaning_Popup::Build_Tools() {
    // The bar keeps its value as it slides out: each pass's end has just filled it.
    bar_.build(this, {.out = roompop::kProgressOut, .in = roompop::kProgressIn, .slide = roompop::kProgressSlide,
                      .fillWhenOut = false});

    toolHome_ = kToolHomeRaw;
    spray_ = addAt(this, Sprite::create(kSprayIdle), toolHome_ - kToolInRaw);
    sprayParticle_ = addAt(spray_, ParticleSystem::create("Spray_Particle.plist"), kSprayParticleRaw, -1);
    sprayParticle_->setPositionType(PositionType::Grouped);
    sprayParticle_->stopSystem();
    soap_ = addAt(this, Sprite::create("CP_Soap.png"), toolHome_ - kToolInRaw);
    soapParticle_ = addAt(soap_, ParticleSystem::create("Soap_Particle.plist"), kSoapParticleRaw);
    soapParticle_->setPositionType(PositionType::Grouped);
    soapParticle_->stopSystem();
    soapParticle_->setScale(kSoapParticleScale);
    soapParticle_->setRotation(kSoapParticleRotation);

    for (int i = 0; i < kCheckPointCount; ++i) {
        checkPoints_[i] = addAt(this, Sprite::create(roompop::kProbePicture), at(kCheckPoints[i]), -1);
        checkPoints_[i]->setOpacity(kUntouched);
        checkPoints_[i]->setName(format("check_point_%d", i + 1));   // for scripts: where to wipe
    }
    probe_ = addAt(this, Sprite::create(roompop::kProbePicture), kit::kPark, -1);
    probe_->setScale(kSprayProbeScaleX, kSprayProbeScaleY);

    brush_ = Sprite::create(kBrushPicture);
    brush_->blendSrc = 0;        // ZERO
    brush_->blendDst = 0x303;    // ONE_MINUS_SRC_ALPHA: clears the texture where the brush is opaque
}

// The dirty window as the child first sees it (window and dust), or wet (window, dust and water).
void Cleaning_Popup::Draw_Dirt(bool withWater) {
    dirt_->begin();
    dirt_->clear(0, 0, 0, 0);
    dirt_->drawNode(windowLayer_);
    dirt_->drawNode(dustLayer_);
    if (withWater) dirt_->drawNode(waterLayer_);
    dirt_->end();
}

void Cleaning_Popup::Progress_In_Out(int type) {
    if (type == 1) bar_.slideIn();
    if (type == 2) bar_.slideOut();
}

void Cleaning_Popup::Tool_Hint(double delay) {
    hand()->OneWayMove(toolHome_ + kHintFromOffsetRaw, at(kHintTo), 0, static_cast<float>(delay), kHintScale, -1);
}

// ==== touch down ======================================================================================

bool Cleaning_Popup::Tools_Busy() const { return spray_->isRunningAnyAction() || soap_->isRunningAnyAction(); }

void Cleaning_Popup::Touch_Down(Vec2 p, Touch&) {
    touch_ = p;
    if (Tools_Busy()) return;   // sliding in, flying home or away, or the spray puffing in a hand
    if (dragging_) return;
    // Only the tool in the room can be hit: the other waits off screen.
    if (Object_Touch(this, spray_, p)) {
        Pick_Spray();
    } else if (Object_Touch(this, soap_, p)) {
        Pick_Soap();
    }
}

// Either tool: the hint away, the click, and the tool in the finger.
void Cleaning_Popup::Pick(int tool) {
    hand()->HideHand();
    audio().playEffect(kClick);
    dragging_ = true;
    tool_ = tool;
}

void Cleaning_Popup::Pick_Spray() {
    Pick(Spray);
    Spray_Anim();
}

void Cleaning_Popup::Pick_Soap() {
    Pick(Soap);
    probe_->setScale(kSoapProbeScaleX, kSoapProbeScaleY);
    soapParticle_->resetSystem();
    Stop_Rub_Sound();
    rubSoundId_ = audio().playEffect(kSfxRub, true);
}

void Cleaning_Popup::Spray_Anim() {
    spray_->runAction(act::forever(act::seq(act::call([this] {
                                                spray_->setPicture(kSprayPuff);
                                                audio().playEffect(kSfxSpray);
                                                sprayParticle_->resetSystem();
                                            }),
                                            act::delay(kPuffFor), act::call([this] { spray_->setPicture(kSprayIdle); }),
                                            act::delay(kPuffPause))));
}

// ==== touch move ======================================================================================

void Cleaning_Popup::Touch_Move(Vec2 p, Touch& t) {
    touch_ = p;
    // The touch reports where it is and where it was in world coordinates; the texture, the probe
    // and the check points live in this layer, which the banner may have squeezed. Both ends are
    // taken into the layer's space, so that the erasing lands under the tool.
    strokeEnd_ = convertToNodeSpace(t.location);
    strokeStart_ = convertToNodeSpace(t.previous);
    if (!dragging_) return;
    (tool_ == Spray ? spray_ : soap_)->setPosition(p);
    RenderTexture_Move();
    Mark_Check_Point();
}

void Cleaning_Popup::Wipe_Stroke(Vec2 from, Vec2 to) {
    strokeStart_ = from;
    strokeEnd_ = to;
    RenderTexture_Move();
}

void Cleaning_Popup::Set_Probe_Scale() {
    if (tool_ == Spray) {
        probe_->setScale(kSprayProbeScaleX, kSprayProbeScaleY);
    } else {
        probe_->setScale(kSoapProbeScaleX, kSoapProbeScaleY);
    }
}

void Cleaning_Popup::RenderTexture_Move() {
    dirt_->begin();
    const Vec2 along = strokeStart_ - strokeEnd_;
    const float d = std::sqrt(along.x * along.x + along.y * along.y);
    if (d > 1) {
        const int stamps = static_cast<int>(std::floor(d));
        Set_Probe_Scale();
        // The spray's mist lands up and to the right of the nozzle, the sponge wipes under the finger.
        const Vec2 offset = tool_ == Spray ? kMistOffsetRaw : Vec2{};
        for (int i = 1; i <= stamps; ++i) {
            const float t = static_cast<float>(i - 1) / d;
            const Vec2 p = strokeEnd_ + along * t + offset;
            brush_->setPosition(p);
            probe_->setPosition(p);
            dirt_->drawNode(brush_.get());
        }
        stamps_ += stamps;
    }
    dirt_->end();
}

void Cleaning_Popup::Mark_Check_Point() {
    const int want = tool_ == Spray ? kUntouched : kSprayed;
    const Rect probe = probe_->boundingBox();
    for (Sprite* point : checkPoints_) {
        if (point->opacity() != want || !point->boundingBox().intersectsRect(probe)) continue;
        point->setOpacity(tool_ == Spray ? kSprayed : kWiped);
        ++pointCount_;
        bar_.add(kPercentPerPoint);
        if (tool_ == Spray && pointCount_ == kSprayPassEnd) Spray_Done();
        if (tool_ == Soap && pointCount_ == kSoapPassEnd) View_Done();
        return;   // one check point per move event
    }
}

// ==== touch up ========================================================================================

void Cleaning_Popup::Touch_Up(Vec2 p, Touch&) {
    touch_ = p;
    if (dragging_) Let_Go();
    log(kTouchUpLog, logCounter_, p.x, p.y);
    ++logCounter_;
}

void Cleaning_Popup::Let_Go() {
    Sprite* held = tool_ == Spray ? spray_ : soap_;
    if (tool_ == Soap) {
        soapParticle_->stopSystem();
        Stop_Rub_Sound();
    }
    held->stopAllActions();
    if (tool_ == Spray) spray_->setPicture(kSprayIdle);
    held->runAction(act::spawn(act::backIn(act::moveTo(kToolFlyHome, toolHome_)),
                               act::call([] { audio().playEffect(kToolExit); })));
    Tool_Hint(kHintAgain);
    dragging_ = false;
}

void Cleaning_Popup::Stop_Rub_Sound() {
    if (rubSoundId_ != 0) audio().stopEffect(rubSoundId_);
    rubSoundId_ = 0;
}

// ==== the ends of the passes ==========================================================================

void Cleaning_Popup::Spray_Done() {
    bar_.set(100);
    Progress_In_Out(2);
    dragging_ = false;
    spray_->stopAllActions();

    // The wet window goes into the texture, the layers under it go: where the sponge wipes, only
    // the clean window remains.
    for (Sprite* point : checkPoints_) point->setOpacity(kSprayed);
    Draw_Dirt(true);
    windowLayer_->setVisible(false);
    dustLayer_->setVisible(false);
    waterLayer_->setVisible(false);

    hand()->Particle(windowLayer_->position(), static_cast<float>(kSparkleDelay), false);
    spray_->runAction(act::spawn(act::backOut(act::moveBy(kToolLeave, kToolOutRaw)),
                                 act::call([] { audio().playEffect(kToolExit); })));
    soap_->runAction(act::seq(act::delay(kSoapAfterSpray),
                              act::spawn(act::backIn(act::moveTo(kToolFlyHome, toolHome_)), act::call([this] {
                                             Progress_In_Out(1);
                                             Tool_Hint(kHintFirst);
                                             audio().playEffect(kToolExit);
                                         }))));
}

void Cleaning_Popup::View_Done() {
    if (done_) return;   // the window is cleaned once: one cheer, one pop
    done_ = true;
    bar_.set(100);
    Progress_In_Out(2);
    dragging_ = false;
    dirt_->begin();
    dirt_->clear(0, 0, 0, 0);
    dirt_->end();

    hand()->Particle(windowLayer_->position(), static_cast<float>(kSparkleDelay), false);
    soapParticle_->stopSystem();
    soap_->stopAllActions();
    Stop_Rub_Sound();
    soap_->runAction(act::spawn(act::backOut(act::moveBy(kToolLeave, kToolOutRaw)),
                                act::call([] { audio().playEffect(kToolExit); })));

    View_Done_Check = true;
    Disable_touch();
    runAction(act::seq(act::delay(kCheerAfter),
                       act::call([this] { hand()->Particle(at(roompop::kScreenCentre), 0, true); }),
                       act::delay(kPopAfterCheer), act::call([] { Popup_Done(); })));
}
