// Pixman compositing for the renderer: transforms, the tint through a component-alpha mask, the
// image cache and the scratch pool.
#include "engine/render/compositor.h"

#include <algorithm>
#include <cmath>

namespace engine::render {
namespace {

// Pixel coordinates are clamped here before they become ints: far beyond any surface, far inside
// the int range, so a picture parked at 1e8 turns into an empty box rather than an overflow.
constexpr double kCoordLimit = 1 << 24;
// pixman's 16.16 fixed point holds ±32767; we stay well inside it. A transform that needs more is
// a picture shrunk below half a pixel, which we skip.
constexpr double kFixedLimit = 16384;

pixman_color_t color16(unsigned r, unsigned g, unsigned b, unsigned a) {
    return {static_cast<uint16_t>(r * 257), static_cast<uint16_t>(g * 257), static_cast<uint16_t>(b * 257),
            static_cast<uint16_t>(a * 257)};
}

pixman_op_t pixmanOp(Blend b) {
    switch (b) {
        case Blend::Over: return PIXMAN_OP_OVER;
        case Blend::Add: return PIXMAN_OP_ADD;
        case Blend::OutReverse: return PIXMAN_OP_OUT_REVERSE;
        case Blend::Multiply: return PIXMAN_OP_MULTIPLY;
        case Blend::Screen: return PIXMAN_OP_SCREEN;
        case Blend::None: return PIXMAN_OP_DST;
    }
    return PIXMAN_OP_OVER;
}

// Unreferences a pixman image at scope end.
struct ImageRef {
    pixman_image_t* p;
    explicit ImageRef(pixman_image_t* i) : p(i) {}
    ~ImageRef() {
        if (p) pixman_image_unref(p);
    }
    ImageRef(const ImageRef&) = delete;
    ImageRef& operator=(const ImageRef&) = delete;
};

}  // namespace

Box Box::intersect(const Box& o) const {
    Box r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    if (r.empty()) return {};
    return r;
}

Box Box::unite(const Box& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

bool Xf::finite() const {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(tx) &&
           std::isfinite(ty);
}

Box boundsOf(const Xf& m, double w, double h) {
    if (!m.finite() || !(w > 0) || !(h > 0)) return {};
    double xs[4], ys[4];
    m.apply(0, 0, xs[0], ys[0]);
    m.apply(w, 0, xs[1], ys[1]);
    m.apply(0, h, xs[2], ys[2]);
    m.apply(w, h, xs[3], ys[3]);
    double minx = *std::min_element(xs, xs + 4), maxx = *std::max_element(xs, xs + 4);
    double miny = *std::min_element(ys, ys + 4), maxy = *std::max_element(ys, ys + 4);
    auto clampi = [](double v) { return static_cast<int>(std::clamp(v, -kCoordLimit, kCoordLimit)); };
    // A hair of slack so that exact integer edges do not grow a column of empty pixels.
    Box b{clampi(std::floor(minx + 1e-6)), clampi(std::floor(miny + 1e-6)), clampi(std::ceil(maxx - 1e-6)),
          clampi(std::ceil(maxy - 1e-6))};
    if (b.empty()) return {};
    return b;
}

Blend blendFromGl(unsigned src, unsigned dst) {
    constexpr unsigned kZero = 0, kOne = 1, kSrcColor = 0x300, kOneMinusSrcColor = 0x301, kSrcAlpha = 0x302,
                       kOneMinusSrcAlpha = 0x303, kDstColor = 0x306;
    // Pictures are premultiplied: a straight-alpha pair (SRC_ALPHA, x) means the same as (ONE, x).
    if (src == kSrcAlpha) src = kOne;
    if (src == kOne && dst == kOneMinusSrcAlpha) return Blend::Over;
    if (src == kOne && dst == kOne) return Blend::Add;
    if (src == kZero && dst == kOneMinusSrcAlpha) return Blend::OutReverse;
    if ((src == kDstColor && (dst == kZero || dst == kOneMinusSrcAlpha)) || (src == kZero && dst == kSrcColor))
        return Blend::Multiply;
    if (src == kOne && dst == kOneMinusSrcColor) return Blend::Screen;
    if (src == kZero && dst == kOne) return Blend::None;
    return Blend::Over;
}

ImageSurface::ImageSurface(Image& image) {
    s_.img = wrapImage(image);
    if (s_.img) {
        s_.width = image.width;
        s_.height = image.height;
        s_.clip = s_.bounds();
    }
}

ImageSurface::~ImageSurface() {
    if (s_.img) pixman_image_unref(s_.img);
}

pixman_image_t* wrapPixels(const uint32_t* px, int w, int h, int strideWords) {
    if (!px || w <= 0 || h <= 0) return nullptr;
    // pixman never writes through a source image; the const_cast only satisfies its signature.
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, const_cast<uint32_t*>(px), strideWords * 4);
}

pixman_image_t* wrapImage(const Image& img) {
    if (img.empty() || img.pixels.size() < static_cast<size_t>(img.width) * img.height) return nullptr;
    return wrapPixels(img.pixels.data(), img.width, img.height, img.width);
}

Compositor::~Compositor() {
    for (auto& [k, e] : cache_) pixman_image_unref(e.img);
    for (auto& [k, e] : scaled_) pixman_image_unref(e.img);
}

Compositor::Coverage Compositor::coverageOf(const Image& img) {
    Coverage c;
    int x0 = img.width, y0 = img.height, x1 = 0, y1 = 0;
    bool opaque = true;
    for (int y = 0; y < img.height; ++y) {
        const uint32_t* row = img.pixels.data() + static_cast<size_t>(y) * img.width;
        int first = -1, last = -1;
        for (int x = 0; x < img.width; ++x) {
            const uint32_t a = row[x] >> 24;
            if (a != 255) opaque = false;
            if (row[x] != 0) {
                if (first < 0) first = x;
                last = x;
            }
        }
        if (first >= 0) {
            x0 = std::min(x0, first);
            x1 = std::max(x1, last + 1);
            y0 = std::min(y0, y);
            y1 = y + 1;
        }
    }
    c.used = Box{x0, y0, x1, y1};
    if (c.used.empty()) c.used = {};
    c.opaque = opaque && !img.empty();
    return c;
}

const Compositor::Coverage* Compositor::coverage(const pixman_image_t* img) const {
    auto it = covers_.find(img);
    return it == covers_.end() ? nullptr : it->second;
}

const Compositor::Scaled* Compositor::scaled(const CacheEntry& from, pixman_image_t* src, int w, int h, int sw,
                                             int sh, Tint tint) {
    auto owner = from.ref.lock();
    if (!owner) return nullptr;
    const ScaledKey key{owner.get(), sw, sh, (uint32_t{tint.r} << 16) | (uint32_t{tint.g} << 8) | tint.b};
    if (auto it = scaled_.find(key); it != scaled_.end()) {
        if (!it->second.ref.expired()) return &it->second;
        covers_.erase(it->second.img);
        pixman_image_unref(it->second.img);
        scaledBytes_ -= it->second.pic.pixels.size() * 4;
        scaled_.erase(it);
    }
    // Bounded: past the limit everything made so far goes (it is made again as it is drawn).
    constexpr size_t kLimitBytes = size_t{192} << 20;
    const size_t bytes = static_cast<size_t>(sw) * sh * 4;
    if (bytes > kLimitBytes / 4) return nullptr;
    if (scaledBytes_ + bytes > kLimitBytes) {
        for (auto& [k, e] : scaled_) {
            covers_.erase(e.img);
            pixman_image_unref(e.img);
        }
        scaled_.clear();
        scaledBytes_ = 0;
    }
    Scaled made;
    made.ref = owner;
    made.pic.width = sw;
    made.pic.height = sh;
    made.pic.pixels.assign(static_cast<size_t>(sw) * sh, 0u);
    made.img = wrapImage(made.pic);
    if (!made.img) return nullptr;
    if (sw == w && sh == h) {
        std::copy(owner->pixels.begin(), owner->pixels.begin() + static_cast<std::ptrdiff_t>(made.pic.pixels.size()),
                  made.pic.pixels.begin());
    } else {
        // The same sampling as drawing the picture stretched at a whole-pixel place: bilinear,
        // edges taken to the border.
        pixman_transform_t t;
        pixman_transform_init_scale(&t, pixman_double_to_fixed(static_cast<double>(w) / sw),
                                    pixman_double_to_fixed(static_cast<double>(h) / sh));
        pixman_image_set_transform(src, &t);
        pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, made.img, 0, 0, 0, 0, 0, 0, sw, sh);
    }
    if (!tint.white()) {
        // Premultiplied: every colour channel times its tint, alpha as it stands.
        const uint32_t tr = tint.r, tg = tint.g, tb = tint.b;
        for (uint32_t& p : made.pic.pixels) {
            const uint32_t r = ((p >> 16) & 0xff) * tr, g = ((p >> 8) & 0xff) * tg, b = (p & 0xff) * tb;
            p = (p & 0xff000000u) | (((r + 127) / 255) << 16) | (((g + 127) / 255) << 8) | ((b + 127) / 255);
        }
    }
    made.cover = coverageOf(made.pic);
    scaledBytes_ += bytes;
    auto [it, inserted] = scaled_.emplace(key, std::move(made));
    covers_[it->second.img] = &it->second.cover;
    return &it->second;
}

