// Node boxes and the last touch, converted from design space to frame pixels and stroked.
#include "platform/sdl/debug_overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/director/director.h"
#include "engine/render/renderer.h"
#include "engine/scene/node.h"

namespace host {

std::vector<OverlayBox> debugBoxes(engine::Node* root) {
    std::vector<OverlayBox> out;
    if (!root) return out;
    const engine::Director& d = engine::director();
    for (engine::Node* n : engine::drawOrder(root, true)) {
        const engine::Rect bb = n->worldBoundingBox();
        if (!(bb.size.width > 0) || !(bb.size.height > 0)) continue;
        // Design space grows upward, the frame downward: the box's top edge is its max y.
        const engine::Vec2 a = d.convertToUI({bb.minX(), bb.origin.y + bb.size.height});
        const engine::Vec2 b = d.convertToUI({bb.minX() + bb.size.width, bb.origin.y});
        const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
        const float x1 = std::max(a.x, b.x), y1 = std::max(a.y, b.y);
        // Parking spots far off screen would overflow an int; they are not on the frame anyway.
        if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) continue;
        const engine::Size f = d.frameSize();
        if (x1 < 0 || y1 < 0 || x0 > f.width || y0 > f.height) continue;
        const auto clampi = [](float v) { return static_cast<int>(std::lround(std::clamp(v, -1.0e6f, 1.0e6f))); };
        out.push_back({clampi(x0), clampi(y0), std::max(1, clampi(x1) - clampi(x0)), std::max(1, clampi(y1) - clampi(y0))});
    }
    return out;
}

void drawDebugOverlay(engine::Image& frame, engine::Node* root) {
    if (frame.empty()) return;
    for (const OverlayBox& b : debugBoxes(root))
        engine::Renderer::strokeRect(frame, b.x, b.y, b.w, b.h, engine::Color4B{0, 255, 64, 255});
    const engine::Vec2 t = engine::director().convertToUI(engine::director().eventDispatcher().lastTouch());
    const int x = static_cast<int>(std::lround(t.x)), y = static_cast<int>(std::lround(t.y));
    const engine::Color4B red{255, 32, 32, 255};
    engine::Renderer::fillRect(frame, x - 10, y - 1, 21, 3, red);
    engine::Renderer::fillRect(frame, x - 1, y - 10, 3, 21, red);
}

}  // namespace host
