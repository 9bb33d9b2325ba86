// The renderer: walks the node tree in drawing order and composites every picture with pixman.
// Clipping nodes, wave grids and scroll views are drawn as groups (their subtree as one unit at
// their place in the order); transitions draw both scenes.
//
// [SECTION] walk and order   [SECTION] pictures   [SECTION] groups   [SECTION] frame and transitions
// [SECTION] render textures and host overlays
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "engine/director/director.h"
#include "engine/render/compositor.h"
#include "engine/scene/effects.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "engine/scene/widgets.h"

namespace engine {

using render::Blend;
using render::Box;
using render::DrawResult;
using render::Surface;
using render::Tint;
using render::Xf;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Picture pixel (u, v), rows top-down, onto the content rectangle of a node (y up).
Xf pictureToContent(int iw, int ih, double cw, double ch, bool flipX, bool flipY) {
    Xf f;
    f.a = (flipX ? -1.0 : 1.0) * cw / iw;
    f.tx = flipX ? cw : 0;
    f.d = (flipY ? 1.0 : -1.0) * ch / ih;
    f.ty = flipY ? 0 : ch;
    return f;
}

uint8_t channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

Tint tintOf(const Node* n) {
    const Color3B c = n->color();
    return {c.r, c.g, c.b, static_cast<uint8_t>(n->displayedOpacity())};
}

Box contentBox(const Node* n, const Xf& xf) {
    const Size s = n->contentSize();
    return render::boundsOf(xf, s.width, s.height);
}

// A 1-based fill of a pixel box (premultiplied colour) with OVER.
void fillBox(Surface& s, const Box& b, Color4B c) {
    const Box box = b.intersect(s.clip);
    if (box.empty() || c.a == 0) return;
    const unsigned a = c.a;
    pixman_color_t pc{static_cast<uint16_t>(c.r * a / 255 * 257), static_cast<uint16_t>(c.g * a / 255 * 257),
                      static_cast<uint16_t>(c.b * a / 255 * 257), static_cast<uint16_t>(a * 257)};
    pixman_box32_t pb{box.x0, box.y0, box.x1, box.y1};
    pixman_image_fill_boxes(a == 255 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, s.img, &pc, 1, &pb);
}

}  // namespace

struct Renderer::Impl {
    render::Compositor comp;
    RenderStats* stats = nullptr;

    struct Item {
        Node* node;
        Xf xf;  // node content space -> surface pixels
    };

    void count(DrawResult r) {
        if (r == DrawResult::Drawn) ++stats->drawn;
        else if (r == DrawResult::Culled) ++stats->culled;
    }

    // ---- [SECTION] walk and order -------------------------------------------------------------------

    static bool isGroup(Node* n) {
        if (auto* g = dynamic_cast<GridNode*>(n)) return g->waves().active;
        return dynamic_cast<ClippingNode*>(n) || dynamic_cast<ScrollView*>(n);
    }

    // Tree order (negative z below the parent, then the node, then the rest); a group is one item
    // and its subtree is walked when it is drawn.
    void collect(Node* n, const Xf& parent, std::vector<Item>& out) {
        if (!n || !n->isVisible()) return;
        const Xf xf = parent.after(Xf::from(n->nodeToParentTransform()));
        if (isGroup(n)) {
            out.push_back({n, xf});
            return;
        }
        collectChildren(n, xf, out, true);
    }

