// The software present path: bilinear exact-fit scaling of the changed parts onto the window surface.
#include "platform/sdl/surface_presenter.h"

#include <algorithm>
#include <cmath>

namespace host {

// Copies a frame onto the window surface, resampling only the pixels that changed. For each
// present, damage boxes in frame coordinates become window rectangles here, scale fills each one,
// and one SDL call then sends them all to the display. Both steps use the same pixel-centre
// mapping and must be changed together, or a rectangle could miss pixels that the filter altered.
SDL_Rect SurfacePresenter::windowRect(const engine::DamageRect& r, int fw, int fh, int ww, int wh) {
    // A window pixel X samples the frame at (X + 0.5) * fw / ww - 0.5 and its right neighbour: it
    // reaches the box when that lies within [x0 - 1, x1).
    const double kx = static_cast<double>(ww) / fw, ky = static_cast<double>(wh) / fh;
    // Rounding outwards leaves a small margin. At twice the size, a box with x 10 and w 5 gives
    // floor(18.5) = 18 and ceil(31.5) = 32, while the pixels that really reach it are 19 to 30.
    const int x0 = std::clamp(static_cast<int>(std::floor((r.x - 0.5) * kx - 0.5)), 0, ww);
    const int x1 = std::clamp(static_cast<int>(std::ceil((r.x + r.w + 0.5) * kx + 0.5)), 0, ww);
    const int y0 = std::clamp(static_cast<int>(std::floor((r.y - 0.5) * ky - 0.5)), 0, wh);
    const int y1 = std::clamp(static_cast<int>(std::ceil((r.y + r.h + 0.5) * ky + 0.5)), 0, wh);
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

// Nothing is clipped here: rect must lie inside the dw x dh destination, as the clamped result of
// windowRect and the full-surface rectangle do.
void SurfacePresenter::scale(const engine::Image& frame, uint32_t* dst, int dw, int dh, int pitch, const SDL_Rect& rect) {
    const int fw = frame.width, fh = frame.height;
    if (fw <= 0 || fh <= 0 || rect.w <= 0 || rect.h <= 0) return;
    const double sx = static_cast<double>(fw) / dw, sy = static_cast<double>(fh) / dh;
    // Per column: the two source columns and the weight of the right one, in 1/256.
    std::vector<int> cx0(static_cast<size_t>(rect.w)), cx1(cx0.size()), wx(cx0.size());
    for (int i = 0; i < rect.w; ++i) {
        // Clamping before the cast keeps fx from going negative, so truncation acts as floor. With
        // fw 4 and dw 8, column 0 gives -0.25 and becomes 0, while column 3 gives 1.25: source
        // columns 1 and 2, with weight 64 for the right one.
        const double fx = std::clamp((rect.x + i + 0.5) * sx - 0.5, 0.0, fw - 1.0);
        const int x = static_cast<int>(fx);
        cx0[static_cast<size_t>(i)] = x;
        cx1[static_cast<size_t>(i)] = std::min(x + 1, fw - 1);
        wx[static_cast<size_t>(i)] = static_cast<int>(std::lround((fx - x) * 256));
    }
    for (int j = 0; j < rect.h; ++j) {
        const double fy = std::clamp((rect.y + j + 0.5) * sy - 0.5, 0.0, fh - 1.0);
        const int y = static_cast<int>(fy);
        const int wy = static_cast<int>(std::lround((fy - y) * 256));
        const uint32_t* r0 = frame.pixels.data() + static_cast<size_t>(y) * fw;
        const uint32_t* r1 = frame.pixels.data() + static_cast<size_t>(std::min(y + 1, fh - 1)) * fw;
        // The pitch is in bytes and may include padding, so the row is found through a byte
        // pointer before x is added in pixels.
        uint32_t* out = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(dst) + static_cast<size_t>(rect.y + j) * pitch) + rect.x;
        for (int i = 0; i < rect.w; ++i) {
            const size_t k = static_cast<size_t>(i);
            const uint32_t a = r0[cx0[k]], b = r0[cx1[k]], c = r1[cx0[k]], d = r1[cx1[k]];
            const int w1 = wx[k], w0 = 256 - w1;
            uint32_t px = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const int top = ((a >> shift) & 255) * w0 + ((b >> shift) & 255) * w1;
                const int bottom = ((c >> shift) & 255) * w0 + ((d >> shift) & 255) * w1;
                // Each pair of weights sums to 256, so the total is scaled by 65536. Adding half
                // of that rounds to nearest, and the result stays within 255, so no channel spills
                // into the next.
                const int v = (top * (256 - wy) + bottom * wy + (1 << 15)) >> 16;
                px |= static_cast<uint32_t>(v) << shift;
            }
            out[i] = px;
        }
    }
}

bool SurfacePresenter::present(const engine::Image& frame, const std::vector<engine::DamageRect>& damage, bool all) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || frame.empty()) return false;
    // The game's frame is ARGB; the window's surface is XRGB on every desktop SDL draws to here.
    if (surface->format->BytesPerPixel != 4 || surface->format->Rmask != 0x00FF0000u) return false;
    std::vector<SDL_Rect> rects;
    if (all) {
        rects.push_back({0, 0, surface->w, surface->h});
    } else {
        for (const engine::DamageRect& r : damage) {
            const SDL_Rect w = windowRect(r, frame.width, frame.height, surface->w, surface->h);
            if (w.w > 0 && w.h > 0) rects.push_back(w);
        }
    }
    // No visible damage counts as success, and the display is left alone.
    if (rects.empty()) return true;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    for (const SDL_Rect& r : rects) scale(frame, static_cast<uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch, r);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    return true;
}

bool SurfacePresenter::readWindow(engine::Image& out) const {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || surface->format->BytesPerPixel != 4) return false;
    out.width = surface->w;
    out.height = surface->h;
    // The copy is tightly packed while surface rows are pitch bytes apart, hence the row-by-row
    // loop.
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch);
        for (int x = 0; x < out.width; ++x) out.pixels[static_cast<size_t>(y) * out.width + x] = row[x] | 0xFF000000u;
    }
    return true;
}

}  // namespace host
