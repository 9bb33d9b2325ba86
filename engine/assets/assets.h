// The asset root and its caches. Files are found by their fixed names under one root directory;
// a name that would leave the root (absolute, "..") is refused. A missing or broken file gives an
// empty image / invalid particle config, a one-time warning on stderr, and play goes on.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/assets/particle_config.h"
#include "engine/base/image.h"

namespace engine {

// Decoders are installed by the services library (PNG, plist); the core works without them.
using ImageDecoder = std::function<ImagePtr(const std::filesystem::path& file)>;
using ParticleLoader = std::function<ParticleConfig(const std::filesystem::path& file)>;

class Assets {
public:
    void setRoot(std::filesystem::path root);
    const std::filesystem::path& root() const { return root_; }

    // The file for an asset name, or nothing when the name is unsafe or the file does not exist.
    std::optional<std::filesystem::path> resolve(const std::string& name) const;
    static bool isSafeName(const std::string& name);

    // Cached: each file is decoded once. Never null; empty on failure.
    ImagePtr image(const std::string& name);
    std::shared_ptr<const ParticleConfig> particle(const std::string& name);

    void setImageDecoder(ImageDecoder d) { imageDecoder_ = std::move(d); }
    void setParticleLoader(ParticleLoader l) { particleLoader_ = std::move(l); }
    void clearCaches();

    // One warning per name and kind on stderr.
    void warnOnce(const std::string& what, const std::string& name);

private:
    std::filesystem::path root_;
    ImageDecoder imageDecoder_;
    ParticleLoader particleLoader_;
    std::unordered_map<std::string, ImagePtr> images_;
    std::unordered_map<std::string, std::shared_ptr<const ParticleConfig>> particles_;
    std::unordered_set<std::string> warned_;
};

Assets& assets();

}  // namespace engine
