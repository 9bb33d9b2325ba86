// The generated pack through the engine's own decoders: every picture decodes to its manifest
// size, invisible targets are fully transparent, and every particle plist loads with its texture.
#include <gtest/gtest.h>

#include "assets/generator/manifest.h"
#include "engine/codec/plist_particles.h"
#include "engine/codec/png_decoder.h"

namespace {

using assetpack::Kind;

// Each picture and particle row of the manifest, read once and shared by both tests, is joined to
// the asset directory and opened with the engine's own loaders, so the pack must be generated
// first. The results are then compared with the row that named the file.
const assetpack::Manifest& manifest() {
    static const auto m = assetpack::readManifest(NURSERY_SOURCE_DIR "/assets/manifest.tsv");
    return m;
}

TEST(GeneratedPackInTheEngine, PicturesDecodeAtTheirSize) {
    ASSERT_TRUE(manifest().ok());
    for (const auto& row : manifest().rows) {
        if (row.kind != Kind::Picture) continue;
        const auto image = engine::decodePng(std::filesystem::path(NURSERY_ASSET_DIR) / row.name);
        ASSERT_FALSE(image->empty()) << row.name;
        EXPECT_EQ(image->width, row.width) << row.name;
        EXPECT_EQ(image->height, row.height) << row.name;
        if (row.shape == assetpack::Shape::Clear) {
            bool clear = true;
            // Alpha is the top byte of a pixel, so 0x00FFFFFF still counts as clear. One flag for
            // the whole picture gives one failure, not one per pixel.
            for (uint32_t p : image->pixels) clear &= (p >> 24) == 0;
            EXPECT_TRUE(clear) << row.name << " should be invisible";
        }
    }
}

TEST(GeneratedPackInTheEngine, ParticlesLoadWithTheirTexture) {
    for (const auto& row : manifest().rows) {
        if (row.kind != Kind::Particle) continue;
        const auto config = engine::loadParticlePlist(std::filesystem::path(NURSERY_ASSET_DIR) / row.name);
        EXPECT_TRUE(config.valid) << row.name;
        EXPECT_GT(config.maxParticles, 0) << row.name;
        // The texture is a pointer, so null is ruled out before it is asked whether it is empty.
        EXPECT_TRUE(config.texture && !config.texture->empty()) << row.name << " has no texture";
    }
}

}  // namespace
