// The TrueType FontRenderer. SDL2_ttf renders white text with straight alpha; we tint it and
// premultiply it into the engine's ARGB32 image. Fonts stay open for the life of the renderer.
#include "engine/codec/ttf_font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <system_error>

namespace engine {
namespace {

constexpr int kMaxPixelSize = 512;
// Counted in bytes of UTF-8, not in characters.
constexpr int kMaxTextBytes = 4096;

ImagePtr emptyImage() { return std::make_shared<const Image>(); }

}  // namespace

TtfFontRenderer::TtfFontRenderer(Resolver resolve) : resolve_(std::move(resolve)) {
    // Remembered so that render refuses to work after a failed start and the destructor calls
    // TTF_Quit only to match a successful TTF_Init.
    ready_ = TTF_Init() == 0;
}

TtfFontRenderer::~TtfFontRenderer() {
    // Fonts must be closed before TTF_Quit shuts the library down. Null entries stand for fonts
    // that failed to open.
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ready_) TTF_Quit();
}

// Caches by name and pixel size, failures included: a font that could not be opened is not tried
// again at that size during the renderer's life. The cache owns the returned font.
TTF_Font* TtfFontRenderer::font(const std::string& name, int pixelSize) {
    auto key = std::make_pair(name, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = nullptr;
    if (auto file = resolve_ ? resolve_(name) : std::nullopt) {
        // On error file_size returns the largest value, which passes the first test, so the error
        // code has to be checked too.
        std::error_code ec;
        // SDL2_ttf reads a zero-byte file as an error already; checking first keeps its log quiet.
        if (std::filesystem::file_size(*file, ec) > 0 && !ec) f = TTF_OpenFont(file->c_str(), pixelSize);
    }
    fonts_.emplace(key, f);
    return f;
}

ImagePtr TtfFontRenderer::render(const std::string& fontFile, float size, const std::string& text,
                                 Color3B color) {
    // Written as a negated comparison so that a NaN size is refused as well.
    if (!ready_ || text.empty() || text.size() > kMaxTextBytes || !(size > 0)) return emptyImage();
    // Sizes below one half round to 0 and are raised to 1.
    int pixelSize = std::clamp(static_cast<int>(std::lround(size)), 1, kMaxPixelSize);
    TTF_Font* f = font(fontFile, pixelSize);
    if (!f) return emptyImage();

    SDL_Surface* rendered = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return emptyImage();
    // Guarantees the 32-bit ARGB layout that the loop below reads.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) return emptyImage();

    auto img = std::make_shared<Image>();
    img->width = argb->w;
    img->height = argb->h;
    img->pixels.resize(static_cast<size_t>(argb->w) * argb->h);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // Rows are stepped by pitch, which counts bytes and may include padding beyond the width.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                            static_cast<size_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            // channel * tint * alpha, each scaled to 0..255
            auto tint = [a](uint32_t c, uint32_t t) { return (c * t / 255 * a + 127) / 255; };
            img->pixels[static_cast<size_t>(y) * argb->w + x] =
                a << 24 | tint((p >> 16) & 0xff, color.r) << 16 | tint((p >> 8) & 0xff, color.g) << 8 |
                tint(p & 0xff, color.b);
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return img;
}

}  // namespace engine
