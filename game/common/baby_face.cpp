// The face's parts, its blink and the lips' timers.
#include "game/common/baby_face.h"

#include "engine/action/action.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "game/common/layout.h"

namespace kit {

using namespace engine;

namespace {
constexpr const char* kIdleTimer = "face_idle";
constexpr const char* kHappyTimer = "face_happy";
}  // namespace

void BabyFace::build(Node* parent, const Setup& setup) {
    setup_ = setup;
    parts_.clear();
    for (const Part& p : setup.parts) {
        Sprite* s = addAt(parent, Sprite::create(p.picture), at(p.at));
        if (p.name) s->setName(p.name);
        parts_.push_back(s);
    }
    const auto pick = [this](int i) { return i >= 0 && static_cast<size_t>(i) < parts_.size() ? parts_[i] : nullptr; };
    lips_ = pick(setup.lips);
    eyelids_ = pick(setup.eyelids);
    blink();
    express(Idle);
}

bool BabyFace::holdsHappy() const { return lips_ && lips_->isScheduled(kHappyTimer); }
bool BabyFace::idlePending() const { return lips_ && lips_->isScheduled(kIdleTimer); }

void BabyFace::express(int type) {
    if (!lips_) return;
    lips_->unschedule(kIdleTimer);
    if (holdsHappy()) return;  // the one-second happy face is still on
    switch (type) {
        case Idle:
            lips_->scheduleOnce([this] {
                lips_->setPicture(format(setup_.idleFormat, engine::random().range(setup_.idleFirst, setup_.idleLast)));
            }, setup_.idleAfter, kIdleTimer);
            break;
        case Happy:
            lips_->setPicture(setup_.happy);
            // At its end the happy face asks for the idle face, but while that call runs the happy
            // face still holds, so it does nothing: no idle face follows until the next call.
            lips_->scheduleOnce([this] { lips_->setPicture(setup_.attentive); }, setup_.happyFor, kHappyTimer);
            break;
        case Attentive: lips_->setPicture(setup_.attentive); break;
        case Delighted: lips_->setPicture(setup_.happy); break;
        default: break;
    }
}

void BabyFace::blink() {
    if (!eyelids_) return;
    eyelids_->stopAllActions();
    eyelids_->runAction(act::forever(
        act::seq(act::hide(), act::delay(setup_.eyesOpenFor), act::show(), act::delay(setup_.eyesShutFor))));
}

void BabyFace::shutEyes() {
    if (!eyelids_) return;
    eyelids_->stopAllActions();
    eyelids_->setVisible(true);
}

}  // namespace kit
