// Particle definitions in the particle-designer XML property-list format, read into a ParticleConfig.
// A missing or malformed file gives an invalid config (an emitter that stays empty), never a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/particle_config.h"

namespace engine {

// More particles than this in one emitter is taken as a broken file and clamped.
inline constexpr int kMaxParticlesPerEmitter = 10000;
// Largest embedded texture we agree to inflate.
inline constexpr size_t kMaxEmbeddedTextureBytes = size_t{16} * 1024 * 1024;

ParticleConfig loadParticlePlist(const std::filesystem::path& file);

// `dirForTexture`: where a texture named by textureFileName is looked for (the plist's own folder);
// empty: named textures are not looked up, only embedded image data is used.
ParticleConfig parseParticlePlist(std::string_view xml, const std::filesystem::path& dirForTexture);

// A texture name that stays inside its folder: relative, no "..", no backslash, no NUL.
bool isSafeTextureName(std::string_view name);

// Helpers for the embedded image data, exposed for the tests and the asset generator.
// Both return false on bad input or when the output would exceed `maxBytes`.
bool decodeBase64(std::string_view text, std::vector<uint8_t>& out, size_t maxBytes);
bool inflateBounded(std::span<const uint8_t> in, std::vector<uint8_t>& out, size_t maxBytes);

}  // namespace engine
