// The simulation of one particle emitter (no drawing, no node): emits, moves and ages particles
// after a ParticleConfig. The ParticleSystem node owns one and steps it every frame.
#pragma once

#include <memory>
#include <vector>

#include "engine/assets/particle_config.h"
#include "engine/base/geometry.h"
#include "engine/base/random.h"

namespace engine {

struct Particle {
    Vec2 pos;        // where to draw it, in the emitter node's own space
    Vec2 startPos;   // emitter position (world for Free, parent space for Relative) when emitted
    Vec2 offset;     // travelled distance since emission
    Vec2 spawnOffset;  // where in the emitter's source area it was born, relative to the emitter
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float timeToLive = 0;
    // gravity mode
    Vec2 dir;
    float radialAccel = 0, tangentialAccel = 0;
    // radius mode
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
};

class ParticleEmitter {
public:
    explicit ParticleEmitter(std::shared_ptr<const ParticleConfig> config);

    // Advances by dt seconds. `origin` is the emitter's current position in the space that its
    // position type uses: world space for Free, the parent's space for Relative, ignored for Grouped.
    void update(float dt, Vec2 origin);

    void resetSystem();   // clears live particles and starts emitting again (restart)
    void stopSystem();    // no new particles; live ones finish
    bool isActive() const { return active_; }
    void setDuration(float seconds) { duration_ = seconds; }  // -1 = endless
    float duration() const { return duration_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    const ParticleConfig& config() const { return *config_; }
    void setRandom(Random* r) { rng_ = r; }  // nullptr: back to the emitter's own generator
    // Scenes may override these two settings of the shared config for one emitter.
    void setPositionType(PositionType t) { positionType_ = t; }
    PositionType positionType() const { return positionType_; }
    void setLifeVariance(float seconds) { lifeVar_ = seconds; }
    float lifeVariance() const { return lifeVar_; }
    float emissionRate() const;  // particles per second while active

private:
    void emitOne(Vec2 origin);
    void advance(Particle& p, float dt) const;
    Random& rng() { return rng_ ? *rng_ : ownRandom_; }

    std::shared_ptr<const ParticleConfig> config_;
    std::vector<Particle> particles_;
    Random* rng_ = nullptr;
    // Particles draw from their own generator so that effects never shift the game's random sequence.
    Random ownRandom_{0x9a27u};
    PositionType positionType_ = PositionType::Free;
    float lifeVar_ = 0;
    float duration_ = -1;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    bool active_ = false;
};

}  // namespace engine
