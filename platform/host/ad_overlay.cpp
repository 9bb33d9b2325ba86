// The simulated ads on the frame: flat boxes with a border, in colours no game picture uses, so a
// screenshot tells at a glance which ad was up.
#include "platform/host/ad_overlay.h"

#include "engine/render/renderer.h"

namespace host {
namespace {
void box(engine::Image& frame, AdSim::Rect r, engine::Color4B fill, engine::Color4B border) {
    if (r.w <= 0 || r.h <= 0) return;
    engine::Renderer::fillRect(frame, r.x, r.y, r.w, r.h, fill);
    engine::Renderer::strokeRect(frame, r.x, r.y, r.w, r.h, border);
}
}  // namespace

void drawAdOverlays(const AdSim& ads, engine::Image& frame) {
    if (frame.empty()) return;
    const engine::Color4B edge{20, 20, 20, 255};
    if (ads.bannerVisible()) box(frame, ads.bannerRect(frame.width, frame.height), {250, 200, 40, 255}, edge);
    if (ads.rectangleVisible()) box(frame, ads.rectangleRect(frame.width, frame.height), {60, 160, 230, 255}, edge);
    const AdSim::Rect icon = ads.iconAd();
    box(frame, icon, {200, 90, 200, 255}, edge);
    // Full-screen ads cover everything, banners included, as the real ones do.
    if (ads.interstitialVisible()) box(frame, {0, 0, frame.width, frame.height}, {40, 40, 60, 235}, edge);
    if (ads.moreAppsVisible()) box(frame, {0, 0, frame.width, frame.height}, {40, 120, 70, 235}, edge);
}

}  // namespace host
