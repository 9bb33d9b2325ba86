// The wire popup: three cut cables; a drag from one loose end to the other end of the same cable
// joins it, with sparks under the finger and the wire crackling while the drag lasts.
#include "game/activities/room/wire_popup.h"

#include <string>

#include "engine/action/action.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "game/app/state.h"
#include "game/common/layout.h"
#include "game/common/motion.h"

using namespace engine;
using namespace wire;
using kit::addAt;
using kit::at;
using kit::sfx::kClick;

namespace {

constexpr const char* kTouchUpLog = "Wire_Position[%d]=Vec2(POSX*%0.2f, POSY*%0.2f);";

}  // namespace

std::unique_ptr<Scene> Wire_Popup::createScene() { return makeScene<Wire_Popup>("Wire_Popup"); }

bool Wire_Popup::Build() {
    logCounter_ = 1;
    Add_Hand(5, WP_Hand);
    Add_Panel(5, WP_stn);

    const Vec2 centre = at(roompop::kScreenCentre);
    background_ = addAt(this, Sprite::create("WP_Bg.png"), centre);
    board_ = addAt(this, Sprite::create("WP_Popup.png"), centre);
    auto endArea = [this](Vec2 where) {
        Sprite* s = addAt(this, Sprite::create(roompop::kProbePicture), at(where));
        s->setScale(kEndScale);
        s->setVisible(false);   // never seen: a hidden sprite still has its box
        return s;
    };
    for (int k = 1; k <= kCableCount; ++k) {
        upper_[k] = addAt(this, Sprite::create(format(kUpperFormat, k)), at(kCablePictures));
        lower_[k] = addAt(this, Sprite::create(format(kLowerFormat, k)), at(kCablePictures));
        whole_[k] = addAt(this, Sprite::create(format(kWholeFormat, k)), at(kCablePictures));
        whole_[k]->setVisible(false);
        upperEnd_[k] = endArea(kUpperEnds[k]);
        lowerEnd_[k] = endArea(kLowerEnds[k]);
        // The ends, findable by scripts: marks without a picture on each half, which go with the
        // halves when the cable is joined.
        auto mark = [](Sprite* half, Vec2 end, const std::string& name) {
            kit::addNamed(half, Node::create(), name.c_str(),
                          half->convertToNodeSpace(half->parent()->convertToWorldSpace(end)));
        };
        mark(upper_[k], at(kUpperEnds[k]), format("wire_upper_end_%d", k));
        mark(lower_[k], at(kLowerEnds[k]), format("wire_lower_end_%d", k));
        sparks_[k] = addAt(this, ParticleSystem::create(format(kSparksFormat, k)), kit::kPark, kSparksZ);
        sparks_[k]->stopSystem();
    }
    probe_ = addAt(this, Sprite::create(roompop::kProbePicture), kit::kPark);
    probe_->setScale(kEndScale);
    probe_->setVisible(false);

    const int k = engine::random().range(1, kCableCount);
    hand()->OneWayMove(upperEnd_[k]->position(), lowerEnd_[k]->position(), 0, static_cast<float>(kHintDelay),
                        kHintScale, -1);
    return true;
}

// ==== touch down ======================================================================================

void Wire_Popup::Touch_Down(Vec2 p, Touch&) {
    touch_ = p;
    // One drag at a time: the one-touch listener already keeps a second finger out, and a drag
    // under way keeps its cable, its sparks and its one crackling loop.
    if (dragging_) return;
    for (int k = 1; k <= kCableCount; ++k) {
        if (whole_[k]->isVisible()) continue;   // joined: its ends no longer react
        if (upperEnd_[k]->boundingBox().containsPoint(p)) {
            upperStart_ = k;
            lowerStart_ = 0;
            Wire_Began_Method(k);
            return;
        }
        if (lowerEnd_[k]->boundingBox().containsPoint(p)) {
            lowerStart_ = k;
            upperStart_ = 0;
            Wire_Began_Method(k);
            return;
        }
    }
}

void Wire_Popup::Wire_Began_Method(int k) {
    if (k < 1 || k > kCableCount) return;
    hand()->HideHand();
    dragging_ = true;
    probe_->setPosition(touch_);
    sparks_[k]->resetSystem();
    sparks_[k]->setPosition(touch_);
    audio().playEffect(kClick);
    Stop_Wire_Sound();
    wireSoundId_ = audio().playEffect(kSfxWire, true);
}

// ==== touch move ======================================================================================

void Wire_Popup::Touch_Move(Vec2 p, Touch&) {
    touch_ = p;
    if (!dragging_) return;
    probe_->setPosition(p);
    const int k = lowerStart_ != 0 ? lowerStart_ : upperStart_;
    if (k < 1 || k > kCableCount) return;
    sparks_[k]->setPosition(p);
    const Sprite* target = lowerStart_ != 0 ? upperEnd_[k] : lowerEnd_[k];
    if (probe_->boundingBox().intersectsRect(target->boundingBox())) wire_Intersect_Method(k);
}

void Wire_Popup::wire_Intersect_Method(int k) {
    if (k < 1 || k > kCableCount) return;
    audio().playEffect(kSfxJoin);
    whole_[k]->setVisible(true);
    upper_[k]->setVisible(false);
    lower_[k]->setVisible(false);
    Stop_Sparks();
    Stop_Wire_Sound();
    dragging_ = false;
    for (int c = 1; c <= kCableCount; ++c)
        if (!whole_[c]->isVisible()) return;
    View_Done();
}

// ==== touch up ========================================================================================

void Wire_Popup::Touch_Up(Vec2 p, Touch&) {
    touch_ = p;
    dragging_ = false;
    Stop_Sparks();
    for (int k = 1; k <= kCableCount; ++k) sparks_[k]->setPosition(kit::kPark);
    probe_->setPosition(kit::kPark);
    Stop_Wire_Sound();
    log(kTouchUpLog, logCounter_, p.x, p.y);
    ++logCounter_;
}

void Wire_Popup::Stop_Sparks() {
    for (int k = 1; k <= kCableCount; ++k) sparks_[k]->stopSystem();
}

void Wire_Popup::Stop_Wire_Sound() {
    if (wireSoundId_ != 0) audio().stopEffect(wireSoundId_);
    wireSoundId_ = 0;
}

// ==== the mended wire =================================================================================

void Wire_Popup::View_Done() {
    if (done_) return;   // one cheer and one pop, however often the end is reached
    done_ = true;
    View_Done_Check = true;
    Disable_touch();
    runAction(act::seq(act::delay(kCheerAfter),
                       act::call([this] { hand()->Particle(at(roompop::kScreenCentre), 0, true); }),
                       act::delay(kPopAfterCheer), act::call([] { Popup_Done(); })));
}
