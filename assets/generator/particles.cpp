// A handful of emitter presets (sparkle burst, cheer, shower spray, water stream, soap foam, dust,
// powder, mist, sparks). Sizes are design units at scale 1; colours are 0..1; GL blend numbers.
#include "assets/generator/particles.h"

#include <cstdio>

namespace assetpack {
namespace {

// A fixed table of emitter settings is searched by name and the match printed as an XML property
// list. Table rows hold what differs between presets; settings that are the same for all of them
// are written as constants. Small helpers append one key and its value at a time to a growing
// string, so the text is built from top to bottom in one pass. Each list names the same texture,
// and that is why a manifest with particles must list that picture too.
constexpr int kSrcAlpha = 0x302, kOneMinusSrcAlpha = 0x303, kOne = 1;

struct Colour {
    float r, g, b, a;
};

// Table rows fill these fields by position, so a field added or moved here shifts the meaning of
// the numbers in every row. In this format a variance is the spread to either side of its base
// value: the sparkle life of 0.8 with 0.3 gives 0.5 to 1.1 seconds.
struct Preset {
    const char* name;
    int maxParticles;
    float duration;  // -1: endless
    float life, lifeVar, angle, angleVar, speed, speedVar, gravityX, gravityY;
    float sourceVarX, sourceVarY, startSize, startSizeVar, finishSize, finishSizeVar;
    Colour start, startVar, finish, finishVar;
    // kOne adds the particle's light to what lies behind, as sparkle and sparks do;
    // kOneMinusSrcAlpha covers it in proportion to alpha.
    int blendDst;  // source is always SRC_ALPHA: the dot texture is straight alpha
};

// Bursts are short (duration > 0) so that a restart gives one puff; tool effects run until stopped.
constexpr Preset kPresets[] = {
    {"sparkle", 60, 0.4f, 0.8f, 0.3f, 90, 180, 180, 60, 0, -150, 20, 20, 28, 10, 6, 2,
     {1, 0.95f, 0.5f, 1}, {0, 0.05f, 0.4f, 0}, {1, 1, 1, 0}, {0, 0, 0, 0}, kOne},
    {"cheer", 200, 1.0f, 1.6f, 0.5f, 90, 60, 380, 120, 0, -400, 300, 20, 26, 10, 14, 4,
     {0.8f, 0.5f, 0.5f, 1}, {0.2f, 0.5f, 0.5f, 0}, {0.8f, 0.6f, 0.6f, 0}, {0.2f, 0.4f, 0.4f, 0}, kOneMinusSrcAlpha},
    {"shower", 150, -1, 0.7f, 0.15f, 250, 8, 380, 40, 0, -600, 12, 4, 14, 4, 8, 2,
     {0.6f, 0.85f, 1, 0.9f}, {0, 0, 0, 0}, {0.6f, 0.85f, 1, 0.2f}, {0, 0, 0, 0}, kOneMinusSrcAlpha},
    {"stream", 120, -1, 0.6f, 0.1f, 270, 4, 300, 30, 0, -500, 5, 2, 16, 4, 12, 2,
     {0.9f, 0.95f, 1, 0.95f}, {0, 0, 0, 0}, {0.9f, 0.95f, 1, 0.5f}, {0, 0, 0, 0}, kOneMinusSrcAlpha},
    {"foam", 60, -1, 1.2f, 0.4f, 90, 40, 40, 20, 0, 20, 40, 20, 30, 10, 40, 8,
     {1, 1, 1, 0.9f}, {0, 0, 0, 0}, {0.9f, 0.95f, 1, 0}, {0, 0, 0, 0}, kOneMinusSrcAlpha},
    {"dust", 50, -1, 1.0f, 0.3f, 90, 60, 50, 25, 0, -20, 20, 10, 24, 8, 40, 8,
     {0.6f, 0.55f, 0.5f, 0.7f}, {0.05f, 0.05f, 0.05f, 0}, {0.6f, 0.55f, 0.5f, 0}, {0, 0, 0, 0}, kOneMinusSrcAlpha},
    {"powder", 100, -1, 0.9f, 0.3f, 270, 15, 120, 30, 0, -80, 10, 4, 12, 4, 20, 4,
     {1, 1, 1, 0.9f}, {0, 0, 0, 0}, {1, 1, 1, 0}, {0, 0, 0, 0}, kOneMinusSrcAlpha},
    {"mist", 80, -1, 0.6f, 0.2f, 0, 12, 220, 40, 0, 0, 6, 6, 18, 6, 40, 8,
     {0.85f, 0.95f, 1, 0.6f}, {0, 0, 0, 0}, {0.85f, 0.95f, 1, 0}, {0, 0, 0, 0}, kOneMinusSrcAlpha},
    {"sparks", 60, -1, 0.35f, 0.15f, 90, 180, 160, 60, 0, -300, 4, 4, 10, 4, 2, 1,
     {1, 0.85f, 0.3f, 1}, {0, 0.1f, 0.1f, 0}, {1, 0.4f, 0.1f, 0}, {0, 0, 0, 0}, kOne},
};

// %g keeps six significant digits and drops trailing zeros, so 0.95f prints as 0.95 and not as
// 0.949999988. Its decimal point follows the C locale, so a setlocale call in the program could
// turn it into a comma and spoil the file.
void key(std::string& out, const char* k, float v) {
    // Longer text would be cut off, not overrun the buffer. The longest key used here has 26
    // letters, which leaves ample room.
    char buf[160];
    std::snprintf(buf, sizeof buf, "\t<key>%s</key>\n\t<real>%g</real>\n", k, double(v));
    out += buf;
}

// For values that go out with the integer tag, such as the blend numbers.
void keyInt(std::string& out, const char* k, int v) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "\t<key>%s</key>\n\t<integer>%d</integer>\n", k, v);
    out += buf;
}

