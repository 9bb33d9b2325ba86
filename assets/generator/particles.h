// Particle presets of the placeholder pack, written as particle-designer XML property lists.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace assetpack {

// The texture every preset points at; the manifest lists it as a picture of its own.
inline constexpr const char* kParticleTexture = "particle_dot.png";

std::vector<std::string> particlePresetNames();
// The plist text for a preset, or nothing for an unknown name.
std::optional<std::string> particlePlist(const std::string& preset);

}  // namespace assetpack