    void collectChildren(Node* n, const Xf& xf, std::vector<Item>& out, bool withSelf) {
        const auto& kids = n->children();
        size_t i = 0;
        for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) collect(kids[i].get(), xf, out);
        if (withSelf) out.push_back({n, xf});
        for (; i < kids.size(); ++i) collect(kids[i].get(), xf, out);
    }

    static void sortGlobal(std::vector<Item>& items) {
        std::stable_sort(items.begin(), items.end(),
                         [](const Item& a, const Item& b) { return a.node->globalZOrder() < b.node->globalZOrder(); });
    }

    void drawItems(Surface& s, std::vector<Item>& items) {
        sortGlobal(items);
        for (const Item& it : items) drawItem(s, it);
    }

    void drawTree(Surface& s, Node* root, const Xf& parent) {
        std::vector<Item> items;
        collect(root, parent, items);
        drawItems(s, items);
    }

    // Whether drawItem puts pixels of the node itself (not of its children) on the surface.
    static bool drawsItself(Node* n) {
        return dynamic_cast<Sprite*>(n) || dynamic_cast<Label*>(n) || dynamic_cast<ProgressTimer*>(n) ||
               dynamic_cast<Button*>(n) || dynamic_cast<RenderTexture*>(n);
    }

    // Pixel box an item may touch; particle systems have no size, so they count as unbounded. A
    // plain node or layer draws nothing of its own, whatever its content size (a layer's is the
    // whole window): only its children count, so a group over a layer of pictures stays the size
    // of the pictures.
    Box itemBounds(const Surface& s, const Item& it) {
        if (dynamic_cast<ParticleSystem*>(it.node)) return s.bounds();
        if (!drawsItself(it.node) && !isGroup(it.node)) return {};
        if (auto* g = dynamic_cast<GridNode*>(it.node); g && g->waves().active) return gridBox(s, g, it.xf);
        return contentBox(it.node, it.xf);
    }

    Box boundsOfItems(const Surface& s, const std::vector<Item>& items) {
        Box b;
        for (const Item& it : items) {
            if (auto* c = dynamic_cast<ClippingNode*>(it.node)) {
                std::vector<Item> inner;
                collectChildren(c, it.xf, inner, false);
                b = b.unite(boundsOfItems(s, inner));
            } else if (dynamic_cast<ScrollView*>(it.node)) {
                b = b.unite(contentBox(it.node, it.xf));
            } else {
                b = b.unite(itemBounds(s, it).intersect(s.bounds()));
            }
        }
        return b.intersect(s.bounds());
    }

    static void shift(std::vector<Item>& items, double dx, double dy) {
        for (Item& it : items) {
            it.xf.tx += dx;
            it.xf.ty += dy;
        }
    }

    // ---- [SECTION] pictures ----------------------------------------------------------------------------

    void drawItem(Surface& s, const Item& it) {
        Node* n = it.node;
        if (auto* c = dynamic_cast<ClippingNode*>(n)) return drawClipping(s, c, it.xf);
        if (auto* g = dynamic_cast<GridNode*>(n)) {
            if (g->waves().active) return drawGrid(s, g, it.xf);
            return;
        }
        if (auto* v = dynamic_cast<ScrollView*>(n)) return drawScrollView(s, v, it.xf);
        if (auto* rt = dynamic_cast<RenderTexture*>(n)) {
            pixman_image_t* img = render::wrapImage(rt->image());
            if (img) {
                drawContent(s, img, rt->image().width, rt->image().height, n, it.xf, Blend::Over, tintOf(n), false,
                            false);
                pixman_image_unref(img);
            }
            return;
        }
        if (auto* p = dynamic_cast<ParticleSystem*>(n)) return drawParticles(s, p, it.xf);
        if (auto* pt = dynamic_cast<ProgressTimer*>(n)) return drawProgress(s, pt, it.xf);
        if (auto* l = dynamic_cast<Label*>(n)) {
            const ImagePtr& img = l->image();
            // The label's picture is already rendered in its colour: only opacity applies here.
            Tint t{255, 255, 255, static_cast<uint8_t>(l->displayedOpacity())};
            if (img && !img->empty())
                drawContent(s, comp.view(img), img->width, img->height, n, it.xf, Blend::Over, t, false, false, true);
            return;
        }
        if (auto* b = dynamic_cast<Button*>(n)) {
            const ImagePtr& img = b->image();
            if (img && !img->empty())
                drawContent(s, comp.view(img), img->width, img->height, n, it.xf, Blend::Over, tintOf(n), false,
                            false, true);
            return;
        }
        if (auto* sp = dynamic_cast<Sprite*>(n)) {
            const ImagePtr& img = sp->image();
            if (img && !img->empty())
                drawContent(s, comp.view(img), img->width, img->height, n, it.xf,
                            render::blendFromGl(sp->blendSrc, sp->blendDst), tintOf(n), sp->isFlippedX(),
                            sp->isFlippedY(), true);
        }
    }

    // A picture stretched over the node's content rectangle.
    // `steady`: a picture of the cache on a node (see Compositor::drawPicture).
    void drawContent(Surface& s, pixman_image_t* img, int iw, int ih, Node* n, const Xf& xf, Blend blend, Tint tint,
                     bool flipX, bool flipY, bool steady = false) {
        const Size cs = n->contentSize();
        if (!img || !(cs.width > 0) || !(cs.height > 0)) return;
        const Xf m = xf.after(pictureToContent(iw, ih, cs.width, cs.height, flipX, flipY));
        count(comp.drawPicture(s, img, iw, ih, m, blend, tint, steady));
    }

    // Only the visible part of the bar's picture, cut on whole pixels of the picture.
    void drawProgress(Surface& s, ProgressTimer* pt, const Xf& xf) {
        const ImagePtr& img = pt->image();
        const Size cs = pt->contentSize();
        if (!img || img->empty() || !(cs.width > 0) || !(cs.height > 0)) return;
        const Rect r = pt->visibleRect();
        const double kx = img->width / cs.width, ky = img->height / cs.height;
        const int u0 = std::clamp(static_cast<int>(std::lround(r.minX() * kx)), 0, img->width);
        const int u1 = std::clamp(static_cast<int>(std::lround(r.maxX() * kx)), 0, img->width);
        const int v0 = std::clamp(static_cast<int>(std::lround((cs.height - r.maxY()) * ky)), 0, img->height);
        const int v1 = std::clamp(static_cast<int>(std::lround((cs.height - r.minY()) * ky)), 0, img->height);
        if (u1 <= u0 || v1 <= v0) return;
        pixman_image_t* part = render::wrapPixels(img->pixels.data() + static_cast<size_t>(v0) * img->width + u0,
                                                  u1 - u0, v1 - v0, img->width);
        // Part pixel (u, v) -> content (u0 + u, H - (v0 + v)) in picture units, then to content units.
        Xf f;
        f.a = 1 / kx;
        f.tx = u0 / kx;
        f.d = -1 / ky;
        f.ty = cs.height - v0 / ky;
        count(comp.drawPicture(s, part, u1 - u0, v1 - v0, xf.after(f), Blend::Over, tintOf(pt)));
        pixman_image_unref(part);
    }

    // Each particle: the texture as a square of the particle's size, centred on it, turned by its
    // rotation and multiplied by its colour.
    void drawParticles(Surface& s, ParticleSystem* ps, const Xf& xf) {
        const ParticleConfig& cfg = ps->config();
        const ImagePtr& tex = cfg.texture;
        pixman_image_t* img = comp.view(tex);
        if (!img) return;
        const Blend blend = render::blendFromGl(cfg.blend.src, cfg.blend.dst);
        const double tw = tex->width, th = tex->height;
        const Color3B nc = ps->color();
        const float opacity = ps->displayedOpacity() / 255.0f;
        for (const Particle& p : ps->emitter().particles()) {
            if (!(p.size > 0)) continue;
            const double rad = -p.rotation * kPi / 180.0;
            const double cs = std::cos(rad), sn = std::sin(rad);
            const double kx = p.size / tw, ky = p.size / th;
            // translate(pos) * rotate * scale * (u - w/2, h/2 - v)
            Xf m;
            m.a = cs * kx;
            m.b = sn * kx;
            m.c = sn * ky;   // -(-sin) * ky, the picture's rows run downwards
            m.d = -cs * ky;
            m.tx = p.pos.x - (m.a * tw / 2 + m.c * th / 2);
            m.ty = p.pos.y - (m.b * tw / 2 + m.d * th / 2);
            Tint t{channel(p.color.r * nc.r / 255.0f), channel(p.color.g * nc.g / 255.0f),
                   channel(p.color.b * nc.b / 255.0f), channel(p.color.a * opacity)};
            count(comp.drawPicture(s, img, tex->width, tex->height, xf.after(m), blend, t));
        }
    }

    // ---- [SECTION] groups -----------------------------------------------------------------------------

    // Stencil alpha -> binary A8 coverage. A threshold of 1 or more switches the alpha test off:
    // whatever the stencil draws counts.
    static void thresholdMask(const Surface& stencil, std::vector<uint8_t>& mask, int stride, float threshold) {
        const auto* px = reinterpret_cast<const uint32_t*>(pixman_image_get_data(stencil.img));
        const unsigned limit = threshold >= 1.0f ? 0u : static_cast<unsigned>(std::max(0.0f, threshold) * 255.0f);
        for (int y = 0; y < stencil.height; ++y) {
            const uint32_t* row = px + static_cast<size_t>(y) * stencil.width;
            uint8_t* out = mask.data() + static_cast<size_t>(y) * stride;
            for (int x = 0; x < stencil.width; ++x) out[x] = (row[x] >> 24) > limit ? 0xFF : 0;
        }
    }

    void drawClipping(Surface& s, ClippingNode* clip, const Xf& xf) {
        std::vector<Item> content;
        collectChildren(clip, xf, content, false);
        if (content.empty()) return;
        Node* stencilNode = clip->stencil();
        if (!stencilNode) {
            // Nothing to clip with: the children draw as they are.
            drawItems(s, content);
            return;
        }
        std::vector<Item> stencil;
        collect(stencilNode, xf, stencil);
        Box region = boundsOfItems(s, content).intersect(s.clip);
        if (!clip->isInverted()) region = region.intersect(boundsOfItems(s, stencil));
        if (region.empty()) {
            // Either nothing would show, or everything lies off the surface.
            if (!clip->isInverted() && stencil.empty()) return;
            ++stats->culled;
            return;
        }
        const int w = region.width(), h = region.height();
        shift(content, -region.x0, -region.y0);
        shift(stencil, -region.x0, -region.y0);

        Surface stencilSurf = comp.acquireScratch(w, h);
        drawItems(stencilSurf, stencil);
        const int stride = (w + 3) & ~3;
        std::vector<uint8_t> maskBits(static_cast<size_t>(stride) * h);
        thresholdMask(stencilSurf, maskBits, stride, clip->alphaThreshold());
        comp.releaseScratch(stencilSurf);

        Surface contentSurf = comp.acquireScratch(w, h);
        drawItems(contentSurf, content);
        pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8, w, h, reinterpret_cast<uint32_t*>(maskBits.data()),
                                                        stride);
        // Inside the stencil keeps the content (IN_REVERSE), outside it for an inverted stencil
        // (OUT_REVERSE); the clipped content then goes over what lies below.
        pixman_image_composite32(clip->isInverted() ? PIXMAN_OP_OUT_REVERSE : PIXMAN_OP_IN_REVERSE, mask, nullptr,
                                 contentSurf.img, 0, 0, 0, 0, 0, 0, w, h);
        pixman_image_unref(mask);
        const Box dst = region.intersect(s.clip);
        pixman_image_composite32(PIXMAN_OP_OVER, contentSurf.img, nullptr, s.img, dst.x0 - region.x0,
                                 dst.y0 - region.y0, 0, 0, dst.x0, dst.y0, dst.width(), dst.height());
        comp.releaseScratch(contentSurf);
    }

    static Size gridSize(GridNode* g) {
        const Size cs = g->contentSize();
        if (cs.width > 0 && cs.height > 0) return cs;
        return director().winSize();
    }

    // The grid's rectangle on the surface, widened by the wave amplitude the vertices travel.
    Box gridBox(const Surface& s, GridNode* g, const Xf& xf) {
        const Size gs = gridSize(g);
        const double amp = std::fabs(g->waves().amplitude);
        const Xf m = xf.after(Xf::translation(-amp, -amp));
        return render::boundsOf(m, gs.width + 2 * amp, gs.height + 2 * amp).intersect(s.bounds());
    }

    // One sheared strip per grid column (horizontal waves move whole columns up and down, so a
    // strip is exact) or per row (vertical waves). With both on, columns then rows: the second pass
    // reads the row height after the first pass moved it, an error far below a pixel.
    void warpStrips(Surface& dst, const Surface& src, const Box& srcBox, GridNode* g, const Xf& xf, bool columns) {
        const Size gs = gridSize(g);
        const auto& w = g->waves();
        const int cells = std::max(1, columns ? w.gridW : w.gridH);
        const double len = columns ? gs.width : gs.height;
        const double amp = std::fabs(w.amplitude);
        pixman_image_t* img = src.img;
        const Xf gInv = inverse(xf);
        const Box saved = dst.clip;
        for (int i = 0; i < cells; ++i) {
            const double p0 = len * i / cells, p1 = len * (i + 1) / cells;
            double d0, d1;
            if (columns) {
                d0 = g->displace({static_cast<float>(p0), 0}).y;
                d1 = g->displace({static_cast<float>(p1), 0}).y;
            } else {
                d0 = g->displace({0, static_cast<float>(p0)}).x;
                d1 = g->displace({0, static_cast<float>(p1)}).x;
            }
            const double k = (d1 - d0) / (p1 - p0);
            Xf shear;  // grid space: the cross coordinate moves by d0 + k (p - p0)
            if (columns) {
                shear.b = k;
                shear.ty = d0 - k * p0;
            } else {
                shear.c = k;
                shear.tx = d0 - k * p0;
            }
            // Surface pixel of the unwarped picture -> its warped place.
            const Xf warp = xf.after(shear).after(gInv).after(Xf::translation(srcBox.x0, srcBox.y0));
            // The strip's place on the surface: its cell band, rounded to whole pixels so that
            // neighbouring strips neither overlap nor leave a seam.
            Xf band = xf;
            Box strip;
            if (columns) {
                band = xf.after(Xf::translation(p0, -2 * amp));
                strip = render::boundsOf(band, p1 - p0, gs.height + 4 * amp);
                double ax, ay, bx, by;
                xf.apply(p0, 0, ax, ay);
                xf.apply(p1, 0, bx, by);
                if (std::fabs(xf.b) < 1e-9 && std::fabs(xf.c) < 1e-9) {
                    strip.x0 = static_cast<int>(std::lround(std::min(ax, bx)));
                    strip.x1 = static_cast<int>(std::lround(std::max(ax, bx)));
                }
            } else {
                band = xf.after(Xf::translation(-2 * amp, p0));
                strip = render::boundsOf(band, gs.width + 4 * amp, p1 - p0);
                double ax, ay, bx, by;
                xf.apply(0, p0, ax, ay);
                xf.apply(0, p1, bx, by);
                if (std::fabs(xf.b) < 1e-9 && std::fabs(xf.c) < 1e-9) {
                    strip.y0 = static_cast<int>(std::lround(std::min(ay, by)));
                    strip.y1 = static_cast<int>(std::lround(std::max(ay, by)));
                }
            }
            dst.clip = saved.intersect(strip);
            if (!dst.clip.empty()) comp.drawPicture(dst, img, src.width, src.height, warp, Blend::Over, Tint{});
        }
        dst.clip = saved;
    }

    // The waves of an upright grid as what they are: horizontal waves move each pixel column up or
    // down as a whole, vertical waves each row sideways. Per column (row) that is a whole-pixel
    // offset and a two-tap blend with the next pixel, the bilinear sample of a sheared strip with
    // its weight on pixman's 7 bits. The displacement is the same straight line between the grid's
    // vertices that the strips draw, and columns (rows) beyond the grid's own edges stay empty as
    // they do there. `src` and `dst` are box-sized, `xf` maps grid space to box pixels; only the
    // rows (columns) of `region` are written, each pixel from the picture alone, so a part
    // redrawn is the same as the whole.
    struct Shift {
        std::vector<int> off;
        std::vector<uint32_t> weight;  // of the second tap, 0..127
        std::vector<uint8_t> inside;   // within the grid's own edges
        std::vector<uint16_t> weight4; // the weight once per channel, for four pixels at a time
    };