// Writes four keys from one prefix: "startColor" gives startColorRed, startColorGreen,
// startColorBlue and startColorAlpha. The two arrays are matched by index, so their order must
// stay the same.
void colour(std::string& out, const char* prefix, Colour c) {
    const char* parts[] = {"Red", "Green", "Blue", "Alpha"};
    const float v[] = {c.r, c.g, c.b, c.a};
    for (int i = 0; i < 4; ++i) key(out, (std::string(prefix) + parts[i]).c_str(), v[i]);
}

}  // namespace

std::vector<std::string> particlePresetNames() {
    std::vector<std::string> names;
    for (const Preset& p : kPresets) names.emplace_back(p.name);
    return names;
}

// The name must match exactly, upper and lower case included. An unknown one gives nothing, which
// the caller reports as an error of that row.
std::optional<std::string> particlePlist(const std::string& preset) {
    for (const Preset& p : kPresets) {
        if (preset != p.name) continue;
        std::string o =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
            "<plist version=\"1.0\">\n<dict>\n";
        keyInt(o, "emitterType", 0);
        keyInt(o, "positionType", 0);
        // The count goes out under the real tag although the table holds an int; 60 still prints
        // as 60.
        key(o, "maxParticles", float(p.maxParticles));
        key(o, "duration", p.duration);
        key(o, "particleLifespan", p.life);
        key(o, "particleLifespanVariance", p.lifeVar);
        key(o, "angle", p.angle);
        key(o, "angleVariance", p.angleVar);
        key(o, "speed", p.speed);
        key(o, "speedVariance", p.speedVar);
        key(o, "gravityx", p.gravityX);
        key(o, "gravityy", p.gravityY);
        // This value and the others given as a plain 0 are the same for each preset; one that
        // should vary needs a field in the table.
        key(o, "radialAcceleration", 0);
        key(o, "radialAccelVariance", 0);
        key(o, "tangentialAcceleration", 0);
        key(o, "tangentialAccelVariance", 0);
        key(o, "sourcePositionx", 0);
        key(o, "sourcePositiony", 0);
        key(o, "sourcePositionVariancex", p.sourceVarX);
        key(o, "sourcePositionVariancey", p.sourceVarY);
        key(o, "startParticleSize", p.startSize);
        key(o, "startParticleSizeVariance", p.startSizeVar);
        key(o, "finishParticleSize", p.finishSize);
        key(o, "finishParticleSizeVariance", p.finishSizeVar);
        key(o, "rotationStart", 0);
        key(o, "rotationStartVariance", 0);
        key(o, "rotationEnd", 0);
        key(o, "rotationEndVariance", 0);
        key(o, "maxRadius", 0);
        key(o, "maxRadiusVariance", 0);
        key(o, "minRadius", 0);
        key(o, "minRadiusVariance", 0);
        key(o, "rotatePerSecond", 0);
        key(o, "rotatePerSecondVariance", 0);
        colour(o, "startColor", p.start);
        colour(o, "startColorVariance", p.startVar);
        colour(o, "finishColor", p.finish);
        colour(o, "finishColorVariance", p.finishVar);
        keyInt(o, "blendFuncSource", kSrcAlpha);
        keyInt(o, "blendFuncDestination", p.blendDst);
        o += "\t<key>textureFileName</key>\n\t<string>";
        // The manifest check uses this same constant, so the name written and the name looked for
        // cannot drift apart.
        o += kParticleTexture;
        o += "</string>\n</dict>\n</plist>\n";
        return o;
    }
    return std::nullopt;
}

}  // namespace assetpack
