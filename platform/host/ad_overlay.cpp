// The simulated ads on the frame: flat boxes with a border, in colours no game picture uses, each
// saying what it is, so that neither a parent nor a screenshot takes one for the game.
#include "platform/host/ad_overlay.h"

#include <algorithm>
#include <string>

#include "engine/assets/font.h"
#include "engine/render/renderer.h"

namespace host {
namespace {
// A line of text centred in the box, as large as fits (nothing where no font renderer is installed).
void caption(engine::Image& frame, AdSim::Rect r, const std::string& text, float size) {
    engine::FontRenderer* fonts = engine::fontRenderer();
    if (!fonts || text.empty()) return;
    size = std::min(size, r.h * 0.6f);
    if (size < 6) return;
    engine::ImagePtr img = fonts->render("fonts/arial.ttf", size, text, {255, 255, 255});
    if (!img || img->empty()) return;
    const float scale = img->width > r.w * 0.9f ? r.w * 0.9f / img->width : 1.0f;
    const int w = static_cast<int>(img->width * scale), h = static_cast<int>(img->height * scale);
    engine::Renderer::drawImage(frame, *img, r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, scale);
}

void box(engine::Image& frame, AdSim::Rect r, engine::Color4B fill, engine::Color4B border, const std::string& text = {},
         float textSize = 0) {
    if (r.w <= 0 || r.h <= 0) return;
    engine::Renderer::fillRect(frame, r.x, r.y, r.w, r.h, fill);
    engine::Renderer::strokeRect(frame, r.x, r.y, r.w, r.h, border);
    caption(frame, r, text, textSize);
}
}  // namespace

void drawAdOverlays(const AdSim& ads, engine::Image& frame) {
    if (frame.empty()) return;
    const engine::Color4B edge{20, 20, 20, 255};
    const float text = frame.height / 32.0f;
    if (ads.bannerVisible())
        box(frame, ads.bannerRect(frame.width, frame.height), {250, 200, 40, 255}, edge, "advertisement", text);
    if (ads.rectangleVisible())
        box(frame, ads.rectangleRect(frame.width, frame.height), {60, 160, 230, 255}, edge, "advertisement", text);
    const AdSim::Rect icon = ads.iconAd();
    box(frame, icon, {200, 90, 200, 255}, edge);
    // Full-screen ads cover everything, banners included, as the real ones do.
    if (ads.interstitialVisible())
        box(frame, {0, 0, frame.width, frame.height}, {40, 40, 60, 235}, edge, "advertisement \u2014 tap to close", text * 1.5f);
    if (ads.moreAppsVisible())
        box(frame, {0, 0, frame.width, frame.height}, {40, 120, 70, 235}, edge, "more games \u2014 tap to close", text * 1.5f);
}

}  // namespace host
