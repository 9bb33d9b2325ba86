// Test helpers for the renderer: synthetic pictures served through the asset root, a text renderer
// that draws blocks, pixel probes, and golden-image comparison with a written tolerance.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/font.h"
#include "engine/base/color.h"
#include "engine/base/image.h"

namespace rendertest {

// Straight-alpha colour to one premultiplied pixel.
uint32_t premul(engine::Color4B c);
engine::Color4B unpremulAt(const engine::Image& img, int x, int y);  // pixel as straight RGBA

engine::Image solid(int w, int h, engine::Color4B c);
// A disc filling the picture, opaque inside, with a one-pixel soft rim.
engine::Image disc(int w, int h, engine::Color4B c);
// Quadrants: top-left red, top-right green, bottom-left blue, bottom-right white; shows turns and flips.
engine::Image quadrants(int w, int h);
// Alpha rising from 0 at the left edge to 255 at the right edge, white.
engine::Image alphaRamp(int w, int h);

// Serves pictures made in the test under their names through engine::assets(): the files exist
// (empty) under a private root, the decoder hands out the registered image.
class SyntheticPictures {
public:
    SyntheticPictures();
    ~SyntheticPictures();
    void add(const std::string& name, engine::Image img);
    engine::ImagePtr get(const std::string& name) const;

private:
    std::filesystem::path root_;
    std::map<std::string, engine::ImagePtr> images_;
};

// Text as solid blocks: 6 x 10 pixels per character in the label's colour.
class BlockFont : public engine::FontRenderer {
public:
    engine::ImagePtr render(const std::string& fontFile, float size, const std::string& text,
                            engine::Color3B color) override;
};

// Copies `tiles` side by side (same height) into one picture, for one golden file per scene set.
engine::Image tileRow(const std::vector<engine::Image>& tiles);

// Compares with tests/engine/render/golden/<name>.png. Tolerance: a pixel matches when every
// channel is within 4 levels (filtering differs slightly between pixman builds); at most 0.5 % of
// the pixels may miss that, and none by more than 48 levels. With NURSERY_REGENERATE_GOLDEN=1 in
// the environment the golden file is written instead. A mismatch leaves the picture drawn under
// <build>/render-golden-out/ for a look.
void expectGolden(const engine::Image& got, const std::string& name);
// The same with the golden file in another folder of the source tree (e.g. "tests/game/...").
void expectGoldenIn(const std::string& folder, const engine::Image& got, const std::string& name);

}  // namespace rendertest
