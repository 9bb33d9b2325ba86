// The hint layer's pictures and their sequences. Every sequence ends by parking its picture, so a
// later hide is harmless; only Blink and the hides stop what a picture was running.
#include "game/common/hand_indication.h"

#include <vector>

#include "engine/action/action.h"
#include "engine/audio/audio.h"
#include "game/common/hit_test.h"

namespace {

using namespace engine;

// Plays hints as action sequences on four sprites that init makes once and parks, while bursts get
// a fresh particle effect per call. A hint places its sprite at once, waits out the delay, then
// repeats a cycle. Since most hints do not stop a running one, call the matching hide before
// reusing a picture, or two sequences will drive the same sprite. Replaced bursts move to a
// retired list, which a timer empties as they finish.
constexpr const char* kHandPicture = "Hand_Indication.png";
constexpr const char* kRingPicture = "Round_indication.png";
constexpr const char* kArrowPicture = "arrow.png";
constexpr const char* kCompletePlist = "Tool_Complete.plist";
constexpr const char* kCheerPlist = "Dressup_Back_5.plist";
constexpr const char* kSweepKey = "Retired_Particles";
constexpr double kSweepInterval = 0.25;

// Callers pass -1 for "until hidden"; as an unsigned count that is 4294967295 cycles.
unsigned cycles(int count) { return static_cast<unsigned>(count); }

// The fade comes before the move, so the picture is already invisible when it jumps away. Both
// take no time. The arrow shows and hides by visibility instead, so it has its own ending.
ActionRef parkAfterFade() {
    return act::seq(act::fadeTo(0, 0), act::moveTo(0, Hand_Indication::kPark));
}

}  // namespace

