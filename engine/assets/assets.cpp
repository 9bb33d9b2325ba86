// The asset root: safe name resolution, decode-once caches, one warning per missing file.
#include "engine/assets/assets.h"

#include <system_error>

#include "engine/assets/font.h"
#include "engine/base/log.h"

namespace engine {

Assets& assets() {
    static Assets a;
    return a;
}

void Assets::setRoot(std::filesystem::path root) {
    root_ = std::move(root);
    clearCaches();
}

bool Assets::isSafeName(const std::string& name) {
    if (name.empty() || name.size() > 512) return false;
    if (name.find('\0') != std::string::npos || name.find('\\') != std::string::npos) return false;
    std::filesystem::path p(name);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& part : p)
        if (part == ".." || part == ".") return false;
    return true;
}

std::optional<std::filesystem::path> Assets::resolve(const std::string& name) const {
    if (!isSafeName(name) || root_.empty()) return std::nullopt;
    std::filesystem::path file = root_ / name;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    return file;
}

void Assets::warnOnce(const std::string& what, const std::string& name) {
    if (warned_.insert(what + ":" + name).second) warn("%s \"%s\"", what.c_str(), name.c_str());
}

ImagePtr Assets::image(const std::string& name) {
    static const ImagePtr kEmpty = std::make_shared<Image>();
    if (name.empty()) return kEmpty;
    auto it = images_.find(name);
    if (it != images_.end()) return it->second;
    ImagePtr img;
    if (!isSafeName(name)) {
        warnOnce("refused picture name", name);
    } else if (auto file = resolve(name)) {
        if (imageDecoder_) img = imageDecoder_(*file);
        if (!img || img->empty()) warnOnce("unreadable picture", name);
    } else {
        warnOnce("missing picture", name);
    }
    if (!img) img = kEmpty;
    images_[name] = img;
    return img;
}

std::shared_ptr<const ParticleConfig> Assets::particle(const std::string& name) {
    auto it = particles_.find(name);
    if (it != particles_.end()) return it->second;
    auto cfg = std::make_shared<ParticleConfig>();
    if (auto file = resolve(name)) {
        if (particleLoader_) *cfg = particleLoader_(*file);
        if (!cfg->valid) warnOnce("unreadable particle file", name);
    } else {
        warnOnce("missing particle file", name);
    }
    particles_[name] = cfg;
    return cfg;
}

void Assets::clearCaches() {
    images_.clear();
    particles_.clear();
    warned_.clear();
}

namespace {
std::unique_ptr<FontRenderer>& fontSlot() {
    static std::unique_ptr<FontRenderer> f;
    return f;
}
}  // namespace

FontRenderer* fontRenderer() { return fontSlot().get(); }
void setFontRenderer(std::unique_ptr<FontRenderer> r) { fontSlot() = std::move(r); }

}  // namespace engine