#if defined(__SSE2__)
    // Four pixels at once, every channel widened to 16 bits (255 x 128 fits): the same sums as
    // lerp2. `wl` / `wh` hold the second tap's weight of pixels 0, 1 / 2, 3, once per channel.
    static __m128i lerp4(__m128i a, __m128i b, __m128i wl, __m128i wh) {
        const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(128);
        const __m128i lo = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), _mm_sub_epi16(full, wl)),
                          _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wl)),
            7);
        const __m128i hi = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), _mm_sub_epi16(full, wh)),
                          _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), wh)),
            7);
        return _mm_packus_epi16(lo, hi);
    }
#endif

    static uint32_t lerp2(uint32_t a, uint32_t b, uint32_t w) {
        const uint32_t iw = 128 - w;
        const uint32_t rb = (((a & 0x00ff00ffu) * iw + (b & 0x00ff00ffu) * w) >> 7) & 0x00ff00ffu;
        const uint32_t ag = ((((a >> 8) & 0x00ff00ffu) * iw + ((b >> 8) & 0x00ff00ffu) * w) >> 7) & 0x00ff00ffu;
        return rb | (ag << 8);
    }

    // Offsets along one axis: pixel i of the box (i + 0.5 at its centre) reads the picture at
    // i + off + weight / 128 along the cross axis.
    static void shiftsFor(GridNode* g, const Xf& xf, bool columns, int n, Shift& out) {
        const Size gs = gridSize(g);
        const auto& w = g->waves();
        const int cells = std::max(1, columns ? w.gridW : w.gridH);
        const double len = columns ? gs.width : gs.height;
        std::vector<double> vertex(static_cast<size_t>(cells) + 1);
        for (int i = 0; i <= cells; ++i) {
            const float p = static_cast<float>(len * i / cells);
            vertex[static_cast<size_t>(i)] = columns ? g->displace({p, 0}).y : g->displace({0, p}).x;
        }
        const double scale = columns ? xf.a : xf.d, origin = columns ? xf.tx : xf.ty;
        const double cross = columns ? xf.d : xf.a;  // grid displacement -> pixels across
        const double e0 = origin, e1 = origin + scale * len;
        const long lo = std::lround(std::min(e0, e1)), hi = std::lround(std::max(e0, e1));
        out.off.assign(static_cast<size_t>(n), 0);
        out.weight.assign(static_cast<size_t>(n), 0);
        out.inside.assign(static_cast<size_t>(n), 0);
        for (int i = 0; i < n; ++i) {
            if (i < lo || i >= hi) continue;
            const double p = (i + 0.5 - origin) / scale;
            const int cell = std::clamp(static_cast<int>(std::floor(p / len * cells)), 0, cells - 1);
            const double p0 = len * cell / cells, p1 = len * (cell + 1) / cells;
            const double d0 = vertex[static_cast<size_t>(cell)], d1 = vertex[static_cast<size_t>(cell) + 1];
            const double d = d0 + (d1 - d0) * (p - p0) / (p1 - p0);
            // pixman_fixed steps: the source place in 16.16, its weight the top 7 bits of the fraction
            const int64_t fx = static_cast<int64_t>(std::floor(-cross * d * 65536.0));
            out.off[static_cast<size_t>(i)] = static_cast<int>(fx >> 16);
            out.weight[static_cast<size_t>(i)] = static_cast<uint32_t>((fx >> 9) & 0x7f);
            out.inside[static_cast<size_t>(i)] = 1;
        }
        out.weight4.resize(static_cast<size_t>(n) * 4);
        for (size_t i = 0; i < static_cast<size_t>(n); ++i)
            for (size_t c = 0; c < 4; ++c) out.weight4[i * 4 + c] = static_cast<uint16_t>(out.weight[i]);
    }

#if defined(__x86_64__) || defined(__i386__)
    // Eight pixels at a time where the processor has AVX2 (the same sums as lerp4; a 256-bit
    // register is two 128-bit lanes, each doing what the SSE2 code does).
    __attribute__((target("avx2"))) static void lerpRun8(const uint32_t* A, const uint32_t* B, const uint16_t* w4,
                                                         int& xOut, int xb, uint32_t* d) {
        const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(128);
        int x = xOut;  // (kept in a register: the stores through d could alias xOut)
        for (; x + 8 <= xb; x += 8) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(A + x));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(B + x));
            const __m256i w0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w4 + 4 * x));
            const __m256i w1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w4 + 4 * x + 16));
            // pixels 0, 1 | 4, 5 and 2, 3 | 6, 7, as the unpacks take them
            const __m256i wl = _mm256_permute2x128_si256(w0, w1, 0x20), wh = _mm256_permute2x128_si256(w0, w1, 0x31);
            const __m256i lo = _mm256_srli_epi16(
                _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(a, zero), _mm256_sub_epi16(full, wl)),
                                 _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), wl)),
                7);
            const __m256i hi = _mm256_srli_epi16(
                _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(a, zero), _mm256_sub_epi16(full, wh)),
                                 _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), wh)),
                7);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), _mm256_packus_epi16(lo, hi));
        }
        xOut = x;
    }
#endif

    // Horizontal waves: runs of columns with the same offset; a row of the shifted picture is made
    // run by run, so the inner loop runs over neighbouring pixels of two source rows.
    struct ColumnRun {
        int xa, xb, off;
        bool inside;
    };
    static void columnRuns(const Shift& sh, const Box& region, std::vector<ColumnRun>& runs) {
        runs.clear();
        for (int xa = region.x0; xa < region.x1;) {
            const size_t a = static_cast<size_t>(xa);
            int xb = xa + 1;
            while (xb < region.x1 && sh.off[static_cast<size_t>(xb)] == sh.off[a] &&
                   sh.inside[static_cast<size_t>(xb)] == sh.inside[a])
                ++xb;
            runs.push_back({xa, xb, sh.off[a], sh.inside[a] != 0});
            xa = xb;
        }
    }

    static constexpr int kPrefetchRows = 4;

    // Row y of the shifted picture `src`, the runs' columns written to d[x].
    static void shiftedRow(const Surface& src, const Shift& sh, const std::vector<ColumnRun>& runs, int y,
                           const std::vector<uint32_t>& zeros, uint32_t* d) {
        const auto* in = reinterpret_cast<const uint32_t*>(pixman_image_get_data(src.img));
        const int W = src.width, H = src.height;
        const uint32_t* wt = sh.weight.data();
        for (const ColumnRun& run : runs) {
            if (!run.inside) {
                // columns outside the grid's own edges stay empty
                std::fill(d + run.xa, d + run.xb, 0u);
                continue;
            }
            const int ya = y + run.off, yb = ya + 1;
            const uint32_t* A = ya >= 0 && ya < H ? in + static_cast<size_t>(ya) * W : zeros.data();
            const uint32_t* B = yb >= 0 && yb < H ? in + static_cast<size_t>(yb) * W : zeros.data();
            int x = run.xa;
#if defined(__SSE2__)
            // The rows a few rows on are asked for now: each run reads a short piece of a row far
            // from the last one read, which the cache does not see coming.
            if (const int yp = yb + kPrefetchRows; yp < H && yp >= 0)
                for (int px = run.xa; px < run.xb; px += 16)
                    _mm_prefetch(reinterpret_cast<const char*>(in + static_cast<size_t>(yp) * W + px), _MM_HINT_T0);
            const uint16_t* w4 = sh.weight4.data();
#if defined(__x86_64__) || defined(__i386__)
            if (render::hasAvx2()) lerpRun8(A, B, w4, x, run.xb, d);
#endif
            for (; x + 4 <= run.xb; x += 4) {
                const __m128i a4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(A + x));
                const __m128i b4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(B + x));
                const __m128i wl = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w4 + 4 * x));
                const __m128i wh = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w4 + 4 * x + 8));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), lerp4(a4, b4, wl, wh));
            }
