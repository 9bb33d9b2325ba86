// The CPU compositor: draws the running scene (and, during a transition, both scenes) of the
// director into a frame, on pixman. The design space (768 x 1024) is stretched over the frame by
// exact fit. Hosts draw their own overlays (simulated ads, debug boxes) on the frame afterwards.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/base/image.h"

namespace engine {

class Node;

struct RenderStats {
    int drawn = 0;      // pictures composited
    int culled = 0;     // pictures skipped as off screen
};

// A changed part of the frame, in frame pixels (origin top-left).
struct DamageRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    // Resizes `frame` to the director's frame size and draws the current picture into it.
    void renderFrame(Image& frame);
    // Draws one subtree into `target` (design units = target pixels), with `root`'s parent
    // transform taken as identity. Used by render textures and tests.
    void renderNode(Image& target, Node* root);
    const RenderStats& stats() const { return stats_; }

    // Frames that cost what changed: brings the renderer's own picture of the frame (canvas()) up
    // to date, compositing only the parts where something changed since the previous call (a node
    // moved, turned, changed picture, colour, opacity, text or bar; appeared or went; a particle,
    // a running wave grid, a render texture drawn into; a transition or a new scene redraws all).
    // Returns the changed parts: empty when the frame is still. The pixels are the same as
    // renderFrame's.
    const std::vector<DamageRect>& updateCanvas();
    const Image& canvas() const;
    // The next updateCanvas() redraws the whole frame.
    void invalidate();

    // Pictures that stay put kept as drawn (scaled, turned, tinted, at their opacity), the frame's
    // still bottom kept as one picture and a waving grid's picture kept while only its waves move
    // (on by default); off draws every picture from its own pixels each frame, the reference the
    // caches are checked against.
    void setCaching(bool on);

    // updateCanvas() with the frame cut into `n` horizontal bands composited in parallel (1 = on
    // the calling thread alone, the default). The canvas comes out the same pixel for pixel: each
    // band draws with its own pictures and scratch, and no picture's look depends on the part of
    // it a band lets through. Transitions and renderFrame() stay on the calling thread.
    void setBandThreads(int n);

    // Installs the render-texture painter (RenderTexture::drawNode) backed by a renderer.
    static void installRenderTexturePainter();

    // Overlay helpers for hosts, in frame pixels (origin top-left).
    static void fillRect(Image& frame, int x, int y, int w, int h, Color4B c);
    static void strokeRect(Image& frame, int x, int y, int w, int h, Color4B c);
    static void drawImage(Image& frame, const Image& img, int x, int y, float scale = 1.0f);

private:
    struct Impl;
    Impl* impl_;
    RenderStats stats_;
};

}  // namespace engine
