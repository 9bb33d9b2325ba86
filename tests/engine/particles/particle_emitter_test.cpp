// The particle simulation: how many particles live over time (start, stop, duration, reset, cap),
// how they move in both emitter modes and position types, and how they change over their life.
#include "engine/scene/particle_emitter.h"

#include <gtest/gtest.h>

#include <memory>

using engine::EmitterType;
using engine::ParticleConfig;
using engine::ParticleEmitter;
using engine::PositionType;
using engine::Vec2;

namespace {

constexpr float kFrame = 1.0f / 60;

// One particle born per frame, so that particles()[0] is the oldest one, born on the first frame.
ParticleConfig onePerFrame(float life) {
    ParticleConfig c;
    c.valid = true;
    c.life = life;
    c.maxParticles = static_cast<int>(60 * life);
    c.startSize = 10;
    return c;
}

// 100 particles living exactly 1 s: 100 born per second, a full house after one second.
ParticleConfig steadyConfig() {
    ParticleConfig c;
    c.valid = true;
    c.maxParticles = 100;
    c.life = 1;
    c.speed = 0;
    c.startSize = 10;
    return c;
}

class Emitter : public ::testing::Test {
protected:
    std::unique_ptr<ParticleEmitter> make(const ParticleConfig& c) {
        return std::make_unique<ParticleEmitter>(std::make_shared<const ParticleConfig>(c));
    }
    // Steps whole frames for `seconds`, checking the cap after every frame.
    void run(ParticleEmitter& e, float seconds, Vec2 origin = {}) {
        int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            e.update(kFrame, origin);
            ASSERT_LE(e.particleCount(), e.config().maxParticles);
        }
    }
};

}  // namespace

TEST_F(Emitter, EmitsAtMaxOverLifeAndNeverExceedsTheCap) {
    auto e = make(steadyConfig());
    EXPECT_TRUE(e->isActive());
    EXPECT_EQ(e->particleCount(), 0);
    EXPECT_FLOAT_EQ(e->emissionRate(), 100);
    run(*e, 0.5f);
    EXPECT_NEAR(e->particleCount(), 50, 1);
    run(*e, 3.0f);
    EXPECT_NEAR(e->particleCount(), 100, 2);
    EXPECT_TRUE(e->isActive());  // endless

    ParticleConfig longLived = steadyConfig();
    longLived.maxParticles = 20;
    longLived.life = 10;  // 2 per second, but the cap is reached long before anyone dies
    auto capped = make(longLived);
    run(*capped, 12.0f);
    EXPECT_EQ(capped->particleCount(), 20);
}

TEST_F(Emitter, InvalidConfigStaysEmptyAndInactive) {
    ParticleEmitter fromNull(nullptr);
    EXPECT_FALSE(fromNull.isActive());
    ParticleConfig broken = steadyConfig();
    broken.valid = false;
    auto e = make(broken);
    EXPECT_FALSE(e->isActive());
    run(*e, 1.0f);
    e->resetSystem();
    run(*e, 1.0f);
    EXPECT_EQ(e->particleCount(), 0);
    fromNull.update(1.0f, {});
    EXPECT_EQ(fromNull.particleCount(), 0);
}

TEST_F(Emitter, StopEndsEmissionAndLiveParticlesFinish) {
    auto e = make(steadyConfig());
    run(*e, 0.5f);
    int before = e->particleCount();
    e->stopSystem();
    EXPECT_FALSE(e->isActive());
    run(*e, 0.2f);
    EXPECT_LE(e->particleCount(), before);
    EXPECT_GT(e->particleCount(), 0);
    run(*e, 1.0f);
    EXPECT_EQ(e->particleCount(), 0);
}

TEST_F(Emitter, DurationStopsEmissionAndResetStartsAgain) {
    ParticleConfig c = steadyConfig();
    c.duration = 0.5f;
    auto e = make(c);
    run(*e, 0.45f);
    EXPECT_TRUE(e->isActive());
    run(*e, 0.1f);
    EXPECT_FALSE(e->isActive());
    EXPECT_NEAR(e->particleCount(), 50, 2);
    run(*e, 1.0f);
    EXPECT_EQ(e->particleCount(), 0);

    // Restart: the clock of the duration starts over, and the emitter empties at once.
    run(*e, 0.1f);
    e->resetSystem();
    EXPECT_TRUE(e->isActive());
    EXPECT_EQ(e->particleCount(), 0);
    run(*e, 0.3f);
    EXPECT_TRUE(e->isActive());
    EXPECT_NEAR(e->particleCount(), 30, 1);
    run(*e, 0.3f);
    EXPECT_FALSE(e->isActive());

    // A reset in the middle of a run throws the live particles away.
    e->setDuration(-1);
    e->resetSystem();
    run(*e, 0.5f);
    e->resetSystem();
    EXPECT_EQ(e->particleCount(), 0);
    run(*e, 5.0f);
    EXPECT_TRUE(e->isActive());
}