#endif
            for (; x < run.xb; ++x) d[x] = lerp2(A[x], B[x], wt[x]);
        }
    }

    // The shifted picture written out, the rows and columns of `region`.
    void shiftColumns(const Surface& src, Surface& dst, const Shift& sh, const Box& region) {
        columnRuns(sh, region, runs);
        auto* out = reinterpret_cast<uint32_t*>(pixman_image_get_data(dst.img));
        for (int y = region.y0; y < region.y1; ++y)
            shiftedRow(src, sh, runs, y, zeros, out + static_cast<size_t>(y) * dst.width);
    }

    // Horizontal waves put straight over the surface: the shifted picture is made one row at a
    // time into a row that stays in the cache and blended from there, never written out whole.
    // `region` is in the picture's pixels, (dx, dy) the picture's corner on the surface.
    void shiftColumnsOver(const Surface& src, Surface& dst, const Shift& sh, const Box& region, int dx, int dy) {
        columnRuns(sh, region, runs);
        if (shiftRow.size() < static_cast<size_t>(src.width)) shiftRow.resize(static_cast<size_t>(src.width));
        auto* out = reinterpret_cast<uint32_t*>(pixman_image_get_data(dst.img));
        const size_t outStride = static_cast<size_t>(pixman_image_get_stride(dst.img)) / 4;
        uint32_t* r = shiftRow.data();
        for (int y = region.y0; y < region.y1; ++y) {
            shiftedRow(src, sh, runs, y, zeros, r);
            uint32_t* d = out + static_cast<size_t>(y + dy) * outStride + dx;
            render::overRow(r + region.x0, d + region.x0, region.width());
        }
    }

    // Vertical waves: each row reads its source row at one offset.
    static void shiftRows(const Surface& src, Surface& dst, const Shift& sh, const Box& region) {
        const auto* in = reinterpret_cast<const uint32_t*>(pixman_image_get_data(src.img));
        auto* out = reinterpret_cast<uint32_t*>(pixman_image_get_data(dst.img));
        const int W = src.width;
        for (int y = region.y0; y < region.y1; ++y) {
            const size_t yi = static_cast<size_t>(y);
            uint32_t* d = out + yi * W;
            if (!sh.inside[yi]) {
                std::fill(d + region.x0, d + region.x1, 0u);
                continue;
            }
            const uint32_t* s = in + yi * W;
            const int o = sh.off[yi];
            const uint32_t w = sh.weight[yi];
            auto at = [&](int x) { return x >= 0 && x < W ? s[x] : 0u; };
            // Both taps inside the row for x in [lo, hi): the plain loop.
            const int lo = std::clamp(-o, region.x0, region.x1), hi = std::clamp(W - 1 - o, lo, region.x1);
            for (int x = region.x0; x < lo; ++x) d[x] = lerp2(at(x + o), at(x + o + 1), w);
            const uint32_t* p = s + o;
            int x = lo;
#if defined(__SSE2__)
            const __m128i w8 = _mm_set1_epi16(static_cast<short>(w));
            for (; x + 4 <= hi; x += 4) {
                const __m128i a4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x));
                const __m128i b4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x + 1));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), lerp4(a4, b4, w8, w8));
            }
