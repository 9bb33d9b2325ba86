// The hint layer an activity or popup lays over its pictures: a pointing hand that slides,
// shuttles, blinks or taps, two pulsing rings, a hopping arrow, and the completion and cheer bursts
// that mark a finished tool or step. It takes no input. Every hint ends with its picture parked.
#pragma once

#include <memory>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/scene/effects.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"

class Hand_Indication : public engine::Layer {
public:
    // Out of sight: where every picture of the layer waits while no hint runs (absolute).
    static constexpr engine::Vec2 kPark{10000, 10000};
    static constexpr engine::Vec2 kHandAnchor{0.3f, 1.0f};     // the fingertip
    static constexpr engine::Vec2 kTapAnchor{0.3f, 0.8f};

    static std::unique_ptr<Hand_Indication> create();
    bool init();
    const char* className() const override { return "Hand_Indication"; }

    // "count" is an unsigned repeat count: -1 becomes 4294967295, which runs until the hide.
    // Scales and durations are used as given; positions are in this layer's space.
    void OneWayMove(engine::Vec2 from, engine::Vec2 to, int rotation, float delay, float scale, int count);
    void TowWayMove(engine::Vec2 from, engine::Vec2 to, int rotation, float delay, float scale, int count);
    void TowMove(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, int rotation, float delay, float scale,
                 int count);
    void Blink(engine::Vec2 position, int rotation, float delay, float scale, int count);
    void TapEffect(engine::Vec2 position, float delay, float scale, int count, int rotation);
    void HideHand();
    void Round1Indi1(engine::Vec2 position, float delay, int count);
    void HideRound1();
    void Round1Indi2(engine::Vec2 position, float delay, int count);
    void HideRound2();
    void Arrow1Indi(engine::Vec2 position, float delay, int count);
    void HideArrow1();
    // After `delay`: the completion burst (sparkle sound and a praise voice) or, with `cheer`, the
    // cheer burst. Each call makes a fresh effect; the callback bursts the most recent one.
    void Particle(engine::Vec2 position, float delay, bool cheer);

    // The pictures, for scenes that test against them (the bath drops tools on ring 1).
    engine::Sprite* hand() const { return hand_; }
    engine::Sprite* ring1() const { return ring1_; }
    engine::Sprite* ring2() const { return ring2_; }
    engine::Sprite* arrow() const { return arrow_; }
    engine::ParticleSystem* completionParticle() const { return complete_; }
    engine::ParticleSystem* cheerParticle() const { return cheer_; }

private:
    void retire(engine::ParticleSystem* old);
    void sweepRetired();

    engine::Sprite* hand_ = nullptr;
    engine::Sprite* ring1_ = nullptr;
    engine::Sprite* ring2_ = nullptr;
    engine::Sprite* arrow_ = nullptr;
    engine::ParticleSystem* complete_ = nullptr;
    engine::ParticleSystem* cheer_ = nullptr;
    // Replaced bursts still playing out; each goes once it has no live particles left.
    std::vector<engine::ParticleSystem*> retired_;
};