TEST_F(Emitter, GravityModeMovesAlongAngleAndFalls) {
    ParticleConfig c = onePerFrame(2);
    c.speed = 100;
    c.angle = 0;
    auto straight = make(c);
    straight->update(kFrame, {});
    ASSERT_GE(straight->particleCount(), 1);
    EXPECT_NEAR(straight->particles()[0].pos.x, 0, 1e-3);
    run(*straight, 1.0f);
    EXPECT_NEAR(straight->particles()[0].pos.x, 100, 1);
    EXPECT_NEAR(straight->particles()[0].pos.y, 0, 1e-3);

    c.speed = 0;
    c.gravity = {0, -100};
    auto falling = make(c);
    falling->update(kFrame, {});
    run(*falling, 1.0f);
    EXPECT_NEAR(falling->particles()[0].pos.y, -50, 2);  // g t^2 / 2
    EXPECT_NEAR(falling->particles()[0].pos.x, 0, 1e-3);
}

TEST_F(Emitter, RadiusModeCirclesInwards) {
    ParticleConfig c = onePerFrame(2);
    c.emitterType = EmitterType::Radius;
    c.angle = 0;
    c.maxRadius = 100;
    c.minRadius = 0;
    c.rotatePerSecond = 90;
    auto e = make(c);
    e->update(kFrame, {});
    ASSERT_GE(e->particleCount(), 1);
    EXPECT_NEAR(e->particles()[0].pos.x, 100, 1e-3);
    run(*e, 1.0f);  // half its life: radius 50, a quarter turn
    Vec2 p = e->particles()[0].pos;
    EXPECT_NEAR(p.length(), 50, 1);
    EXPECT_NEAR(p.x, 0, 1.5);
    EXPECT_NEAR(p.y, 50, 1);
}

TEST_F(Emitter, PositionTypesDecideWhetherParticlesFollowTheEmitter) {
    struct Case {
        PositionType type;
        float expectedX;  // drawn x after the emitter moved from 0 to 50
    } cases[] = {{PositionType::Free, -50}, {PositionType::Relative, -50}, {PositionType::Grouped, 0}};
    for (auto [type, expectedX] : cases) {
        ParticleConfig c = onePerFrame(5);
        c.positionType = type;
        auto e = make(c);
        EXPECT_EQ(e->positionType(), type);
        e->update(kFrame, {0, 0});
        e->update(kFrame, {50, 0});
        ASSERT_EQ(e->particleCount(), 2);
        EXPECT_NEAR(e->particles()[0].pos.x, expectedX, 1e-3) << static_cast<int>(type);
    }
    // A scene can make one emitter grouped although its file says free.
    auto e = make(onePerFrame(5));
    e->setPositionType(PositionType::Grouped);
    e->update(kFrame, {0, 0});
    e->update(kFrame, {50, 0});
    EXPECT_NEAR(e->particles()[0].pos.x, 0, 1e-3);
}

TEST_F(Emitter, ColourSizeAndSpinGoFromStartToEndOverLife) {
    ParticleConfig c = onePerFrame(1);
    c.startColor = {1, 0, 0, 1};
    c.endColor = {0, 0, 1, 0};
    c.startSize = 10;
    c.endSize = 30;
    c.startSpin = 0;
    c.endSpin = 180;
    auto e = make(c);
    e->update(kFrame, {});
    run(*e, 0.5f);
    ASSERT_GE(e->particleCount(), 1);
    const auto& p = e->particles()[0];
    EXPECT_NEAR(p.color.r, 0.5, 0.02);
    EXPECT_NEAR(p.color.b, 0.5, 0.02);
    EXPECT_NEAR(p.color.a, 0.5, 0.02);
    EXPECT_NEAR(p.size, 20, 0.5);
    EXPECT_NEAR(p.rotation, 90, 2);

    c.endSize = -1;  // same as start
    auto keep = make(c);
    keep->update(kFrame, {});
    run(*keep, 0.5f);
    EXPECT_FLOAT_EQ(keep->particles()[0].size, 10);
}

TEST_F(Emitter, VariancesStayInRangeAndComeFromTheEmittersOwnGenerator) {
    ParticleConfig c = steadyConfig();
    c.sourcePositionVar = {20, 5};
    c.lifeVar = 0.5f;
    c.startSizeVar = 4;
    auto a = make(c);
    auto b = make(c);
    run(*a, 0.5f);
    run(*b, 0.5f);
    ASSERT_EQ(a->particleCount(), b->particleCount());
    bool spread = false;
    for (int i = 0; i < a->particleCount(); ++i) {
        const auto& p = a->particles()[i];
        EXPECT_EQ(p.spawnOffset, b->particles()[i].spawnOffset);  // same fixed seed, same effect
        EXPECT_LE(std::abs(p.spawnOffset.x), 20);
        EXPECT_LE(std::abs(p.spawnOffset.y), 5);
        EXPECT_GE(p.size, 6);
        EXPECT_LE(p.size, 14);
        spread |= p.spawnOffset.x != a->particles()[0].spawnOffset.x;
    }
    EXPECT_TRUE(spread);

    // A generator handed in is the one that is drawn from.
    engine::Random given(7), untouched(7);
    auto d = make(c);
    d->setRandom(&given);
    run(*d, 0.1f);
    EXPECT_NE(given.next32(), untouched.next32());
}