#endif
            for (; x < hi; ++x) d[x] = lerp2(p[x], p[x + 1], w);
            for (int x = hi; x < region.x1; ++x) d[x] = lerp2(at(x + o), at(x + o + 1), w);
        }
    }

    // The upright grid's picture (box-sized) warped and put over `s`; false when the grid is turned.
    bool shiftGrid(Surface& s, const Surface& pic, const Box& box, GridNode* g, const Xf& xf) {
        if (std::fabs(xf.b) > 1e-9 || std::fabs(xf.c) > 1e-9) return false;
        const Box region0 = box.intersect(s.clip);
        if (region0.empty()) return true;
        const Box region{region0.x0 - box.x0, region0.y0 - box.y0, region0.x1 - box.x0, region0.y1 - box.y0};
        Xf local = xf;
        local.tx -= box.x0;
        local.ty -= box.y0;
        const auto& w = g->waves();
        const int bw = box.width(), bh = box.height();
        if (w.horizontal) {
            shiftsFor(g, local, true, bw, colShift);
            if (zeros.size() < static_cast<size_t>(bw)) zeros.assign(static_cast<size_t>(bw), 0u);
        }
        if (w.horizontal && !w.vertical) {
            shiftColumnsOver(pic, s, colShift, region, box.x0, box.y0);
            return true;
        }
        Surface out = comp.acquireScratch(bw, bh, false);
        if (w.vertical) shiftsFor(g, local, false, bh, rowShift);
        if (w.horizontal && w.vertical) {
            // The row pass reads whole rows of the column pass, over the rows it writes.
            Surface mid = comp.acquireScratch(bw, bh, false);
            shiftColumns(pic, mid, colShift, Box{0, region.y0, bw, region.y1});
            shiftRows(mid, out, rowShift, region);
            comp.releaseScratch(mid);
        } else {
            shiftRows(pic, out, rowShift, region);
        }
        pixman_image_composite32(PIXMAN_OP_OVER, out.img, nullptr, s.img, region.x0, region.y0, 0, 0, region0.x0,
                                 region0.y0, region.width(), region.height());
        // (the scratch holds only the region: releasing it forgets the rest)
        comp.releaseScratch(out);
        return true;
    }

    Shift colShift, rowShift;
    std::vector<uint32_t> zeros, shiftRow;
    std::vector<ColumnRun> runs;

    static Xf inverse(const Xf& m) {
        const double det = m.a * m.d - m.b * m.c;
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        const double inv = 1 / det;
        return {m.d * inv, -m.b * inv, -m.c * inv, m.a * inv, (m.c * m.ty - m.d * m.tx) * inv,
                (m.b * m.tx - m.a * m.ty) * inv};
    }

    void drawGrid(Surface& s, GridNode* g, const Xf& xf) {
        std::vector<Item> content;
        collectChildren(g, xf, content, false);
        if (content.empty()) return;
        // Only where the children draw, widened by how far the waves carry them: a grid over the
        // whole window usually holds a smaller picture, and every warped pixel costs.
        const int reach = static_cast<int>(std::ceil(std::fabs(g->waves().amplitude) *
                                                     std::max(std::fabs(xf.a) + std::fabs(xf.c),
                                                              std::fabs(xf.b) + std::fabs(xf.d)))) + 1;
        Box used = boundsOfItems(s, content);
        used = Box{used.x0 - reach, used.y0 - reach, used.x1 + reach, used.y1 + reach};
        const Box box = gridBox(s, g, xf).intersect(used);
        if (box.empty() || box.intersect(s.clip).empty()) {
            ++stats->culled;
            return;
        }
        const Box picBox{0, 0, box.width(), box.height()};
        Box rows = picBox;
        const Box drawn = gridRows.empty() ? s.clip : gridRows;
        gridRows = {};  // (the grids it holds take their own clip's)
        if (std::fabs(xf.b) < 1e-9 && std::fabs(xf.c) < 1e-9) {
            // Shifted columns read no row further than the waves carry them from the rows drawn
            // (a band, a changed part): only those rows of the picture are needed.
            rows = Box{0, drawn.y0 - box.y0 - reach - 1, box.width(), drawn.y1 - box.y0 + reach + 1}.intersect(picBox);
        }
        shift(content, -box.x0, -box.y0);
        // Only the waves move, frame after frame: a grid whose picture is drawn alike again (its
        // children, their looks and places, the same rows) keeps it and warps the kept one.
        GridPicture* kept = nullptr;
        bool keptReady = false;
        if (comp.caching()) {
            bool live = false;
            uint64_t sig = mix(mix(mix(ptr(g), static_cast<uint64_t>(box.x0) << 32 | static_cast<uint32_t>(box.y0)),
                                   static_cast<uint64_t>(box.x1) << 32 | static_cast<uint32_t>(box.y1)),
                               static_cast<uint64_t>(rows.y0) << 32 | static_cast<uint32_t>(rows.y1));
            for (const Item& i : content) sig = mix(sig, signature(i, live));
            if (!live) {
                if (gridPictures.size() > 16 && !gridPictures.count(g)) gridPictures.clear();
                GridPicture& gp = gridPictures[g];
                if (gp.sig == sig && gp.drawn) {
                    kept = &gp;
                    keptReady = true;
                } else if (gp.sig == sig) {
                    kept = &gp;  // drawn alike twice: drawn once more, into the kept picture
                    gp.pixels.assign(static_cast<size_t>(box.width()) * box.height(), 0u);
                    gp.drawn = true;
                } else {
                    gp.sig = sig;
                    gp.drawn = false;
                    gp.pixels.clear();
                }
            }
        }
        Surface pic;
        if (kept) {
            pic.img = render::wrapPixels(kept->pixels.data(), box.width(), box.height(), box.width());
            pic.width = box.width();
            pic.height = box.height();
        } else {
            pic = comp.acquireScratch(box.width(), box.height());
        }
        pic.clip = rows;
        if (!keptReady) drawItems(pic, content);
        const auto& w = g->waves();
        if ((w.horizontal || w.vertical) && shiftGrid(s, pic, box, g, xf)) {
            // drawn as shifted columns and rows
        } else if (w.horizontal && w.vertical) {
            Surface mid = comp.acquireScratch(box.width(), box.height());
            Xf local = xf;
            local.tx -= box.x0;
            local.ty -= box.y0;
            warpStrips(mid, pic, Box{0, 0, box.width(), box.height()}, g, local, true);
            warpStrips(s, mid, box, g, xf, false);
            comp.releaseScratch(mid);
        } else if (w.horizontal || w.vertical) {
            warpStrips(s, pic, box, g, xf, w.horizontal);
        } else {
            comp.drawPicture(s, pic.img, pic.width, pic.height, Xf::translation(box.x0, box.y0), Blend::Over, Tint{});
        }
        if (kept) pixman_image_unref(pic.img);
        else comp.releaseScratch(pic);
    }

    // A grid's picture kept from frame to frame, with the signature of what it was drawn from.
    struct GridPicture {
        uint64_t sig = 0;
        bool drawn = false;
        std::vector<uint32_t> pixels;
    };
    std::unordered_map<const GridNode*, GridPicture> gridPictures;

    // The view rectangle clips its strip; the scroll bar shows where the strip stands.
    void drawScrollView(Surface& s, ScrollView* v, const Xf& xf) {
        const Box view = contentBox(v, xf);
        const Box saved = s.clip;
        s.clip = saved.intersect(view);
        if (s.clip.empty()) {
            s.clip = saved;
            ++stats->culled;
            return;
        }
        std::vector<Item> content;
        collectChildren(v, xf, content, false);
        drawItems(s, content);

        const Size vs = v->contentSize();
        const Size inner = v->innerContainerSize();
        if (inner.width > vs.width && vs.width > 0) {
            constexpr double kBarThickness = 4;
            const Vec2 corner = v->scrollBarCorner();
            const double track = vs.width - 2 * corner.x;
            const double len = track * vs.width / inner.width;
            const double frac = std::clamp(-v->container()->positionX() / (inner.width - vs.width), 0.0f, 1.0f);
            const Xf bar = xf.after(Xf::translation(corner.x + (track - len) * frac, corner.y));
            const Color3B c = v->scrollBarColor();
            fillBox(s, render::boundsOf(bar, len, kBarThickness), Color4B{c.r, c.g, c.b, 100});
        }
        s.clip = saved;
    }

    // ---- [SECTION] damage ------------------------------------------------------------------------------

    // What one drawn item looked like in a frame: enough to tell whether its pixels can have
    // changed. The node is compared by address and never followed (it may be gone next frame).
    struct Mark {
        const Node* node;
        uint64_t sig;
        Box box;
    };

    static void makePictures(Node* n) {
        if (!n || !n->isVisible()) return;
        if (auto* l = dynamic_cast<Label*>(n)) (void)l->image();
        else if (auto* b = dynamic_cast<Button*>(n)) (void)b->image();
        for (const auto& c : n->children()) makePictures(c.get());
        if (auto* c = dynamic_cast<ClippingNode*>(n)) makePictures(c->stencil());
    }

    // The other bands' drawers (band 0 is this one), each with its own pictures and scratch.
    std::vector<std::unique_ptr<Impl>> bands;
    std::vector<RenderStats> bandStats;
    int bandThreads = 1;

    std::vector<Mark> marks;
    const Scene* markedScene = nullptr;
    bool markedTransition = false;
    bool forceFull = true;
    Image canvas;
    std::vector<DamageRect> damageOut;

    static uint64_t mix(uint64_t h, uint64_t v) {
        v += 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        v = (v ^ (v >> 30)) * 0xbf58476d1ce4e5b9ULL;
        v = (v ^ (v >> 27)) * 0x94d049bb133111ebULL;
        return h ^ (v ^ (v >> 31));
    }
    static uint64_t bits(double d) {
        uint64_t u;
        std::memcpy(&u, &d, sizeof u);
        return u;
    }
    static uint64_t ptr(const void* p) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)); }
    static uint64_t mixXf(uint64_t h, const Xf& m) {
        for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) h = mix(h, bits(v));
        return h;
    }
    static uint64_t mixText(uint64_t h, const std::string& t) {
        for (unsigned char c : t) h = mix(h, c);
        return mix(h, t.size());
    }

    static bool draws(Node* n) {
        return dynamic_cast<Sprite*>(n) || dynamic_cast<Label*>(n) || dynamic_cast<Button*>(n) ||
               dynamic_cast<ProgressTimer*>(n) || dynamic_cast<RenderTexture*>(n) || dynamic_cast<ParticleSystem*>(n) ||
               isGroup(n);
    }

    // Everything drawItem reads of an item, hashed; `live` is set for what moves on its own.
    uint64_t signature(const Item& it, bool& live) {
        Node* n = it.node;
        uint64_t h = mix(ptr(n), ptr(n->className()));
        h = mixXf(h, it.xf);
        const Size cs = n->contentSize();
        h = mix(mix(h, bits(cs.width)), bits(cs.height));
        const Tint t = tintOf(n);
        h = mix(h, (uint64_t{t.r} << 24) | (uint64_t{t.g} << 16) | (uint64_t{t.b} << 8) | t.alpha);
        auto inner = [&](Node* parent, bool children) {
            std::vector<Item> items;
            if (children) collectChildren(parent, it.xf, items, false);
            else collect(parent, it.xf, items);
            sortGlobal(items);
            for (const Item& i : items) h = mix(h, signature(i, live));
        };
        if (auto* c = dynamic_cast<ClippingNode*>(n)) {
            h = mix(mix(h, c->isInverted()), bits(c->alphaThreshold()));
            inner(c, true);
            if (c->stencil()) inner(c->stencil(), false);
        } else if (auto* g = dynamic_cast<GridNode*>(n)) {
            if (g->waves().active) live = true;  // the waves move every frame
        } else if (auto* v = dynamic_cast<ScrollView*>(n)) {
            const Size in = v->innerContainerSize();
            h = mix(mix(mix(h, bits(v->container()->positionX())), bits(in.width)), bits(in.height));
            inner(v, true);
        } else if (auto* rt = dynamic_cast<RenderTexture*>(n)) {
            h = mix(mix(h, ptr(&rt->image())), rt->revision());
        } else if (auto* p = dynamic_cast<ParticleSystem*>(n)) {
            const size_t count = p->emitter().particles().size();
            h = mix(mix(h, count), ptr(p->config().texture.get()));
            if (count) live = true;
        } else if (auto* pt = dynamic_cast<ProgressTimer*>(n)) {
            const Rect r = pt->visibleRect();
            h = mix(mix(h, ptr(pt->image().get())), bits(pt->percentage()));
            h = mix(mix(mix(mix(h, bits(r.origin.x)), bits(r.origin.y)), bits(r.size.width)), bits(r.size.height));
        } else if (auto* l = dynamic_cast<Label*>(n)) {
            h = mix(mixText(mixText(h, l->text()), l->fontFile()), bits(l->fontSize()));
            h = mix(h, ptr(l->image().get()));
        } else if (auto* b = dynamic_cast<Button*>(n)) {
            h = mix(h, ptr(b->image().get()));
        } else if (auto* sp = dynamic_cast<Sprite*>(n)) {
            h = mix(mix(mix(h, ptr(sp->image().get())), (uint64_t{sp->blendSrc} << 32) | sp->blendDst),
                    (sp->isFlippedX() ? 1u : 0u) | (sp->isFlippedY() ? 2u : 0u));
        }
        return h;
    }

    // Every pixel the item can touch.
    Box damageBox(const Surface& s, const Item& it) {
        Node* n = it.node;
        if (auto* c = dynamic_cast<ClippingNode*>(n)) {
            std::vector<Item> content;
            collectChildren(c, it.xf, content, false);
            return boundsOfItems(s, content);
        }
        if (auto* p = dynamic_cast<ParticleSystem*>(n)) {
            Box b;
            const ImagePtr& tex = p->config().texture;
            if (!tex || tex->empty()) return b;
            for (const Particle& q : p->emitter().particles()) {
                // The turned square of drawParticles lies within the circle through its corners.
                const double r = q.size * 0.7072 + 1;
                b = b.unite(render::boundsOf(it.xf.after(Xf::translation(q.pos.x - r, q.pos.y - r)), 2 * r, 2 * r));
            }
            return b.intersect(s.bounds());
        }
        if (auto* g = dynamic_cast<GridNode*>(n); g && g->waves().active) return gridBox(s, g, it.xf);
        return contentBox(n, it.xf).intersect(s.bounds());
    }

    static long long area(const Box& b) { return b.empty() ? 0 : static_cast<long long>(b.width()) * b.height(); }

    // Few boxes, none overlapping another much: the pair whose union wastes least is merged until
    // at most kMaxBoxes remain; most of the frame changed means all of it.
    static void merge(std::vector<Box>& boxes, const Box& frame) {
        constexpr size_t kMaxBoxes = 8;
        std::erase_if(boxes, [](const Box& b) { return b.empty(); });
        for (bool again = true; again;) {
            again = false;
            for (size_t i = 0; i < boxes.size() && !again; ++i)
                for (size_t j = i + 1; j < boxes.size() && !again; ++j)
                    if (!boxes[i].intersect(boxes[j]).empty()) {
                        boxes[i] = boxes[i].unite(boxes[j]);
                        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                        again = true;
                    }
        }
        while (boxes.size() > kMaxBoxes) {
            size_t bi = 0, bj = 1;
            long long best = -1;
            for (size_t i = 0; i < boxes.size(); ++i)
                for (size_t j = i + 1; j < boxes.size(); ++j) {
                    const long long waste = area(boxes[i].unite(boxes[j])) - area(boxes[i]) - area(boxes[j]);
                    if (best < 0 || waste < best) best = waste, bi = i, bj = j;
                }
            boxes[bi] = boxes[bi].unite(boxes[bj]);
            boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bj));
        }
        long long total = 0;
        for (const Box& b : boxes) total += area(b);
        if (total * 10 > area(frame) * 6) boxes = {frame};
    }

    // The items of this frame against the last: each changed, new or gone item's box, old and new.
    // Items that kept their look but changed order redraw the frame.
    bool diff(const std::vector<Mark>& now, const std::vector<bool>& liveNow, std::vector<Box>& out) {
        std::unordered_map<const Node*, size_t> before;
        before.reserve(marks.size());
        for (size_t i = 0; i < marks.size(); ++i) before.emplace(marks[i].node, i);
        std::vector<bool> seen(marks.size(), false);
        size_t lastIndex = 0;
        bool first = true;
        for (size_t i = 0; i < now.size(); ++i) {
            const Mark& m = now[i];
            auto f = before.find(m.node);
            if (f == before.end() || seen[f->second]) {
                out.push_back(m.box);
                continue;
            }
            const Mark& old = marks[f->second];
            seen[f->second] = true;
            if (!first && f->second < lastIndex) return false;  // reordered
            first = false;
            lastIndex = f->second;
            if (old.sig != m.sig || liveNow[i] || old.box.x0 != m.box.x0 || old.box.y0 != m.box.y0 ||
                old.box.x1 != m.box.x1 || old.box.y1 != m.box.y1) {
                out.push_back(old.box);
                out.push_back(m.box);
            }
        }
        for (size_t i = 0; i < marks.size(); ++i)
            if (!seen[i]) out.push_back(marks[i].box);
        return true;
    }

    // ---- [SECTION] frame and transitions ------------------------------------------------------------

    void drawScene(Surface& s, Scene* scene, const Xf& design) { drawTree(s, scene, design); }

    // Whether the first thing drawn of (sorted) `items` is an opaque picture over the whole clip:
    // then nothing of what lay there shows, and the black clear under it is skipped.
    bool opaqueUnder(const Surface& s, const std::vector<Item>& items) {
        for (const Item& it : items) {
            if (!drawsItself(it.node) && !isGroup(it.node) && !dynamic_cast<ParticleSystem*>(it.node)) continue;
            auto* sp = dynamic_cast<Sprite*>(it.node);
            if (!sp || dynamic_cast<Button*>(it.node) || dynamic_cast<Label*>(it.node)) return false;
            const ImagePtr& img = sp->image();
            const Size cs = sp->contentSize();
            if (!img || img->empty() || !(cs.width > 0) || !(cs.height > 0)) return false;
            const Xf m = it.xf.after(pictureToContent(img->width, img->height, cs.width, cs.height, sp->isFlippedX(),
                                                      sp->isFlippedY()));
            return comp.coversOpaque(s.clip, comp.view(img), img->width, img->height, m,
                                     render::blendFromGl(sp->blendSrc, sp->blendDst), tintOf(sp));
        }
        return false;
    }

    // The frame's part under the clip: black, then the items in order. `scene` is the scene the
    // items are of (its still bottom is kept for it).
    // `mayBuild` false only uses a still bottom that is there (a transition's frames: a bottom
    // drawn whole there would be a frame of twice the work while the screens change).
    void drawFrameItems(Surface& s, std::vector<Item>& items, const Scene* scene, bool mayBuild = true) {
        sortGlobal(items);
        findCovers(s, items);
        const size_t from = comp.caching() ? drawStillBottom(s, items, stillFor(scene, s), mayBuild) : 0;
        if (from == 0 && !opaqueUnder(s, items)) {
            openParts(s.clip, 0, parts);
            for (const Box& b : parts) fillBox(s, b, Color4B{0, 0, 0, 255});
        }
        for (size_t i = from; i < items.size(); ++i) drawOpen(s, items[i], i);
        covers.clear();
    }

    // Boxes of the clip that a large picture drawn later covers with opaque pixels (a tub's
    // front, a panel, a body): nothing drawn before it can show there, so nothing is drawn there
    // but it. Exact: over an opaque pixel puts down that pixel, whatever lay below.
    struct Cover {
        size_t item;
        Box box;
    };
    std::vector<Cover> covers;
    std::vector<Box> parts;
    mutable std::vector<Box> cutScratch;  // openParts' cuts under way
    // The rows a grid drawn in parts takes its picture for (all its parts', so that the picture
    // it keeps stays the same from part to part); empty: its clip's.
    Box gridRows;

    void findCovers(const Surface& s, const std::vector<Item>& items) {
        covers.clear();
        if (!comp.caching()) return;
        for (size_t i = 0; i < items.size(); ++i) {
            auto* sp = dynamic_cast<Sprite*>(items[i].node);
            if (!sp) continue;
            // (only large ones: each cover cuts what lies under it into more parts)
            const Box cb = contentBox(sp, items[i].xf).intersect(s.clip);
            if (cb.empty() || area(cb) * 16 < area(s.clip)) continue;
            const ImagePtr& img = sp->image();
            const Size cs = sp->contentSize();
            if (!img || img->empty() || !(cs.width > 0) || !(cs.height > 0)) continue;
            // (as drawItem draws it)
            const Xf m = items[i].xf.after(pictureToContent(img->width, img->height, cs.width, cs.height,
                                                            sp->isFlippedX(), sp->isFlippedY()));
            const Box r = comp.solidBox(s, comp.view(img), img->width, img->height, m,
                                        render::blendFromGl(sp->blendSrc, sp->blendDst), tintOf(sp), true);
            if (area(r) * 32 >= area(s.clip)) covers.push_back({i, r});
        }
    }

    // The parts of `clip` that no cover of an item from `first` on hides (a few boxes: past a
    // handful the covers left are not cut out, which only draws more).
    void openParts(const Box& clip, size_t first, std::vector<Box>& out) const {
        constexpr size_t kMaxParts = 12;
        out.assign(1, clip);
        for (const Cover& c : covers) {
            if (c.item < first) continue;
            std::vector<Box>& left = cutScratch;  // (kept: this runs for items of every frame)
            left.clear();
            for (const Box& b : out) {
                const Box o = b.intersect(c.box);
                if (o.empty()) {
                    left.push_back(b);
                    continue;
                }
                // above and below across the whole part, left and right beside the cover
                if (o.y0 > b.y0) left.push_back(Box{b.x0, b.y0, b.x1, o.y0});
                if (o.y1 < b.y1) left.push_back(Box{b.x0, o.y1, b.x1, b.y1});
                if (o.x0 > b.x0) left.push_back(Box{b.x0, o.y0, o.x0, o.y1});
                if (o.x1 < b.x1) left.push_back(Box{o.x1, o.y0, b.x1, o.y1});
            }
            if (left.size() > kMaxParts) break;
            out.swap(left);
        }
    }

    // Item i of the frame, drawn only where no later cover hides it.
    void drawOpen(Surface& s, const Item& it, size_t i) {
        if (covers.empty() || covers.back().item <= i) return drawItem(s, it);
        openParts(s.clip, i + 1, parts);
        if (parts.size() == 1 && parts[0].y0 == s.clip.y0 && parts[0].y1 == s.clip.y1 && parts[0].x0 == s.clip.x0 &&
            parts[0].x1 == s.clip.x1)
            return drawItem(s, it);
        if (dynamic_cast<Sprite*>(it.node)) {
            // A picture draws within its box: only the parts it reaches, and as a whole when one
            // part holds all of it.
            const Box box = contentBox(it.node, it.xf).intersect(s.clip);
            std::erase_if(parts, [&](const Box& b) { return b.intersect(box).empty(); });
            for (const Box& b : parts)
                if (b.contains(box)) return drawItem(s, it);
        }
        if (parts.empty()) {
            if (draws(it.node)) ++stats->culled;  // hidden whole
            return;
        }
        // Counted once, as drawn whole: drawn where any part draws it, culled where all cull it.
        RenderStats* outer = stats;
        RenderStats once{}, part{};
        once.culled = std::numeric_limits<int>::max();
        stats = &part;
        const Box saved = s.clip;
        Box hull;
        for (const Box& b : parts) hull = hull.unite(b);
        const std::vector<Box> todo = parts;
        for (const Box& b : todo) {
            s.clip = b;
            part = {};
            if (dynamic_cast<GridNode*>(it.node)) gridRows = hull;
            drawItem(s, it);
            gridRows = {};
            once.drawn = std::max(once.drawn, part.drawn);
            once.culled = std::min(once.culled, part.culled);
        }
        s.clip = saved;
        stats = outer;
        stats->drawn += once.drawn;
        stats->culled += once.drawn > 0 ? 0 : once.culled;
    }

    // A whole scene of a transition on the frame as drawFrameItems has it (its still bottom used
    // when there, not drawn whole).
    void drawSceneFrame(Surface& s, Scene* scene, const Xf& design) {
        std::vector<Item> items;
        collect(scene, design, items);
        drawFrameItems(s, items, scene, false);
    }

    // The frame's still bottom: the pictures drawn first (a background and what lies on it) that
    // look as they did in the last frame are kept drawn together in a frame-sized picture, put
    // down as one copy. Drawn again as soon as one of them changes, from the ones before it.
    // Returns how many of `items` it put down (0: none).
    struct StillBottom {
        const Scene* scene = nullptr;     // whose bottom it is
        uint64_t serial = 0;              // of that scene (another may take its place in memory)
        bool seen = false;                // the scene has been drawn with it since it was taken
        uint64_t usedIn = 0;              // the frame it was last drawn or made in
        std::vector<uint64_t> lastLooks;  // the leading pictures' signatures in the last frame
        uint64_t sig = 0;                 // of what `pixels` was drawn from
        size_t pictures = 0, items = 0;   // how many pictures it holds, up to which item
        bool ready = false;
        int rowsMade = 0;                 // made ahead, a part a frame: the rows of `area` done
        size_t size = 0;
        std::unique_ptr<uint32_t[]> pixels;  // frame-sized; a band's rows only are drawn
    };
    // Two: during a transition both scenes keep theirs, so that neither is drawn whole again when
    // it is the one showing, and the incoming scene's can be made before it first shows.
    StillBottom stills[2];
    uint64_t stillFrame = 0;
    uint64_t bottomMadeIn = 0;  // the last frame in which a still bottom was drawn whole
    const Scene* transitionTo = nullptr;  // the scene the fade drawn last brings in
    int transitionFrames = 0;             // frames of that fade's first half drawn

    StillBottom& stillFor(const Scene* scene, const Surface& s) {
        const uint64_t serial = scene ? scene->serial() : 0;
        for (StillBottom& b : stills)
            if (b.scene == scene && b.serial == serial) {
                b.usedIn = stillFrame;
                return b;
            }
        // Another scene takes a slot not drawn in this frame: one whose pixels are there already
        // (made anew, a frame's pixels are first touched, which costs as much as drawing it), or
        // else the one used least recently. It starts with no looks.
        const size_t n = static_cast<size_t>(s.width) * s.height;
        StillBottom* pick = nullptr;
        for (StillBottom& b : stills)
            if (b.usedIn != stillFrame && b.pixels && b.size == n) pick = &b;
        if (!pick) {
            pick = &stills[0];
            for (StillBottom& b : stills)
                if (b.usedIn < pick->usedIn) pick = &b;
        }
        pick->scene = scene;
        pick->serial = serial;
        pick->seen = false;
        pick->lastLooks.clear();
        pick->ready = false;
        pick->rowsMade = 0;
        pick->usedIn = stillFrame;
        return *pick;
    }

    // The leading plain pictures of (sorted) `items`, each with its look; `upTo[i]` the items up
    // to picture i.
    void bottomLooks(const std::vector<Item>& items, std::vector<uint64_t>& looks, std::vector<size_t>& upTo) {
        for (size_t i = 0; i < items.size(); ++i) {
            Node* n = items[i].node;
            if (!drawsItself(n) && !isGroup(n) && !dynamic_cast<ParticleSystem*>(n)) continue;  // draws nothing
            if (!dynamic_cast<Sprite*>(n) && !dynamic_cast<Label*>(n)) break;  // only plain pictures
            bool live = false;
            const uint64_t h = signature(items[i], live);
            if (live) break;
            looks.push_back(h);
            upTo.push_back(i + 1);
        }
    }

    static Box stillArea(const Surface& s) { return s.keep.empty() ? s.bounds() : s.keep.intersect(s.bounds()); }

    // What a still bottom of the first `count` looks on `s` was drawn from.
    static uint64_t stillSig(const Surface& s, const std::vector<uint64_t>& looks, size_t count) {
        const Box area = stillArea(s);
        uint64_t h = mix(mix(static_cast<uint64_t>(s.width) << 32 | static_cast<uint32_t>(s.height),
                             static_cast<uint64_t>(area.y0) << 32 | static_cast<uint32_t>(area.y1)),
                         static_cast<uint64_t>(area.x0) << 32 | static_cast<uint32_t>(area.x1));
        for (size_t i = 0; i < count; ++i) h = mix(h, looks[i]);
        return mix(h, count);
    }

    // Draws the rows `rows` (within the area) of the still bottom of `items` up to `upTo`.
    void drawBottomRows(const Surface& s, StillBottom& still, const std::vector<Item>& items, const Box& rows) {
        const size_t n = static_cast<size_t>(s.width) * s.height;
        if (!still.pixels || still.size != n) still.pixels.reset(new uint32_t[n]);
        still.size = n;
        Surface b;
        b.img = render::wrapPixels(still.pixels.get(), s.width, s.height, s.width);
        if (!b.img) return;
        b.width = s.width;
        b.height = s.height;
        b.clip = rows;
        b.keep = s.keep;
        const std::vector<Item> bottom(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(still.items));
        if (!opaqueUnder(b, bottom)) fillBox(b, b.clip, Color4B{0, 0, 0, 255});
        for (const Item& it : bottom) drawItem(b, it);  // (counted as drawn here)
        pixman_image_unref(b.img);
    }

    size_t drawStillBottom(Surface& s, const std::vector<Item>& items, StillBottom& still, bool mayBuild = true) {
        const Box area = stillArea(s);
        std::vector<uint64_t> looks;
        std::vector<size_t> upTo;
        bottomLooks(items, looks, upTo);
        size_t same = 0;
        while (same < looks.size() && same < still.lastLooks.size() && looks[same] == still.lastLooks[same]) ++same;
        if (!still.seen && !still.ready && still.rowsMade > 0 && still.pictures <= looks.size() &&
            stillSig(s, looks, still.pictures) == still.sig && s.clip.contains(area) &&
            (mayBuild || (area.height() - still.rowsMade) * 8 <= area.height())) {
            // Made in part ahead and still true: the rest of it now (counted below as put down).
            RenderStats uncounted;
            RenderStats* counted = stats;
            stats = &uncounted;
            drawBottomRows(s, still, items, Box{area.x0, area.y0 + still.rowsMade, area.x1, area.y1});
            stats = counted;
            still.rowsMade = area.height();
            still.ready = true;
        }
        still.seen = true;
        still.lastLooks = looks;
        if (!area.contains(s.clip)) return 0;
        const bool usable =
            still.ready && still.pictures <= looks.size() && stillSig(s, looks, still.pictures) == still.sig;
        if (!usable) {
            still.ready = false;
            still.rowsMade = 0;
            // One picture alone is no cheaper kept; and it is drawn only with a whole frame (or
            // band), whose drawing it replaces: a small changed part would pay a whole frame.
            if (same < 2 || !s.clip.contains(area) || !mayBuild) return 0;
            still.pictures = same;
            still.items = upTo[same - 1];
            still.sig = stillSig(s, looks, same);
            drawBottomRows(s, still, items, area);
            still.ready = true;
            bottomMadeIn = stillFrame;
        } else {
            stats->drawn += static_cast<int>(still.pictures);
        }
        auto* out = reinterpret_cast<uint32_t*>(pixman_image_get_data(s.img));
        const size_t stride = static_cast<size_t>(pixman_image_get_stride(s.img)) / 4;
        // (not under the covers of the pictures drawn over it)
        openParts(s.clip, still.items, parts);
        for (const Box& b : parts)
            for (int y = b.y0; y < b.y1; ++y)
                std::memcpy(out + static_cast<size_t>(y) * stride + b.x0,
                            still.pixels.get() + static_cast<size_t>(y) * s.width + b.x0,
                            static_cast<size_t>(b.width()) * 4);
        return still.items;
    }

    // The still bottom of a scene not showing yet, made for the frames where it shows: the rows
    // left shared out over the `calls` calls left, so that no frame carries the whole drawing (a
    // picture's pixels do not depend on the part of it drawn at a time). Begun again if the
    // bottom's looks change meanwhile; one not finished when the scene shows is drawn whole then,
    // as without it.
    void prepareStillBottom(const Surface& s, Scene* scene, const Xf& design, int calls) {
        // (not in a frame that drew a bottom whole already: the scene showing changed)
        if (!comp.caching() || bottomMadeIn == stillFrame) return;
        StillBottom& still = stillFor(scene, s);
        if (still.seen || still.ready) return;
        std::vector<Item> items;
        collect(scene, design, items);
        sortGlobal(items);
        std::vector<uint64_t> looks;
        std::vector<size_t> upTo;
        bottomLooks(items, looks, upTo);
        // What held still since the last call (a scene coming in may still be setting itself up:
        // pictures scaling or flying in): that part of its bottom is made.
        size_t same = 0;
        while (same < looks.size() && same < still.lastLooks.size() && looks[same] == still.lastLooks[same]) ++same;
        still.lastLooks = looks;
        if (same < 2) {
            still.rowsMade = 0;
            still.sig = 0;
            return;
        }
        const uint64_t sig = stillSig(s, looks, same);
        if (still.sig != sig) {
            still.rowsMade = 0;
            still.pictures = same;
            still.items = upTo[same - 1];
            still.sig = sig;
        }
        const Box area = stillArea(s);
        // (never more than an eighth a call: what is not made by the time the scene shows is
        // drawn then, as without it)
        const int parts = std::max(1, calls);
        const int step = std::min((area.height() - still.rowsMade + parts - 1) / parts, (area.height() + 7) / 8);
        const Box rows{area.x0, area.y0 + still.rowsMade, area.x1,
                       std::min(area.y1, area.y0 + still.rowsMade + step)};
        RenderStats unseen;  // (nothing of it is on this frame)
        RenderStats* counted = stats;
        stats = &unseen;
        drawBottomRows(s, still, items, rows);
        stats = counted;
        still.rowsMade += rows.height();
        if (still.rowsMade >= area.height()) still.ready = true;
    }

    void beginFrame() {
        comp.beginFrame();
        ++stillFrame;
    }

    // Whether drawTransition puts down every pixel of the clip itself (no black clear first).
    static bool coversFrame(TransitionKind k) { return k != TransitionKind::SlideInRight; }

    void drawTransition(Surface& s, const Director::ActiveTransition& tr, const Xf& design, double designW,
                        double designH) {
        const double p = std::clamp(tr.progress(), 0.0, 1.0);
        switch (tr.transition.kind) {
            case TransitionKind::Fade: {
                // Through black: the old scene darkens over the first half, the new one brightens.
                const bool first = p < 0.5;
                drawSceneFrame(s, first ? tr.from : tr.to, design);
                // The scene coming in is drawn from its second half on: its still bottom is made
                // in a frame of the first half after the one that built it, not in the frame where
                // it first shows.
                if (tr.to != transitionTo) {
                    transitionTo = tr.to;
                    transitionFrames = 0;
                }
                if (first && ++transitionFrames >= 2) {
                    // Spread over the frames left before the half (one spare), a part each.
                    const double step = director().animationInterval() > 0 ? director().animationInterval() : 1.0 / 60;
                    const double left = (tr.transition.duration / 2 - tr.elapsed) / step - 1;
                    prepareStillBottom(s, tr.to, design, static_cast<int>(std::clamp(std::floor(left), 1.0, 64.0)));
                }
                const double dark = first ? p * 2 : (1 - p) * 2;
                fillBox(s, s.bounds(), Color4B{0, 0, 0, static_cast<uint8_t>(std::lround(dark * 255))});
                return;
            }
            case TransitionKind::SlideInRight: {
                // The new scene comes in from the right and pushes the old one out to the left.
                drawScene(s, tr.from, design.after(Xf::translation(-designW * p, 0)));
                drawScene(s, tr.to, design.after(Xf::translation(designW * (1 - p), 0)));
                return;
            }
            case TransitionKind::SplitColumns:
            case TransitionKind::SplitRows: {
                // The old scene splits in three bands that slide apart in turns, uncovering the new one.
                drawSceneFrame(s, tr.to, design);
                // (every pixel of the old scene's picture is drawn, black where nothing lies)
                Surface old = comp.acquireScratch(s.width, s.height, false);
                drawSceneFrame(old, tr.from, design);
                const bool cols = tr.transition.kind == TransitionKind::SplitColumns;
                const Box saved = s.clip;
                constexpr int kBands = 3;
                for (int i = 0; i < kBands; ++i) {
                    const double dir = (i % 2 == 0) ? -1 : 1;
                    Box band = cols ? Box{s.width * i / kBands, 0, s.width * (i + 1) / kBands, s.height}
                                    : Box{0, s.height * i / kBands, s.width, s.height * (i + 1) / kBands};
                    const double off = dir * p * (cols ? s.height : s.width);
                    const double dx = cols ? 0 : std::round(off), dy = cols ? std::round(off) : 0;
                    band.x0 += static_cast<int>(dx);
                    band.x1 += static_cast<int>(dx);
                    band.y0 += static_cast<int>(dy);
                    band.y1 += static_cast<int>(dy);
                    s.clip = saved.intersect(band);
                    if (!s.clip.empty())
                        comp.drawPicture(s, old.img, old.width, old.height, Xf::translation(dx, dy), Blend::Over,
                                         Tint{});
                }
                s.clip = saved;
                comp.releaseScratch(old);
                return;
            }
            case TransitionKind::None: drawSceneFrame(s, tr.to, design); return;
        }
    }
};

