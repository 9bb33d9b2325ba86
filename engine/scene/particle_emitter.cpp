// Particle emitter simulation: emission at maxParticles / life per second, gravity and radius
// motion, start-to-end interpolation of colour, size and spin over each particle's life.
#include "engine/scene/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Simulates particles in steps: update() ages and moves the living ones, drops the dead, then
// emits new ones as far as the rate and the cap allow. emitOne() draws a particle's random start
// values and turns the end values into changes per second, which advance() then applies. Stopping
// ends emission only, so living particles play out under further updates, while a reset discards
// them and starts the clock again.
constexpr float kRadPerDeg = std::numbers::pi_v<float> / 180.0f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Color4F varied(Color4F base, Color4F var, Random& r) {
    return {clamp01(base.r + var.r * r.minus1to1()), clamp01(base.g + var.g * r.minus1to1()),
            clamp01(base.b + var.b * r.minus1to1()), clamp01(base.a + var.a * r.minus1to1())};
}

// A null config is replaced by a default one, so the rest of the class can read config_ unchecked.
std::shared_ptr<const ParticleConfig> orEmpty(std::shared_ptr<const ParticleConfig> c) {
    return c ? std::move(c) : std::make_shared<const ParticleConfig>();
}

}  // namespace

// The other members are initialised from config_, so it must be declared before them in the class.
// Duration, life variance and position type are copied because they can be changed per emitter,
// while the config is shared and const.
ParticleEmitter::ParticleEmitter(std::shared_ptr<const ParticleConfig> config)
    : config_(orEmpty(std::move(config))),
      positionType_(config_->positionType),
      lifeVar_(config_->lifeVar),
      duration_(config_->duration),
      active_(config_->valid) {}

float ParticleEmitter::emissionRate() const {
    const ParticleConfig& c = *config_;
    if (!c.valid || c.maxParticles <= 0 || c.life <= 0) return 0;
    // 100 particles with a life of 2 seconds give 50 births per second, one every 0.02 seconds.
    return static_cast<float>(c.maxParticles) / c.life;
}

void ParticleEmitter::resetSystem() {
    particles_.clear();
    elapsed_ = 0;
    emitCounter_ = 0;
    active_ = config_->valid;
}

void ParticleEmitter::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

void ParticleEmitter::update(float dt, Vec2 origin) {
    // The negated test also turns away NaN, along with zero and negative steps.
    if (!(dt > 0)) return;
    if (positionType_ == PositionType::Grouped) origin = {};

    // Age first, so that a particle born in this step starts its life untouched.
    for (Particle& p : particles_) {
        p.timeToLive -= dt;
        if (p.timeToLive > 0) advance(p, dt);
    }
    // The dead go before emission, so that the room they free counts against the cap in this same
    // step.
    std::erase_if(particles_, [](const Particle& p) { return p.timeToLive <= 0; });
    // A particle born with the emitter at x = 30 gets -20 plus its offsets once the emitter is at
    // 50, and so stays behind. For grouped particles both origins are zero, and they follow the
    // emitter.
    for (Particle& p : particles_) p.pos = (p.startPos - origin) + p.spawnOffset + p.offset;

    float rate = emissionRate();
    if (active_ && rate > 0) {
        const size_t cap = static_cast<size_t>(config_->maxParticles);
        float interval = 1.0f / rate;
        emitCounter_ += dt;
        while (emitCounter_ >= interval && particles_.size() < cap) {
            emitOne(origin);
            // Paid even when emitOne() adds nothing, so the loop still ends. With an interval of
            // 0.02, a counter of 0.05 gives two births and carries 0.01 over.
            emitCounter_ -= interval;
        }
        // A full emitter does not save up a burst for when room frees.
        emitCounter_ = std::min(emitCounter_, interval);
    }
    elapsed_ += dt;
    // Checked after emission, so the last step still emits; a negative duration never runs out.
    if (active_ && duration_ >= 0 && elapsed_ >= duration_) stopSystem();
}