std::unique_ptr<Hand_Indication> Hand_Indication::create() {
    auto layer = std::make_unique<Hand_Indication>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool Hand_Indication::init() {
    hand_ = addChild(Sprite::create(kHandPicture), 0);
    hand_->setScale(0);
    hand_->setAnchorPoint(kHandAnchor);
    hand_->setPosition(kPark);
    hand_->setOpacity(0);

    ring1_ = addChild(Sprite::create(kRingPicture), 0);
    ring1_->setScale(1.0f, 1.0f);
    ring1_->setPosition(kPark);
    ring1_->setOpacity(0);

    ring2_ = addChild(Sprite::create(kRingPicture), 0);
    // Ring 2 starts at scale 0, so its first pulse grows from nothing, whereas ring 1 starts at
    // full size. Hiding a ring leaves its scale alone, so a later pulse carries on from there.
    ring2_->setScale(0);
    ring2_->setPosition(kPark);
    ring2_->setOpacity(0);

    arrow_ = addChild(Sprite::create(kArrowPicture), 0);
    arrow_->setScale(1.0f);
    arrow_->setAnchorPoint({0.5f, 0.0f});
    arrow_->setPosition(kPark);
    arrow_->setVisible(false);
    return true;
}

void Hand_Indication::OneWayMove(Vec2 from, Vec2 to, int rotation, float delay, float scale, int count) {
    hand_->setPosition(from);
    hand_->setRotation(static_cast<float>(rotation));
    hand_->setScale(scale);
    // The hand turns opaque only once the delay is over, and fades out before jumping back, so the
    // return is never seen. A cycle takes 1.5 s: with delay 1 and count 3 the hand parks after 5.5
    // s.
    auto cycle = act::seq(act::fadeTo(0, 255), act::moveTo(1.0, to), act::fadeTo(0.5, 0), act::moveTo(0, from));
    hand_->runAction(act::seq(act::delay(delay), act::repeat(cycle, cycles(count)), parkAfterFade()));
}

void Hand_Indication::TowWayMove(Vec2 from, Vec2 to, int rotation, float delay, float scale, int count) {
    hand_->setPosition(from);
    hand_->setRotation(static_cast<float>(rotation));
    hand_->setScale(scale);
    // The fade-in sits outside the repeat because the hand stays visible while it shuttles; one
    // cycle, there and back, takes 2 s.
    auto cycle = act::seq(act::moveTo(1.0, to), act::moveTo(1.0, from));
    hand_->runAction(
        act::seq(act::delay(delay), act::fadeTo(0, 255), act::repeat(cycle, cycles(count)), parkAfterFade()));
}

void Hand_Indication::TowMove(Vec2 a, Vec2 b, Vec2 c, int rotation, float delay, float scale, int count) {
    hand_->setPosition(a);
    hand_->setRotation(static_cast<float>(rotation));
    hand_->setScale(scale);
    // As in OneWayMove, but with two visible legs, so a cycle takes 2.5 s before the unseen jump
    // back to a.
    auto cycle = act::seq(act::fadeTo(0, 255), act::moveTo(1.0, b), act::moveTo(1.0, c), act::fadeTo(0.5, 0),
                          act::moveTo(0, a));
    hand_->runAction(act::seq(act::delay(delay), act::repeat(cycle, cycles(count)), parkAfterFade()));
}

void Hand_Indication::Blink(Vec2 position, int rotation, float delay, float scale, int count) {
    // Stopping first lets a blink replace a running hand hint without a HideHand in between.
    hand_->stopAllActions();
    hand_->setPosition(position);
    hand_->setRotation(static_cast<float>(rotation));
    hand_->setScale(scale);
    auto cycle = act::seq(act::fadeTo(0.5, 255), act::fadeTo(0.5, 0));
    hand_->runAction(act::seq(act::delay(delay), act::repeat(cycle, cycles(count)), parkAfterFade()));
}

void Hand_Indication::TapEffect(Vec2 position, float delay, float scale, int count, int rotation) {
    // Deliberately neither stops earlier actions nor sets the scale: the first press starts from
    // whatever scale the hand has, and the hand stays up until the caller's HideHand.
    hand_->setPosition(position);
    hand_->setOpacity(0);
    hand_->setRotation(static_cast<float>(rotation));
    // The tap anchor stays set until HideHand restores the usual one. A slide or blink started
    // without that call would point a little off its target.
    hand_->setAnchorPoint(kTapAnchor);
    // With scale 1 the hand shrinks to 0.9 and returns to 1.0, 0.6 s a tap. On a hand still at
    // init's scale 0, the first step grows it to 0.9 instead.
    auto cycle = act::seq(act::scaleTo(0.3, scale - 0.1f, scale - 0.1f), act::scaleTo(0.3, scale));
    hand_->runAction(act::seq(act::delay(delay), act::fadeTo(0, 255), act::repeat(cycle, cycles(count))));
}

void Hand_Indication::HideHand() {
    // The actions must stop before the resets below, or a running sequence would fade the hand in
    // or move it again.
    hand_->stopAllActions();
    hand_->setOpacity(0);
    hand_->setPosition(kPark);
    hand_->setAnchorPoint(kHandAnchor);
}

namespace {
void pulseRing(Sprite* ring, Vec2 position, float delay, int count) {
    ring->setPosition(position);
    // Only the height pulses, between 0.9 and 1.1, while the width stays at 1; a full pulse takes
    // 0.8 s.
    auto cycle = act::seq(act::scaleTo(0.4, 1.0f, 1.1f), act::scaleTo(0.4, 1.0f, 0.9f));
    ring->runAction(act::seq(act::delay(delay), act::fadeTo(0.1, 255), act::repeat(cycle, cycles(count)),
                             parkAfterFade()));
}
void hideRing(Sprite* ring) {
    ring->stopAllActions();
    ring->setOpacity(0);
    ring->setPosition(Hand_Indication::kPark);
}
}  // namespace

void Hand_Indication::Round1Indi1(Vec2 position, float delay, int count) { pulseRing(ring1_, position, delay, count); }
void Hand_Indication::HideRound1() { hideRing(ring1_); }
void Hand_Indication::Round1Indi2(Vec2 position, float delay, int count) { pulseRing(ring2_, position, delay, count); }
void Hand_Indication::HideRound2() { hideRing(ring2_); }

void Hand_Indication::Arrow1Indi(Vec2 position, float delay, int count) {
    arrow_->setPosition(position);
    // A jump with no offset lands where it began: the arrow rises 10 units and drops back in 0.4
    // s, so repeats do not drift.
    auto hop = act::jumpBy(0.4, {0, 0}, 10, 1);
    arrow_->runAction(act::seq(act::delay(delay), act::show(), act::repeat(hop, cycles(count)), act::hide(),
                               act::moveTo(0, kPark)));
}

void Hand_Indication::HideArrow1() {
    arrow_->stopAllActions();
    arrow_->setVisible(false);
    arrow_->setPosition(kPark);
}

// The effect is created stopped and added at once, then restarted by the delayed callback.
// Completion and cheer bursts have separate slots, so one kind never retires the other.
void Hand_Indication::Particle(Vec2 position, float delay, bool cheer) {
    auto made = ParticleSystem::create(cheer ? kCheerPlist : kCompletePlist);
    made->setScale(1.0f);
    made->setPosition(position);
    made->stopSystem();
    ParticleSystem* fresh = addChild(std::move(made));
    ParticleSystem*& slot = cheer ? cheer_ : complete_;
    if (slot) retire(slot);
    slot = fresh;

    // The callback bursts whatever is remembered when it fires, so two calls within the delay
    // both burst the second effect and the first never shows.
    if (cheer) {
        // The delay runs on the layer, not on a sprite, so hiding the hand, rings or arrow does
        // not cancel the burst or its sound.
        runAction(act::seq(act::delay(delay), act::call([this] {
                               if (cheer_) cheer_->resetSystem();
                               audio().playEffect("cheer.mp3");
                           })));
    } else {
        runAction(act::seq(act::delay(delay), act::call([this] {
                               if (complete_) complete_->resetSystem();
                               audio().playEffect("Sparkle_SFx.mp3");
                               Appriciation();
                           })));
    }
}

// Takes an effect out of use but leaves the slot pointing at it; Particle overwrites the slot
// straight afterwards.
void Hand_Indication::retire(ParticleSystem* old) {
    // A burst that never started has nothing on screen: it can go now. One that started is left
    // to finish what the child is watching.
    if (!old->wasRestarted()) {
        old->removeFromParent();
        return;
    }
    retired_.push_back(old);
    // One keyed timer serves the whole list, so a second retirement while it runs only adds an
    // entry.
    if (!isScheduled(kSweepKey)) schedule([this] { sweepRetired(); }, kSweepInterval, kSweepKey);
}

void Hand_Indication::sweepRetired() {
    std::erase_if(retired_, [](ParticleSystem* p) {
        // Both tests are needed: an active effect may have no particles yet, and a stopped one may
        // still have some in the air.
        if (p->isActive() || p->particleCount() > 0) return false;
        // The node leaves the layer in the same pass that drops its list entry, so the list keeps
        // no pointer to a removed effect.
        p->removeFromParent();
        return true;
    });
    // The timer stops once the list is empty; the next retire starts it again.
    if (retired_.empty()) unschedule(kSweepKey);
}