Renderer::Renderer() : impl_(new Impl) { impl_->stats = &stats_; }

Renderer::~Renderer() { delete impl_; }

void Renderer::renderFrame(Image& frame) {
    stats_ = {};
    Director& d = director();
    const Size fs = d.frameSize();
    const int W = std::isfinite(fs.width) ? std::clamp(static_cast<int>(std::lround(fs.width)), 0, 16384) : 0;
    const int H = std::isfinite(fs.height) ? std::clamp(static_cast<int>(std::lround(fs.height)), 0, 16384) : 0;
    // The frame's pixels are kept from call to call (every pixel is drawn anew below).
    frame.width = W;
    frame.height = H;
    frame.pixels.resize(static_cast<size_t>(W) * H);
    if (W == 0 || H == 0) return;
    render::ImageSurface target(frame);
    Surface& s = target.surface();
    const Size ds = d.winSize();
    const double dw = ds.width > 0 ? ds.width : 768, dh = ds.height > 0 ? ds.height : 1024;
    // Exact fit: x and y stretched independently; design y runs up, frame rows run down.
    const Xf design{W / dw, 0, 0, -H / dh, 0, static_cast<double>(H)};
    impl_->beginFrame();
    if (const auto& tr = d.transition(); tr && tr->from && tr->to) {
        if (!Impl::coversFrame(tr->transition.kind)) fillBox(s, s.clip, Color4B{0, 0, 0, 255});
        impl_->drawTransition(s, *tr, design, dw, dh);
    } else if (Scene* scene = d.runningScene()) {
        std::vector<Impl::Item> items;
        impl_->collect(scene, design, items);
        impl_->drawFrameItems(s, items, scene);
    } else {
        fillBox(s, s.clip, Color4B{0, 0, 0, 255});
    }
}

