// The pixman layer under the renderer: drawing surfaces with a clip box, a cache of pixman views of
// engine images, scratch buffers, and one call that composites a picture through an affine
// transform with tint, opacity and a Porter-Duff operator. Nothing here knows about nodes.
#pragma once

#include <pixman.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/image.h"
#include "engine/render/scaled_rows.h"

namespace engine::render {

// Integer pixel box, half-open: [x0, x1) x [y0, y1).
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    Box intersect(const Box& o) const;
    Box unite(const Box& o) const;  // an empty side is ignored
    bool contains(const Box& o) const { return x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1; }
};

// Affine transform in double precision. Pixel work needs it: float loses sub-pixel accuracy once
// a translation reaches a few thousand, and the inverse of a small scale is large.
struct Xf {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static Xf from(const Affine& t) { return {t.a, t.b, t.c, t.d, t.tx, t.ty}; }
    static Xf translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    void apply(double x, double y, double& ox, double& oy) const {
        ox = a * x + c * y + tx;
        oy = b * x + d * y + ty;
    }
    // this applied after `first`.
    Xf after(const Xf& f) const {
        return {a * f.a + c * f.b, b * f.a + d * f.b, a * f.c + c * f.d,
                b * f.c + d * f.d, a * f.tx + c * f.ty + tx, b * f.tx + d * f.ty + ty};
    }
    bool finite() const;
};

// Pixel box around the rectangle [0, w] x [0, h] mapped by `m`; empty when not finite. Coordinates
// are clamped far outside any surface, so parked pictures never overflow an int.
Box boundsOf(const Xf& m, double w, double h);

// Operators the engine's blend functions map onto (premultiplied sources throughout).
enum class Blend { Over, Add, OutReverse, Multiply, Screen, None };
// GL factor pair (GL numbers) to an operator; an unknown pair draws as Over.
Blend blendFromGl(unsigned src, unsigned dst);

// Per-channel multiply of the picture (tint) and its opacity, as 0..255.
struct Tint {
    uint8_t r = 255, g = 255, b = 255, alpha = 255;
    bool white() const { return r == 255 && g == 255 && b == 255; }
};

// A target to draw into. `clip` bounds every composite and never exceeds the surface.
struct Surface {
    pixman_image_t* img = nullptr;
    int width = 0, height = 0;
    Box clip;
    // The part of the surface that pictures kept as drawn for it hold (empty: all of it); a part
    // drawn outside it takes the pictures afresh. A band of a frame keeps only its own rows.
    Box keep;
    Box bounds() const { return {0, 0, width, height}; }
};

// A surface over an engine image; the image must outlive it and keep its size.
class ImageSurface {
public:
    explicit ImageSurface(Image& image);
    ~ImageSurface();
    ImageSurface(const ImageSurface&) = delete;
    ImageSurface& operator=(const ImageSurface&) = delete;
    Surface& surface() { return s_; }

private:
    Surface s_;
};

// A pixman view of pixels we do not own (no copy). Null for an empty or inconsistent image.
pixman_image_t* wrapImage(const Image& img);
pixman_image_t* wrapPixels(const uint32_t* px, int w, int h, int strideWords);

// `n` premultiplied pixels of `src` put over `dst`: the same numbers as pixman's over operator,
// eight or four pixels at a time.
void overRow(const uint32_t* src, uint32_t* dst, int n);

#if defined(__x86_64__) || defined(__i386__)
// Whether this processor runs the AVX2 rows (asked once; SSE2 or plain code stands in otherwise).
bool hasAvx2();
#endif

enum class DrawResult { Drawn, Culled, Invisible };

class Compositor {
public:
    Compositor() = default;
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    // A cached view of a shared image. Keyed by the pointer; a weak reference tells a live entry
    // from one whose image died and whose address was reused.
    pixman_image_t* view(const ImagePtr& img);
    size_t cacheSize() const { return cache_.size(); }

    // Composites the picture `src` (w x h pixels) into `dst`, pixel (u, v) of the picture landing
    // at imageToDst(u, v). Integer translations take pixman's nearest fast paths; everything else
    // is filtered bilinearly.
    //
    // A `steady` picture is one of the cache (view()) drawn by a node whose look rarely changes.
    // With caching on, once such a picture has been drawn the same way (same place, scale, turn,
    // tint and opacity) in an earlier frame, the pixels it puts down are kept: a copy of its box
    // on the surface with the filtering, the tint and the opacity done, which later frames put
    // down as they stand, with no scaling, no mask and no tint pass. The copy is made by the same
    // pixman operations as drawing afresh, so it comes out the same. Pictures of the cache are
    // also cut to the part that is not transparent, and opaque ones are copied rather than blended.
    DrawResult drawPicture(Surface& dst, pixman_image_t* src, int w, int h, const Xf& imageToDst, Blend blend,
                           Tint tint, bool steady = false);

    // Whether drawing the picture as drawPicture would put an opaque pixel on every pixel of
    // `area` (so what lay there before cannot show): a picture of the cache known to be opaque,
    // stood upright, drawn over at full opacity. Always false with caching off.
    bool coversOpaque(const Box& area, pixman_image_t* src, int w, int h, const Xf& imageToDst, Blend blend,
                      Tint tint) const;