void ParticleEmitter::emitOne(Vec2 origin) {
    const ParticleConfig& c = *config_;
    Random& r = rng();
    Particle p;
    p.timeToLive = std::max(0.0f, c.life + lifeVar_ * r.minus1to1());
    // The deltas below are divided by the lifetime, so a particle without one is dropped here.
    if (p.timeToLive <= 0) return;

    p.startPos = origin;
    p.spawnOffset = {c.sourcePositionVar.x * r.minus1to1(), c.sourcePositionVar.y * r.minus1to1()};

    p.color = varied(c.startColor, c.startColorVar, r);
    Color4F end = varied(c.endColor, c.endColorVar, r);
    float t = p.timeToLive;
    p.deltaColor = {(end.r - p.color.r) / t, (end.g - p.color.g) / t, (end.b - p.color.b) / t,
                    (end.a - p.color.a) / t};

    p.size = std::max(0.0f, c.startSize + c.startSizeVar * r.minus1to1());
    if (c.endSize >= 0) {
        float endSize = std::max(0.0f, c.endSize + c.endSizeVar * r.minus1to1());
        p.deltaSize = (endSize - p.size) / t;
    }

    p.rotation = c.startSpin + c.startSpinVar * r.minus1to1();
    float endSpin = c.endSpin + c.endSpinVar * r.minus1to1();
    p.deltaRotation = (endSpin - p.rotation) / t;

    float angle = c.angle + c.angleVar * r.minus1to1();
    if (c.emitterType == EmitterType::Gravity) {
        float speed = c.speed + c.speedVar * r.minus1to1();
        p.dir = Vec2(std::cos(angle * kRadPerDeg), std::sin(angle * kRadPerDeg)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * r.minus1to1();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * r.minus1to1();
        // Rotation is clockwise in degrees while angles run counter-clockwise with y up.
        if (c.rotationIsDir) p.rotation = -angle;
    } else {
        float startRadius = c.maxRadius + c.maxRadiusVar * r.minus1to1();
        float endRadius = c.minRadius + c.minRadiusVar * r.minus1to1();
        p.radius = startRadius;
        // Going from radius 100 to 20 over 2 seconds gives -40 per second.
        p.deltaRadius = (endRadius - startRadius) / t;
        p.angle = angle;
        p.degreesPerSecond = c.rotatePerSecond + c.rotatePerSecondVar * r.minus1to1();
        p.offset = Vec2(std::cos(angle * kRadPerDeg), std::sin(angle * kRadPerDeg)) * p.radius;
    }
    p.pos = p.spawnOffset + p.offset;  // born at the emitter, whatever the position type
    particles_.push_back(p);
}

void ParticleEmitter::advance(Particle& p, float dt) const {
    const ParticleConfig& c = *config_;
    if (c.emitterType == EmitterType::Gravity) {
        // Radial and tangential pulls act around the point where the emitter sat at emission.
        Vec2 fromCentre = p.spawnOffset + p.offset;
        float len = fromCentre.length();
        // At the exact centre there is no direction to pull in, and the zero vector avoids a
        // division by zero.
        Vec2 radial = len > 0 ? fromCentre / len : Vec2{};
        Vec2 tangential(-radial.y, radial.x);
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + c.gravity;
        p.dir += accel * dt;
        // Uses the velocity just updated, so swapping these two steps would change the paths.
        p.offset += p.dir * dt;
        if (c.rotationIsDir && (p.dir.x != 0 || p.dir.y != 0))
            p.rotation = -std::atan2(p.dir.y, p.dir.x) / kRadPerDeg;
    } else {
        p.angle += p.degreesPerSecond * dt;
        // Stops at the centre; a negative radius would bring the particle out on the opposite
        // side.
        p.radius = std::max(0.0f, p.radius + p.deltaRadius * dt);
        p.offset = Vec2(std::cos(p.angle * kRadPerDeg), std::sin(p.angle * kRadPerDeg)) * p.radius;
    }
    p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
    p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
    p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
    p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    if (!(c.emitterType == EmitterType::Gravity && c.rotationIsDir)) p.rotation += p.deltaRotation * dt;
}

}  // namespace engine