const std::vector<DamageRect>& Renderer::updateCanvas() {
    stats_ = {};
    Impl& m = *impl_;
    m.damageOut.clear();
    Director& d = director();
    const Size fs = d.frameSize();
    const int W = std::isfinite(fs.width) ? std::clamp(static_cast<int>(std::lround(fs.width)), 0, 16384) : 0;
    const int H = std::isfinite(fs.height) ? std::clamp(static_cast<int>(std::lround(fs.height)), 0, 16384) : 0;
    if (m.canvas.width != W || m.canvas.height != H) {
        m.canvas.width = W;
        m.canvas.height = H;
        m.canvas.pixels.assign(static_cast<size_t>(W) * H, 0xFF000000u);
        m.forceFull = true;
    }
    if (W == 0 || H == 0) return m.damageOut;
    render::ImageSurface target(m.canvas);
    Surface& s = target.surface();
    const Size ds = d.winSize();
    const double dw = ds.width > 0 ? ds.width : 768, dh = ds.height > 0 ? ds.height : 1024;
    const Xf design{W / dw, 0, 0, -H / dh, 0, static_cast<double>(H)};
    m.beginFrame();

    const auto& tr = d.transition();
    const bool transition = tr && tr->from && tr->to;
    Scene* scene = transition ? nullptr : d.runningScene();
    std::vector<Impl::Item> items;
    std::vector<Impl::Mark> now;
    std::vector<bool> live;
    if (scene) {
        m.collect(scene, design, items);
        Impl::sortGlobal(items);
        for (const Impl::Item& it : items) {
            if (!Impl::draws(it.node)) continue;
            bool moving = false;
            const uint64_t sig = m.signature(it, moving);
            now.push_back({it.node, sig, m.damageBox(s, it)});
            live.push_back(moving);
        }
    }
    std::vector<Box> boxes;
    const bool full = m.forceFull || transition || m.markedTransition || scene != m.markedScene ||
                      !m.diff(now, live, boxes);
    if (full) boxes = {s.bounds()};
    else Impl::merge(boxes, s.bounds());
    m.marks = std::move(now);
    m.markedScene = scene;
    m.markedTransition = transition;
    m.forceFull = false;

    // Bands only for a scene, and only once its lazy pictures (a label renders its text when
    // first asked) are made here: the drawers then only read the nodes.
    const int nb = scene && !transition ? std::clamp(m.bandThreads, 1, 16) : 1;
    if (nb > 1) Impl::makePictures(scene);
    std::vector<Box> todo;
    for (const Box& b : boxes) {
        const Box c = b.intersect(s.bounds());
        if (c.empty()) continue;
        m.damageOut.push_back({c.x0, c.y0, c.width(), c.height()});
        todo.push_back(c);
    }
    if (nb <= 1) {
        for (const Box& c : todo) {
            s.clip = c;
            if (scene) {
                m.drawFrameItems(s, items, scene);
            } else {
                if (!transition || !Impl::coversFrame(tr->transition.kind)) fillBox(s, s.clip, Color4B{0, 0, 0, 255});
                if (transition) m.drawTransition(s, *tr, design, dw, dh);
            }
        }
    } else {
        while (static_cast<int>(m.bands.size()) < nb - 1) {
            m.bands.push_back(std::make_unique<Impl>());
        }
        m.bandStats.assign(static_cast<size_t>(nb), RenderStats{});
        auto drawBand = [&](int band) {
            Impl& drawer = band == 0 ? m : *m.bands[static_cast<size_t>(band) - 1];
            RenderStats* keep = drawer.stats;
            drawer.stats = &m.bandStats[static_cast<size_t>(band)];
            if (band != 0) drawer.beginFrame();
            drawer.comp.setCaching(m.comp.caching());
            Surface bs = s;  // the same pixels, this band's own clip
            // The band's share of the whole frame: the pictures it keeps as drawn hold only that.
            bs.keep = Box{0, H * band / nb, W, H * (band + 1) / nb};
            std::vector<Impl::Item> mine = items;
            for (const Box& c : todo) {
                const int y0 = c.y0 + c.height() * band / nb, y1 = c.y0 + c.height() * (band + 1) / nb;
                bs.clip = Box{c.x0, y0, c.x1, y1};
                if (bs.clip.empty()) continue;
                drawer.drawFrameItems(bs, mine, scene);
            }
            drawer.stats = keep;
        };
        std::vector<std::thread> workers;
        workers.reserve(static_cast<size_t>(nb) - 1);
        for (int b = 1; b < nb; ++b) workers.emplace_back(drawBand, b);
        drawBand(0);
        for (std::thread& t : workers) t.join();
        for (const RenderStats& bs : m.bandStats) {
            stats_.drawn += bs.drawn;
            stats_.culled += bs.culled;
        }
    }
    s.clip = s.bounds();
    return m.damageOut;
}

