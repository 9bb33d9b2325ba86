// TrueType text for labels on SDL2_ttf (no SDL video needed): blended, tinted, premultiplied.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/assets/font.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class TtfFontRenderer : public FontRenderer {
public:
    // Finds a font file by asset name; nothing for an unsafe or missing name.
    using Resolver = std::function<std::optional<std::filesystem::path>(const std::string& name)>;

    explicit TtfFontRenderer(Resolver resolve);
    ~TtfFontRenderer() override;
    TtfFontRenderer(const TtfFontRenderer&) = delete;
    TtfFontRenderer& operator=(const TtfFontRenderer&) = delete;

    ImagePtr render(const std::string& fontFile, float size, const std::string& text, Color3B color) override;

private:
    TTF_Font* font(const std::string& name, int pixelSize);

    Resolver resolve_;
    bool ready_ = false;
    // A font that failed to open is remembered as null, so a bad file is tried once only.
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

}  // namespace engine
