// Fuzzes the particle plist reader and then runs an emitter on whatever it produced: no input may
// crash either, and the emitter must respect its particle cap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/codec/plist_particles.h"
#include "engine/scene/particle_emitter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view xml(reinterpret_cast<const char*>(data), size);
    auto config = std::make_shared<const engine::ParticleConfig>(engine::parseParticlePlist(xml, {}));
    if (config->maxParticles < 0 || config->maxParticles > engine::kMaxParticlesPerEmitter) std::abort();
    if (config->valid && !config->texture) std::abort();  // valid configs always carry a picture
    if (config->texture && !config->texture->empty() &&
        config->texture->pixels.size() != static_cast<size_t>(config->texture->width) * config->texture->height)
        std::abort();

    engine::ParticleEmitter emitter(config);
    for (int i = 0; i < 8; ++i) {
        emitter.update(0.25f, {10.0f * i, 0});
        if (emitter.particleCount() > config->maxParticles) std::abort();
    }
    return 0;
}
