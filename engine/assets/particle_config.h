// A particle emitter's settings, as the particle-designer property-list format gives them.
#pragma once

#include <string>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/base/image.h"

namespace engine {

enum class EmitterType { Gravity = 0, Radius = 1 };
enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };

// GL blend factors by their GL numbers (GL_ONE = 1, GL_SRC_ALPHA = 0x302, ...).
struct BlendFunc {
    unsigned src = 1;       // GL_ONE
    unsigned dst = 0x303;   // GL_ONE_MINUS_SRC_ALPHA
    bool operator==(const BlendFunc&) const = default;
    static constexpr BlendFunc alphaPremultiplied() { return {1, 0x303}; }
    static constexpr BlendFunc additive() { return {0x302, 1}; }
    static constexpr BlendFunc erase() { return {0, 0x303}; }  // ZERO, ONE_MINUS_SRC_ALPHA
    bool isAdditive() const { return dst == 1; }
};

struct ParticleConfig {
    bool valid = false;  // false: a missing or malformed file; the emitter stays empty
    EmitterType emitterType = EmitterType::Gravity;
    int maxParticles = 0;
    float duration = -1;  // seconds; -1 = endless
    float life = 1, lifeVar = 0;
    float angle = 90, angleVar = 0;
    float speed = 0, speedVar = 0;
    Vec2 gravity;
    Vec2 sourcePosition, sourcePositionVar;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    bool rotationIsDir = false;
    // radius mode
    float maxRadius = 0, maxRadiusVar = 0, minRadius = 0, minRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    float startSize = 0, startSizeVar = 0, endSize = -1, endSizeVar = 0;  // endSize -1: same as start
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    Color4F startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
    BlendFunc blend;
    PositionType positionType = PositionType::Free;
    std::string textureFileName;
    ImagePtr texture;  // decoded embedded image data, or the named picture; may be empty
};

}  // namespace engine