    // A box of `dst.clip` that drawing the picture as drawPicture would cover with opaque pixels,
    // as far as is known (empty: none known): whatever is drawn there before it cannot show. Known
    // for pictures of the cache that are opaque, and as a large opaque box of those drawn
    // unscaled and of kept copies. Always empty with caching off.
    Box solidBox(const Surface& dst, pixman_image_t* src, int w, int h, const Xf& imageToDst, Blend blend, Tint tint,
                  bool steady) const;

    // Called once before each frame is drawn: pictures drawn alike over frames become steady, and
    // kept copies unused for a while are let go.
    void beginFrame();
    // Whether the caches are used at all (off draws every picture afresh, the reference).
    void setCaching(bool on) { caching_ = on; }
    bool caching() const { return caching_; }
    // Whether upright scaled pictures are sampled by our own rows (off: pixman samples every
    // picture, the reference they are held to).
    void setOwnSampling(bool on) { ownSampling_ = on; }
    size_t cachedBytes() const { return bakedBytes_; }

    // Transparent scratch surfaces for groups (clipping, grids, transitions), reused across frames.
    // Released in reverse order of acquisition.
    // `clear` false leaves the pixels as the last user left them, for one who writes them all.
    Surface acquireScratch(int w, int h, bool clear = true);
    void releaseScratch(Surface& s);

private:
    // What is known of a picture's pixels: the box of its pixels that are not transparent and
    // whether all of them are opaque.
    struct Coverage {
        Box used;
        bool opaque = false;
        // A large box of the picture's pixels that are all opaque (empty: none found), found when
        // first asked.
        mutable bool solidKnown = false;
        mutable Box solid;
        void findSolid(const uint32_t* px, int w, int h, size_t stride) const;
    };
    static Coverage coverageOf(const Image& img);

    struct CacheEntry {
        std::weak_ptr<const Image> ref;
        pixman_image_t* img = nullptr;
        Coverage cover;
    };
    void sweep();

    // Where a picture lands: its transform (unscaled upright ones snapped to whole pixels) and
    // the box of surface pixels it covers, whatever the clip lets through.
    struct Placement {
        Xf m;
        bool upright = false, unitAxes = false, plainCopy = false;
        Box outer, full;
    };
    static Placement placementOf(const Xf& place, int w, int h);
    // How a picture is sampled for the surface pixels of a box (within p.full): pixman's transform
    // (surface to picture) and the source offset of the box's corner.
    struct Sampling {
        pixman_transform_t t{};
        int srcX = 0, srcY = 0;
        bool transformed = false, bilinear = false, upright = false;
    };
    // False when the transform is out of pixman's range.
    static bool samplingOf(const Placement& p, const Box& box, Sampling& out);
    // Sets `src` up to be sampled so by pixman.
    static void applySampling(pixman_image_t* src, const Sampling& s);
    // Sets rows_ up to sample `src` for a box of bw x bh pixels; false for a picture it does not
    // take (turned, unfiltered, out of its range), which pixman samples.
    bool ownRows(pixman_image_t* src, const Sampling& s, int bw, int bh);
    ScaledRows rows_;
    bool ownSampling_ = true;
    std::vector<uint32_t> rowBuf_;
    // The mask that applies tint and opacity (null for none); `componentAlpha` for a tint.
    static pixman_image_t* tintMask(Tint tint, bool tinted);

    // A steady picture's pixels as drawn at one placement, tint and opacity.
    struct BakedKey {
        const Image* img;
        uint64_t m[6];
        uint32_t tint;
        bool operator==(const BakedKey&) const = default;
    };
    struct BakedHash {
        size_t operator()(const BakedKey& k) const;
    };
    struct Baked {
        std::weak_ptr<const Image> ref;
        Image pic;
        pixman_image_t* img = nullptr;
        Box at;           // the surface pixels the copy holds
        Coverage cover;   // of the copy, in its own pixels
        uint64_t usedIn = 0;
    };
    // The key of the picture's copy as drawn at `p` with the blend and tint; false for one not kept.
    bool bakedKey(pixman_image_t* src, const Placement& p, Blend blend, Tint tint, BakedKey& key) const;
    const Baked* baked(const Surface& dst, pixman_image_t* src, int w, int h, const Placement& p, const Box& box,
                       Blend blend, Tint tint);
    void dropBaked(std::unordered_map<BakedKey, Baked, BakedHash>::iterator it);
    const Coverage* coverage(const pixman_image_t* img) const;

    std::unordered_map<const Image*, CacheEntry> cache_;
    std::unordered_map<BakedKey, Baked, BakedHash> baked_;
    // Placements drawn once, by the frame they were first drawn in: drawn alike again within a
    // few frames, they are kept.
    std::unordered_map<BakedKey, uint64_t, BakedHash> seen_;
    std::unordered_map<const pixman_image_t*, const Coverage*> covers_;
    std::unordered_map<const pixman_image_t*, const CacheEntry*> entries_;
    size_t bakedBytes_ = 0;
    size_t bakedThisFrame_ = 0;   // bytes of copies made since beginFrame()
    uint64_t frame_ = 1;
    bool caching_ = true;
    size_t sweepAt_ = 256;
    // The tint's scratch: one image over tintBuf_, made again only when it must grow.
    pixman_image_t* tintScratch(int w, int h);
    std::vector<uint32_t> tintBuf_;
    pixman_image_t* tintImg_ = nullptr;
    int tintW_ = 0, tintH_ = 0;
    std::vector<std::unique_ptr<std::vector<uint32_t>>> pool_;
    size_t poolTop_ = 0;
};

}  // namespace engine::render