const Image& Renderer::canvas() const { return impl_->canvas; }

void Renderer::invalidate() { impl_->forceFull = true; }

void Renderer::setBandThreads(int n) { impl_->bandThreads = std::clamp(n, 1, 16); }

void Renderer::setCaching(bool on) {
    if (on != impl_->comp.caching()) impl_->forceFull = true;
    impl_->comp.setCaching(on);
}

void Renderer::renderNode(Image& target, Node* root) {
    stats_ = {};
    if (!root || target.empty()) return;
    render::ImageSurface t(target);
    if (!t.surface().img) return;
    const Xf flip{1, 0, 0, -1, 0, static_cast<double>(target.height)};
    impl_->comp.beginFrame();
    impl_->drawTree(t.surface(), root, flip);
}

// ---- [SECTION] render textures and host overlays ----------------------------------------------------

void Renderer::installRenderTexturePainter() {
    RenderTexture::setPainter([](Image& target, Node* n) {
        // One renderer for all textures: its picture cache outlives the single stroke.
        static Renderer painter;
        painter.renderNode(target, n);
    });
}

void Renderer::fillRect(Image& frame, int x, int y, int w, int h, Color4B c) {
    render::ImageSurface t(frame);
    if (!t.surface().img || w <= 0 || h <= 0) return;
    const long long x1 = static_cast<long long>(x) + w, y1 = static_cast<long long>(y) + h;
    fillBox(t.surface(), Box{x, y, static_cast<int>(std::min<long long>(x1, INT32_MAX)),
                             static_cast<int>(std::min<long long>(y1, INT32_MAX))},
            c);
}

void Renderer::strokeRect(Image& frame, int x, int y, int w, int h, Color4B c) {
    if (w <= 0 || h <= 0) return;
    fillRect(frame, x, y, w, 1, c);
    if (h > 1) fillRect(frame, x, y + h - 1, w, 1, c);
    if (h > 2) {
        fillRect(frame, x, y + 1, 1, h - 2, c);
        if (w > 1) fillRect(frame, x + w - 1, y + 1, 1, h - 2, c);
    }
}

void Renderer::drawImage(Image& frame, const Image& img, int x, int y, float scale) {
    render::ImageSurface t(frame);
    pixman_image_t* src = render::wrapImage(img);
    if (t.surface().img && src && scale > 0 && std::isfinite(scale)) {
        render::Compositor comp;
        comp.drawPicture(t.surface(), src, img.width, img.height, Xf{scale, 0, 0, scale, double(x), double(y)},
                         Blend::Over, Tint{});
    }
    if (src) pixman_image_unref(src);
}

}  // namespace engine
