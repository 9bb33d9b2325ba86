// Text rendering for labels: a TrueType font file (by asset name) at a pixel size, to an image.
// The renderer asks the installed FontRenderer; without one, labels draw nothing.
#pragma once

#include <memory>
#include <string>

#include "engine/base/color.h"
#include "engine/base/image.h"

namespace engine {

class FontRenderer {
public:
    virtual ~FontRenderer() = default;
    // White-on-transparent text tinted with `color`, premultiplied; empty for a bad font or text.
    virtual ImagePtr render(const std::string& fontFile, float size, const std::string& text,
                            Color3B color) = 0;
};

FontRenderer* fontRenderer();
void setFontRenderer(std::unique_ptr<FontRenderer> r);

}  // namespace engine
