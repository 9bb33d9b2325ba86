// installCodecs: the decoders answer the asset root's requests; fonts are found through the same
// root so that a label never reads a file outside it.
#include "engine/codec/install.h"

#include <memory>

#include "engine/assets/assets.h"
#include "engine/assets/font.h"
#include "engine/codec/plist_particles.h"
#include "engine/codec/png_decoder.h"
#include "engine/codec/ttf_font.h"

namespace engine {

void installCodecs() {
    Assets& a = assets();
    a.setImageDecoder([](const std::filesystem::path& file) { return decodePng(file); });
    a.setParticleLoader([](const std::filesystem::path& file) { return loadParticlePlist(file); });
    setFontRenderer(std::make_unique<TtfFontRenderer>(
        [](const std::string& name) { return assets().resolve(name); }));
}

}  // namespace engine