pixman_image_t* Compositor::view(const ImagePtr& img) {
    if (!img || img->empty()) return nullptr;
    auto it = cache_.find(img.get());
    if (it != cache_.end()) {
        if (!it->second.ref.expired()) return it->second.img;
        covers_.erase(it->second.img);
        entries_.erase(it->second.img);
        pixman_image_unref(it->second.img);
        cache_.erase(it);
    }
    pixman_image_t* p = wrapImage(*img);
    if (!p) return nullptr;
    auto [at, inserted] = cache_.emplace(img.get(), CacheEntry{img, p, coverageOf(*img)});
    covers_[p] = &at->second.cover;
    entries_[p] = &at->second;
    if (cache_.size() > sweepAt_) sweep();
    return p;
}

void Compositor::sweep() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second.ref.expired()) {
            covers_.erase(it->second.img);
            entries_.erase(it->second.img);
            pixman_image_unref(it->second.img);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
    sweepAt_ = std::max<size_t>(256, cache_.size() * 2);
}

DrawResult Compositor::drawPicture(Surface& dst, pixman_image_t* src, int w, int h, const Xf& place, Blend blend,
                                   Tint tint, bool steady) {
    if (!dst.img || !src || w <= 0 || h <= 0) return DrawResult::Invisible;
    if (blend == Blend::None) return DrawResult::Invisible;
    if (caching_ && steady && tint.alpha > 0 && place.finite()) {
        auto e = entries_.find(src);
        const bool uprightPlace = std::fabs(place.b) < 1e-9 && std::fabs(place.c) < 1e-9;
        const double kx = std::fabs(place.a), ky = std::fabs(place.d);
        // At exactly the frame's scale (a picture the node does not stretch itself) the copy is
        // made at that size; any other size keeps its own and is stretched as it is drawn.
        // It is drawn unscaled, on whole pixels: only where the picture lands on them already, so
        // that nothing moves by the rounding.
        auto whole = [](double v) { return std::fabs(v - std::round(v)) < 1.0 / 64; };
        const bool atFrameScale = uprightPlace && (frameSx_ != 1 || frameSy_ != 1) &&
                                  std::fabs(kx - frameSx_) < 1e-6 && std::fabs(ky - frameSy_) < 1e-6 &&
                                  whole(place.tx) && whole(place.ty);
        const bool tinted = !tint.white() && blend != Blend::Add && blend != Blend::OutReverse;
        if (e != entries_.end() && (atFrameScale || tinted)) {
            const int sw = atFrameScale ? static_cast<int>(std::lround(w * kx)) : w;
            const int sh = atFrameScale ? static_cast<int>(std::lround(h * ky)) : h;
            if (sw > 0 && sh > 0) {
                const Tint bake = tinted ? tint : Tint{};
                if (const Scaled* c = scaled(*e->second, src, w, h, sw, sh, bake)) {
                    const Xf m = place.after(Xf{static_cast<double>(w) / sw, 0, 0, static_cast<double>(h) / sh, 0, 0});
                    Tint rest = tint;
                    if (tinted) rest.r = rest.g = rest.b = 255;
                    return drawPicture(dst, c->img, sw, sh, m, blend, rest, false);
                }
            }
        }
    }
    const Coverage* cover = caching_ ? coverage(src) : nullptr;
    // An upright picture covers the pixels whose centres it contains and takes its edge pixels to
    // the border (pad), so a stretched background has crisp edges instead of a half-faded rim. A
    // turned one is filtered against transparency, which smooths its slanted edges.
    const bool upright = std::fabs(place.b) < 1e-9 && std::fabs(place.c) < 1e-9;
    // Unscaled and upright, possibly mirrored: the picture snaps to whole pixels (a shift of under
    // half a pixel nobody sees) so that every destination pixel hits one source pixel centre and
    // pixman's unfiltered fast paths apply. Touch-driven pictures sit at fractional places.
    const bool unitAxes =
        upright && std::fabs(std::fabs(place.a) - 1) < 1e-9 && std::fabs(std::fabs(place.d) - 1) < 1e-9;
    auto centre = [](double v) { return std::clamp(std::ceil(v - 0.5), -kCoordLimit, kCoordLimit); };
    Xf m = place;
    if (unitAxes && m.finite()) {
        m.tx = centre(m.tx);
        m.ty = centre(m.ty);
    }
    const Box outer = boundsOf(m, w, h);
    if (outer.intersect(dst.clip).empty()) return DrawResult::Culled;
    if (tint.alpha == 0) return DrawResult::Invisible;
    Box box = outer;
    if (upright) {
        const double x0 = std::min(m.tx, m.a * w + m.tx), x1 = std::max(m.tx, m.a * w + m.tx);
        const double y0 = std::min(m.ty, m.d * h + m.ty), y1 = std::max(m.ty, m.d * h + m.ty);
        box = Box{static_cast<int>(centre(x0)), static_cast<int>(centre(y0)), static_cast<int>(centre(x1)),
                  static_cast<int>(centre(y1))};
    }
    // The picture's whole box is the reference of the sampling below, whatever part the clip lets
    // through: a part redrawn alone comes out exactly as it does in a whole frame.
    const Box full = box;
    box = box.intersect(dst.clip);
    if (box.empty()) return DrawResult::Invisible;

    const bool plainCopy = unitAxes && m.a > 0 && m.d > 0;
    if (plainCopy && cover) {
        // Only the part of the picture that is not transparent changes anything.
        const int ox = static_cast<int>(std::lround(m.tx)), oy = static_cast<int>(std::lround(m.ty));
        box = box.intersect(Box{cover->used.x0 + ox, cover->used.y0 + oy, cover->used.x1 + ox, cover->used.y1 + oy});
        if (box.empty()) return DrawResult::Drawn;
    }
    int srcX = 0, srcY = 0;
    if (plainCopy) {
        pixman_image_set_transform(src, nullptr);
        pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
        srcX = box.x0 - static_cast<int>(std::lround(m.tx));
        srcY = box.y0 - static_cast<int>(std::lround(m.ty));
    } else {
        const double det = m.a * m.d - m.b * m.c;
        if (!(std::fabs(det) > 1e-12)) return DrawResult::Invisible;
        // Destination -> picture, taken relative to the box corner so that the translation stays
        // within the picture's own size however far the picture sits from the surface origin.
        const double ia = m.d / det, ib = -m.b / det, ic = -m.c / det, id = m.a / det;
        // (pixman's source coordinates are 16.16 fixed point: a picture reaching far beyond the
        // surface takes the visible part's corner instead.)
        const bool nearRef = box.x0 - full.x0 < 16384 && box.y0 - full.y0 < 16384;
        const Box& ref = nearRef ? full : box;
        const double ox = ref.x0 - m.tx, oy = ref.y0 - m.ty;
        srcX = box.x0 - ref.x0;
        srcY = box.y0 - ref.y0;
        const double itx = ia * ox + ic * oy, ity = ib * ox + id * oy;
        if (std::fabs(ia) > kFixedLimit || std::fabs(ib) > kFixedLimit || std::fabs(ic) > kFixedLimit ||
            std::fabs(id) > kFixedLimit || std::fabs(itx) > kFixedLimit || std::fabs(ity) > kFixedLimit)
            return DrawResult::Invisible;
        pixman_transform_t t;
        t.matrix[0][0] = pixman_double_to_fixed(ia);
        t.matrix[0][1] = pixman_double_to_fixed(ic);
        t.matrix[0][2] = pixman_double_to_fixed(itx);
        t.matrix[1][0] = pixman_double_to_fixed(ib);
        t.matrix[1][1] = pixman_double_to_fixed(id);
        t.matrix[1][2] = pixman_double_to_fixed(ity);
        t.matrix[2][0] = 0;
        t.matrix[2][1] = 0;
        t.matrix[2][2] = pixman_fixed_1;
        pixman_image_set_transform(src, &t);
        pixman_image_set_filter(src, unitAxes ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }
    pixman_image_set_repeat(src, upright ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);

    // An opaque picture stood upright covers every pixel of its box with an opaque one (its edges
    // are taken to the border): over is a copy there.
    pixman_op_t op = pixmanOp(blend);
    if (cover && cover->opaque && upright && blend == Blend::Over && tint.alpha == 255 && tint.white())
        op = PIXMAN_OP_SRC;
    const int bw = box.width(), bh = box.height();
    const bool needsTint = !tint.white() && blend != Blend::OutReverse;
    // ADD has no destination term, so a component-alpha mask is an exact tint there; so is a
    // plain alpha mask for any operator. Other operators attenuate the destination by the
    // masked alpha per channel, which is not a tint: they go through a scratch image.
    if (!needsTint || blend == Blend::Add) {
        pixman_image_t* mask = nullptr;
        if (needsTint) {
            const pixman_color_t c = color16(tint.r * tint.alpha / 255, tint.g * tint.alpha / 255,
                                             tint.b * tint.alpha / 255, tint.alpha);
            mask = pixman_image_create_solid_fill(&c);
            pixman_image_set_component_alpha(mask, 1);
        } else if (tint.alpha < 255) {
            const pixman_color_t c = color16(0, 0, 0, tint.alpha);
            mask = pixman_image_create_solid_fill(&c);
        }
        ImageRef keep(mask);
        pixman_image_composite32(op, src, mask, dst.img, srcX, srcY, 0, 0, box.x0, box.y0, bw, bh);
        return DrawResult::Drawn;
    }

    // Tint: picture x (r, g, b, alpha) per channel into scratch (SRC writes every pixel of the
    // box), then the operator with the tinted picture as it stands.
    const size_t need = static_cast<size_t>(bw) * bh;
    if (tintBuf_.size() < need) tintBuf_.resize(need);
    ImageRef scratch(wrapPixels(tintBuf_.data(), bw, bh, bw));
    const pixman_color_t c =
        color16(tint.r * tint.alpha / 255, tint.g * tint.alpha / 255, tint.b * tint.alpha / 255, tint.alpha);
    ImageRef mask(pixman_image_create_solid_fill(&c));
    pixman_image_set_component_alpha(mask.p, 1);
    pixman_image_composite32(PIXMAN_OP_SRC, src, mask.p, scratch.p, srcX, srcY, 0, 0, 0, 0, bw, bh);
    pixman_image_composite32(op, scratch.p, nullptr, dst.img, 0, 0, 0, 0, box.x0, box.y0, bw, bh);
    return DrawResult::Drawn;
}

Surface Compositor::acquireScratch(int w, int h, bool clear) {
    Surface s;
    if (w <= 0 || h <= 0) return s;
    if (poolTop_ == pool_.size()) pool_.push_back(std::make_unique<std::vector<uint32_t>>());
    std::vector<uint32_t>& buf = *pool_[poolTop_++];
    const size_t n = static_cast<size_t>(w) * h;
    if (buf.size() < n) buf.resize(n);
    if (clear) std::fill(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(n), 0u);
    s.img = wrapPixels(buf.data(), w, h, w);
    s.width = w;
    s.height = h;
    s.clip = s.bounds();
    return s;
}

void Compositor::releaseScratch(Surface& s) {
    if (s.img) {
        pixman_image_unref(s.img);
        s.img = nullptr;
        if (poolTop_ > 0) --poolTop_;
    }
}

}  // namespace engine::render
