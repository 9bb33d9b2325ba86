// Showing the frame without a GPU: SDL's software renderer scales and sends the whole window on
// every present, however little changed. Here the changed parts of the frame are scaled onto the
// window's own surface (bilinear, exact fit, the same mapping for every part so no seam shows) and
// only those parts are sent to the display.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/base/image.h"
#include "engine/render/renderer.h"

namespace host {

class SurfacePresenter {
public:
    explicit SurfacePresenter(SDL_Window* window) : window_(window) {}
    // Shows `frame` on the window: the parts in `damage`, or all of it. False when the window has
    // no surface (the caller then has nothing to show on).
    bool present(const engine::Image& frame, const std::vector<engine::DamageRect>& damage, bool all);
    // The window's pixels as last presented (opaque ARGB), for screenshots.
    bool readWindow(engine::Image& out) const;

    // The window's pixels that show frame box [x0, x1) x [y0, y1) of a frame `fw` x `fh` scaled over
    // a window `ww` x `wh`: every window pixel whose filter reaches into the box.
    static SDL_Rect windowRect(const engine::DamageRect& r, int fw, int fh, int ww, int wh);
    // Bilinear exact-fit scaling of `frame` into `dst` (`dw` x `dh`, `pitch` bytes a row, XRGB), for
    // the window pixels of `rect` only.
    static void scale(const engine::Image& frame, uint32_t* dst, int dw, int dh, int pitch, const SDL_Rect& rect);

private:
    SDL_Window* window_;
};

}  // namespace host
