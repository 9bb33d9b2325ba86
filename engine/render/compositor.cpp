// Pixman compositing for the renderer: transforms, the tint through a component-alpha mask, the
// image cache and the scratch pool.
#include "engine/render/compositor.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#include <cstring>
#include <iterator>

namespace engine::render {
namespace {

// Pixel coordinates are clamped here before they become ints: far beyond any surface, far inside
// the int range, so a picture parked at 1e8 turns into an empty box rather than an overflow.
constexpr double kCoordLimit = 1 << 24;
// pixman's 16.16 fixed point holds ±32767; we stay well inside it. A transform that needs more is
// a picture shrunk below half a pixel, which we skip.
constexpr double kFixedLimit = 16384;
// A kept copy unused for this many frames is let go (the screen it belonged to is gone, or its
// node moved on); a placement drawn once and not again within kSteadyFrames frames is forgotten.
constexpr uint64_t kKeepFrames = 90, kSteadyFrames = 8;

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

#if defined(__SSE2__)
// Four pixels times a per-channel factor, rounded as pixman's multiply: (x * m + 0x80) * 257 >> 16.
inline __m128i multiply4(__m128i px, __m128i m16) {
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(0x80), k257 = _mm_set1_epi16(0x101);
    const __m128i lo = _mm_mulhi_epu16(_mm_adds_epu16(_mm_mullo_epi16(_mm_unpacklo_epi8(px, zero), m16), half), k257);
    const __m128i hi = _mm_mulhi_epu16(_mm_adds_epu16(_mm_mullo_epi16(_mm_unpackhi_epi8(px, zero), m16), half), k257);
    return _mm_packus_epi16(lo, hi);
}
#endif

// Every channel of every pixel (alpha too) times the same channel of `mask`, rounded as pixman's
// component-alpha multiply: the numbers a solid component-alpha mask of that colour gives.
void multiplyChannels(uint32_t* px, int w, int h, int stride, uint32_t mask) {
    auto mul = [](uint32_t x, uint32_t m) {
        const uint32_t t = x * m + 0x80;
        return ((t >> 8) + t) >> 8;
    };
    const uint32_t ma = mask >> 24, mr = (mask >> 16) & 0xff, mg = (mask >> 8) & 0xff, mb = mask & 0xff;
#if defined(__SSE2__)
    const __m128i m16 = _mm_set_epi16(static_cast<short>(ma), static_cast<short>(mr), static_cast<short>(mg),
                                      static_cast<short>(mb), static_cast<short>(ma), static_cast<short>(mr),
                                      static_cast<short>(mg), static_cast<short>(mb));
#endif
    for (int y = 0; y < h; ++y) {
        uint32_t* row = px + static_cast<size_t>(y) * stride;
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= w; x += 4) {
            __m128i* at = reinterpret_cast<__m128i*>(row + x);
            _mm_storeu_si128(at, multiply4(_mm_loadu_si128(at), m16));
        }
#endif
        for (; x < w; ++x) {
            const uint32_t p = row[x];
            row[x] = (mul(p >> 24, ma) << 24) | (mul((p >> 16) & 0xff, mr) << 16) | (mul((p >> 8) & 0xff, mg) << 8) |
                     mul(p & 0xff, mb);
        }
    }
}


// The per-channel factors (alpha, red, green, blue as 0..255 in a pixel) of the mask that applies
// a tint and opacity: those of tintMask's component-alpha colour, or of its opacity alone.
constexpr uint32_t kNoFactors = 0xffffffffu;
uint32_t tintFactors(Tint tint, bool tinted) {
    const uint32_t a = tint.alpha;
    if (tinted) return (a << 24) | ((tint.r * a / 255) << 16) | ((tint.g * a / 255) << 8) | (tint.b * a / 255);
    return a * 0x01010101u;
}

#if defined(__SSE2__)
// Four premultiplied pixels over four, rounded as pixman's over: s + d * (255 - alpha(s)) / 255.
inline __m128i over4(__m128i src, __m128i dst) {
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(0x80), k257 = _mm_set1_epi16(0x101),
                  k255 = _mm_set1_epi16(0xff);
    const __m128i slo = _mm_unpacklo_epi8(src, zero), shi = _mm_unpackhi_epi8(src, zero);
    const __m128i ialo = _mm_sub_epi16(
        k255, _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3)));
    const __m128i iahi = _mm_sub_epi16(
        k255, _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3)));
    const __m128i lo =
        _mm_mulhi_epu16(_mm_adds_epu16(_mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), ialo), half), k257);
    const __m128i hi =
        _mm_mulhi_epu16(_mm_adds_epu16(_mm_mullo_epi16(_mm_unpackhi_epi8(dst, zero), iahi), half), k257);
    return _mm_adds_epu8(_mm_packus_epi16(lo, hi), src);
}
#endif

inline uint32_t over1(uint32_t src, uint32_t dst) {
    const uint32_t ia = 255 - (src >> 24);
    uint32_t out = 0;
    for (int sh = 0; sh < 32; sh += 8) {
        const uint32_t t = ((dst >> sh) & 0xff) * ia + 0x80;
        out |= std::min<uint32_t>(255, (((t >> 8) + t) >> 8) + ((src >> sh) & 0xff)) << sh;
    }
    return out;
}

#if defined(__x86_64__) || defined(__i386__)
// Eight pixels at a time where the processor has AVX2: the same sums as over4 in each 128-bit half.
__attribute__((target("avx2"))) void over8(const uint32_t* r, uint32_t* d, int& xOut, int x1) {
    // (a local count: the stores through d could alias xOut, which would keep it in memory)
    int x = xOut;
    const __m256i zero = _mm256_setzero_si256(), half = _mm256_set1_epi16(0x80), k257 = _mm256_set1_epi16(0x101),
                  k255 = _mm256_set1_epi16(0xff), alpha = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    for (; x + 8 <= x1; x += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r + x));
        if (_mm256_testz_si256(p, p)) continue;
        __m256i* at = reinterpret_cast<__m256i*>(d + x);
        if (static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(p, alpha), alpha))) ==
            0xffffffffu) {
            _mm256_storeu_si256(at, p);
            continue;
        }
        const __m256i dst = _mm256_loadu_si256(at);
        const __m256i slo = _mm256_unpacklo_epi8(p, zero), shi = _mm256_unpackhi_epi8(p, zero);
        const __m256i ialo = _mm256_sub_epi16(
            k255, _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(slo, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3)));
        const __m256i iahi = _mm256_sub_epi16(
            k255, _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(shi, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3)));
        const __m256i lo = _mm256_mulhi_epu16(
            _mm256_adds_epu16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dst, zero), ialo), half), k257);
        const __m256i hi = _mm256_mulhi_epu16(
            _mm256_adds_epu16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dst, zero), iahi), half), k257);
        _mm256_storeu_si256(at, _mm256_adds_epu8(_mm256_packus_epi16(lo, hi), p));
    }
    xOut = x;
}
#endif

// The longest run [a, b) of opaque pixels among `n` (a == b: none).
void longestOpaqueRun(const uint32_t* px, int n, int& a, int& b) {
    a = b = 0;
    int start = -1, x = 0;
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
#endif
    while (x < n) {
#if defined(__SSE2__)
        if (x + 4 <= n) {
            const int m = _mm_movemask_epi8(_mm_cmpeq_epi32(
                _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(px + x)), alpha), alpha));
            // four alike go by at once: all opaque within a run, none outside one
            if ((m == 0xffff && start >= 0) || (m == 0 && start < 0)) {
                x += 4;
                continue;
            }
        }
#endif
        const bool opaque = (px[x] >> 24) == 255;
        if (opaque && start < 0) start = x;
        if (!opaque && start >= 0) {
            if (x - start > b - a) a = start, b = x;
            start = -1;
        }
        ++x;
    }
    if (start >= 0 && n - start > b - a) a = start, b = n;
}

}  // namespace

#if defined(__x86_64__) || defined(__i386__)
bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

void overRow(const uint32_t* src, uint32_t* dst, int n) {
    int x = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (hasAvx2()) over8(src, dst, x, n);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
    for (; x + 4 <= n; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(p, zero)) == 0xffff) continue;
        __m128i* at = reinterpret_cast<__m128i*>(dst + x);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(p, alpha), alpha)) == 0xffff)
            _mm_storeu_si128(at, p);
        else
            _mm_storeu_si128(at, over4(p, _mm_loadu_si128(at)));
    }
#endif
    for (; x < n; ++x)
        if (src[x]) dst[x] = over1(src[x], dst[x]);
}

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
    if (tintImg_) pixman_image_unref(tintImg_);
    for (auto& [k, e] : cache_) pixman_image_unref(e.img);
    for (auto& [k, e] : baked_) pixman_image_unref(e.img);
}

Compositor::Coverage Compositor::coverageOf(const Image& img) {
    // A decoded picture comes with its coverage (worked out on the decoding thread); any other
    // is scanned here, the same way.
    const PixelCoverage p = img.coverage ? *img.coverage : scanCoverage(img);
    Coverage c;
    c.used = Box{p.x0, p.y0, p.x1, p.y1};
    if (c.used.empty()) c.used = {};
    c.opaque = p.opaque;
    return c;
}

const Compositor::Coverage* Compositor::coverage(const pixman_image_t* img) const {
    auto it = covers_.find(img);
    return it == covers_.end() ? nullptr : it->second;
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

Compositor::Placement Compositor::placementOf(const Xf& place, int w, int h) {
    Placement p;
    // An upright picture covers the pixels whose centres it contains and takes its edge pixels to
    // the border (pad), so a stretched background has crisp edges instead of a half-faded rim. A
    // turned one is filtered against transparency, which smooths its slanted edges.
    p.upright = std::fabs(place.b) < 1e-9 && std::fabs(place.c) < 1e-9;
    // Unscaled and upright, possibly mirrored: the picture snaps to whole pixels (a shift of under
    // half a pixel nobody sees) so that every destination pixel hits one source pixel centre and
    // pixman's unfiltered fast paths apply. Touch-driven pictures sit at fractional places.
    p.unitAxes =
        p.upright && std::fabs(std::fabs(place.a) - 1) < 1e-9 && std::fabs(std::fabs(place.d) - 1) < 1e-9;
    auto centre = [](double v) { return std::clamp(std::ceil(v - 0.5), -kCoordLimit, kCoordLimit); };
    p.m = place;
    if (p.unitAxes && p.m.finite()) {
        p.m.tx = centre(p.m.tx);
        p.m.ty = centre(p.m.ty);
    }
    p.plainCopy = p.unitAxes && p.m.a > 0 && p.m.d > 0;
    p.outer = boundsOf(p.m, w, h);
    p.full = p.outer;
    if (p.upright && !p.outer.empty()) {
        const Xf& m = p.m;
        const double x0 = std::min(m.tx, m.a * w + m.tx), x1 = std::max(m.tx, m.a * w + m.tx);
        const double y0 = std::min(m.ty, m.d * h + m.ty), y1 = std::max(m.ty, m.d * h + m.ty);
        p.full = Box{static_cast<int>(centre(x0)), static_cast<int>(centre(y0)), static_cast<int>(centre(x1)),
                     static_cast<int>(centre(y1))};
    }
    return p;
}

bool Compositor::samplingOf(const Placement& p, const Box& box, Sampling& out) {
    const Xf& m = p.m;
    out.upright = p.upright;
    if (p.plainCopy) {
        out.transformed = false;
        out.srcX = box.x0 - static_cast<int>(std::lround(m.tx));
        out.srcY = box.y0 - static_cast<int>(std::lround(m.ty));
        return true;
    }
    const double det = m.a * m.d - m.b * m.c;
    if (!(std::fabs(det) > 1e-12)) return false;
    // Destination -> picture, taken relative to the box corner so that the translation stays
    // within the picture's own size however far the picture sits from the surface origin.
    // The picture's whole box is the reference of the sampling, whatever part is drawn: a
    // part redrawn alone comes out exactly as it does in a whole frame.
    const double ia = m.d / det, ib = -m.b / det, ic = -m.c / det, id = m.a / det;
    // (pixman's source coordinates are 16.16 fixed point: a picture reaching far beyond the
    // surface takes the visible part's corner instead.)
    const bool nearRef = box.x0 - p.full.x0 < 16384 && box.y0 - p.full.y0 < 16384;
    const Box& ref = nearRef ? p.full : box;
    const double ox = ref.x0 - m.tx, oy = ref.y0 - m.ty;
    out.srcX = box.x0 - ref.x0;
    out.srcY = box.y0 - ref.y0;
    const double itx = ia * ox + ic * oy, ity = ib * ox + id * oy;
    if (std::fabs(ia) > kFixedLimit || std::fabs(ib) > kFixedLimit || std::fabs(ic) > kFixedLimit ||
        std::fabs(id) > kFixedLimit || std::fabs(itx) > kFixedLimit || std::fabs(ity) > kFixedLimit)
        return false;
    pixman_transform_t& t = out.t;
    t.matrix[0][0] = pixman_double_to_fixed(ia);
    t.matrix[0][1] = pixman_double_to_fixed(ic);
    t.matrix[0][2] = pixman_double_to_fixed(itx);
    t.matrix[1][0] = pixman_double_to_fixed(ib);
    t.matrix[1][1] = pixman_double_to_fixed(id);
    t.matrix[1][2] = pixman_double_to_fixed(ity);
    t.matrix[2][0] = 0;
    t.matrix[2][1] = 0;
    t.matrix[2][2] = pixman_fixed_1;
    out.transformed = true;
    out.bilinear = !p.unitAxes;
    return true;
}

void Compositor::applySampling(pixman_image_t* src, const Sampling& s) {
    if (s.transformed) {
        pixman_image_set_transform(src, &s.t);
        pixman_image_set_filter(src, s.bilinear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    } else {
        pixman_image_set_transform(src, nullptr);
        pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
    }
    pixman_image_set_repeat(src, s.upright ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
}

bool Compositor::ownRows(pixman_image_t* src, const Sampling& s, int bw, int bh) {
    if (!ownSampling_ || !s.transformed || !s.bilinear || !s.upright) return false;
    const auto* px = reinterpret_cast<const uint32_t*>(pixman_image_get_data(src));
    if (!px || pixman_image_get_format(src) != PIXMAN_a8r8g8b8) return false;
    return rows_.begin(px, pixman_image_get_width(src), pixman_image_get_height(src),
                       static_cast<size_t>(pixman_image_get_stride(src)) / 4, s.t, s.srcX, s.srcY, bw, bh);
}

pixman_image_t* Compositor::tintMask(Tint tint, bool tinted) {
    if (tinted) {
        const pixman_color_t c = color16(tint.r * tint.alpha / 255, tint.g * tint.alpha / 255,
                                         tint.b * tint.alpha / 255, tint.alpha);
        pixman_image_t* mask = pixman_image_create_solid_fill(&c);
        pixman_image_set_component_alpha(mask, 1);
        return mask;
    }
    if (tint.alpha < 255) {
        const pixman_color_t c = color16(0, 0, 0, tint.alpha);
        return pixman_image_create_solid_fill(&c);
    }
    return nullptr;
}

size_t Compositor::BakedHash::operator()(const BakedKey& k) const {
    uint64_t h = reinterpret_cast<uintptr_t>(k.img) ^ (uint64_t{k.tint} << 32);
    for (uint64_t v : k.m) {
        h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        h = (h ^ (h >> 29)) * 0xbf58476d1ce4e5b9ULL;
    }
    return static_cast<size_t>(h ^ (h >> 32));
}

void Compositor::dropBaked(std::unordered_map<BakedKey, Baked, BakedHash>::iterator it) {
    pixman_image_unref(it->second.img);
    bakedBytes_ -= it->second.pic.pixels.size() * 4;
    baked_.erase(it);
}

void Compositor::beginFrame() {
    ++frame_;
    bakedThisFrame_ = 0;
    if (frame_ % 32 != 0) return;
    for (auto it = baked_.begin(); it != baked_.end();) {
        auto next = std::next(it);
        if (frame_ - it->second.usedIn > kKeepFrames || it->second.ref.expired()) dropBaked(it);
        it = next;
    }
    std::erase_if(seen_, [this](const auto& e) { return frame_ - e.second > kSteadyFrames; });
}

bool Compositor::bakedKey(pixman_image_t* src, const Placement& p, Blend blend, Tint tint, BakedKey& key) const {
    auto e = entries_.find(src);
    if (e == entries_.end()) return false;
    const bool tinted = !tint.white() && blend != Blend::OutReverse;
    key = BakedKey{e->second->ref.lock().get(), {}, tinted ? (uint32_t{tint.r} << 24) | (uint32_t{tint.g} << 16) |
                                                             (uint32_t{tint.b} << 8) | tint.alpha
                                                       : 0xffffff00u | tint.alpha};
    if (!key.img) return false;
    const double parts[6] = {p.m.a, p.m.b, p.m.c, p.m.d, p.m.tx, p.m.ty};
    for (int i = 0; i < 6; ++i) std::memcpy(&key.m[i], &parts[i], sizeof(double));
    return true;
}

const Compositor::Baked* Compositor::baked(const Surface& dst, pixman_image_t* src, int w, int h,
                                           const Placement& p, const Box& box, Blend blend, Tint tint) {
    auto e = entries_.find(src);
    if (e == entries_.end()) return nullptr;
    const Box at = p.full.intersect(dst.keep.empty() ? dst.bounds() : dst.keep.intersect(dst.bounds()));
    if (!at.contains(box)) return nullptr;
    // (a picture reaching far beyond the surface samples from its visible part; not kept)
    if (at.empty() || at.x0 - p.full.x0 >= 16384 || at.y0 - p.full.y0 >= 16384) return nullptr;
    const bool tinted = !tint.white() && blend != Blend::OutReverse;
    BakedKey key{};
    if (!bakedKey(src, p, blend, tint, key)) return nullptr;
    if (auto it = baked_.find(key); it != baked_.end()) {
        Baked& b = it->second;
        if (!b.ref.expired() && b.at.contains(box)) {
            b.usedIn = frame_;
            return &b;
        }
        // (a copy for another surface, or for a picture at this address that died)
        dropBaked(it);
    }
    // Kept only once drawn alike in an earlier frame: a node that moves, turns, pulses or fades
    // never is, and costs no copy.
    auto [seen, first] = seen_.try_emplace(key, frame_);
    if (first || frame_ - seen->second > kSteadyFrames) {
        seen->second = frame_;
        return nullptr;
    }
    if (seen->second == frame_) return nullptr;
    // Bounded: past the limit the copies not drawn in this frame go first.
    constexpr size_t kLimitBytes = size_t{192} << 20;
    const size_t bytes = static_cast<size_t>(at.width()) * at.height() * 4;
    // A scene comes in with all its still pictures at once, and they would all be copied in its
    // second frame (a stall of many frames' work in the bath). At most about a surface's worth of
    // copies a frame instead: the others are drawn afresh meanwhile, the same pixels, and kept in
    // the frames that follow.
    const size_t budget = std::max<size_t>(size_t{1} << 20, static_cast<size_t>(dst.width) * dst.height * 4);
    if (bakedThisFrame_ > 0 && bakedThisFrame_ + bytes > budget) return nullptr;
    if (bytes > kLimitBytes / 4) return nullptr;
    if (bakedBytes_ + bytes > kLimitBytes) {
        for (auto it = baked_.begin(); it != baked_.end();) {
            auto next = std::next(it);
            if (it->second.usedIn != frame_) dropBaked(it);
            it = next;
        }
        if (bakedBytes_ + bytes > kLimitBytes) return nullptr;
    }
    Baked made;
    made.ref = e->second->ref;
    made.at = at;
    made.pic.width = at.width();
    made.pic.height = at.height();
    made.pic.pixels.assign(static_cast<size_t>(at.width()) * at.height(), 0u);
    made.img = wrapImage(made.pic);
    if (!made.img) return nullptr;
    Sampling smp;
    if (!samplingOf(p, at, smp)) {
        pixman_image_unref(made.img);
        return nullptr;
    }
    // What drawing afresh composites with the operator: the sampled picture times the tint and
    // opacity (the same mask, the same arithmetic), here written as it stands.
    if (ownRows(src, smp, at.width(), at.height())) {
        // (the copy starts transparent: only the rows and columns that can take a visible pixel
        // of the picture are sampled)
        const Box& used = e->second->cover.used;
        int i0 = 0, j0 = 0, i1 = 0, j1 = 0;
        rows_.reach(used.x0, used.y0, used.x1, used.y1, i0, j0, i1, j1);
        uint32_t* out = made.pic.pixels.data();
        const auto pw = static_cast<size_t>(made.pic.width);
        for (int j = j0; j < j1; ++j) rows_.row(j, i0, i1, out + static_cast<size_t>(j) * pw);
        if (const uint32_t f = tintFactors(tint, tinted); f != kNoFactors && i1 > i0)
            multiplyChannels(out + static_cast<size_t>(j0) * pw + i0, i1 - i0, j1 - j0, made.pic.width, f);
    } else {
        applySampling(src, smp);
        ImageRef mask(tintMask(tint, tinted));
        pixman_image_composite32(PIXMAN_OP_SRC, src, mask.p, made.img, smp.srcX, smp.srcY, 0, 0, 0, 0, at.width(),
                                 at.height());
    }
    made.cover = coverageOf(made.pic);
    made.usedIn = frame_;
    bakedBytes_ += bytes;
    bakedThisFrame_ += bytes;
    seen_.erase(seen);
    auto [it, inserted] = baked_.emplace(key, std::move(made));
    return &it->second;
}

bool Compositor::coversOpaque(const Box& area, pixman_image_t* src, int w, int h, const Xf& imageToDst, Blend blend,
                              Tint tint) const {
    if (!caching_ || !src || w <= 0 || h <= 0 || area.empty()) return false;
    if (blend != Blend::Over || tint.alpha != 255 || !imageToDst.finite()) return false;
    const Coverage* cover = coverage(src);
    if (!cover || !cover->opaque) return false;
    const Placement p = placementOf(imageToDst, w, h);
    if (!p.upright) return false;
    // (a tint leaves alpha as it stands: an opaque picture stays opaque)
    return p.full.contains(area);
}

void Compositor::Coverage::findSolid(const uint32_t* px, int w, int h, size_t stride) const {
    solidKnown = true;
    solid = {};
    if (used.empty()) return;
    // Each row's longest run of opaque pixels; then, from a few rows spread over the picture (and
    // its widest run), the run stretched up and down over the rows that hold it. Not the largest
    // box there is, but near it for the shapes pictures have (rounded, cut at an edge), in one
    // pass over the pixels.
    std::vector<int> a(static_cast<size_t>(h), 0), b(static_cast<size_t>(h), 0);
    int widest = -1;
    for (int y = used.y0; y < used.y1; ++y) {
        longestOpaqueRun(px + static_cast<size_t>(y) * stride, w, a[static_cast<size_t>(y)], b[static_cast<size_t>(y)]);
        if (widest < 0 || b[static_cast<size_t>(y)] - a[static_cast<size_t>(y)] >
                              b[static_cast<size_t>(widest)] - a[static_cast<size_t>(widest)])
            widest = y;
    }
    long long best = 0;
    auto tryRow = [&](int y) {
        const int ra = a[static_cast<size_t>(y)], rb = b[static_cast<size_t>(y)];
        if (rb <= ra) return;
        int y0 = y, y1 = y + 1;
        while (y0 > 0 && a[static_cast<size_t>(y0) - 1] <= ra && b[static_cast<size_t>(y0) - 1] >= rb) --y0;
        while (y1 < h && a[static_cast<size_t>(y1)] <= ra && b[static_cast<size_t>(y1)] >= rb) ++y1;
        const long long area = static_cast<long long>(rb - ra) * (y1 - y0);
        if (area > best) {
            best = area;
            solid = Box{ra, y0, rb, y1};
        }
    };
    if (widest >= 0) tryRow(widest);
    for (int k = 1; k < 8; ++k) tryRow(used.y0 + (used.y1 - used.y0) * k / 8);
}

Box Compositor::solidBox(const Surface& dst, pixman_image_t* src, int w, int h, const Xf& place, Blend blend,
                          Tint tint, bool steady) const {
    if (!caching_ || !src || w <= 0 || h <= 0 || blend != Blend::Over || tint.alpha == 0 || !place.finite())
        return {};
    const Coverage* cover = coverage(src);
    if (!cover) return {};
    const Placement p = placementOf(place, w, h);
    // (what drawPicture would not draw at all covers nothing)
    const Box box = p.full.intersect(dst.clip);
    Sampling smp;
    if (box.empty() || !samplingOf(p, box, smp)) return {};
    Box solid;
    if (cover->opaque && p.upright && tint.alpha == 255) {
        // (a tint leaves alpha as it stands)
        solid = p.full;
    } else if (p.plainCopy && tint.white() && tint.alpha == 255) {
        if (!cover->solidKnown)
            cover->findSolid(reinterpret_cast<const uint32_t*>(pixman_image_get_data(src)), w, h,
                             static_cast<size_t>(pixman_image_get_stride(src)) / 4);
        const int ox = static_cast<int>(std::lround(p.m.tx)), oy = static_cast<int>(std::lround(p.m.ty));
        const Box& c = cover->solid;
        solid = c.empty() ? Box{} : Box{ox + c.x0, oy + c.y0, ox + c.x1, oy + c.y1};
    } else if (steady) {
        // A kept copy's pixels are those drawn afresh: its opaque rows are the picture's there.
        BakedKey key{};
        if (!bakedKey(src, p, blend, tint, key)) return {};
        auto it = baked_.find(key);
        if (it == baked_.end() || it->second.ref.expired()) return {};
        const Baked& b = it->second;
        if (!b.cover.solidKnown) b.cover.findSolid(b.pic.pixels.data(), b.pic.width, b.pic.height, b.pic.width);
        const Box& c = b.cover.solid;
        solid = c.empty() ? Box{} : Box{b.at.x0 + c.x0, b.at.y0 + c.y0, b.at.x0 + c.x1, b.at.y0 + c.y1};
    }
    return solid.intersect(dst.clip);
}

DrawResult Compositor::drawPicture(Surface& dst, pixman_image_t* src, int w, int h, const Xf& place, Blend blend,
                                   Tint tint, bool steady) {
    if (!dst.img || !src || w <= 0 || h <= 0) return DrawResult::Invisible;
    if (blend == Blend::None) return DrawResult::Invisible;
    const Placement p = placementOf(place, w, h);
    if (p.outer.intersect(dst.clip).empty()) return DrawResult::Culled;
    if (tint.alpha == 0) return DrawResult::Invisible;
    Box box = p.full.intersect(dst.clip);
    if (box.empty()) return DrawResult::Invisible;

    // (an unscaled, upright picture at full colour is drawn as it stands anyway: a copy of it
    // would save nothing)
    const bool plain = p.plainCopy && tint.white() && tint.alpha == 255;
    if (caching_ && steady && !plain) {
        if (const Baked* b = baked(dst, src, w, h, p, box, blend, tint)) {
            // Only the part of the copy that is not transparent changes anything.
            const Box used{b->cover.used.x0 + b->at.x0, b->cover.used.y0 + b->at.y0, b->cover.used.x1 + b->at.x0,
                           b->cover.used.y1 + b->at.y0};
            box = box.intersect(used);
            if (box.empty()) return DrawResult::Drawn;
            if (b->cover.opaque && blend == Blend::Over) {
                // An opaque copy over is a copy, row by row at the pace of memory.
                auto* out = reinterpret_cast<uint32_t*>(pixman_image_get_data(dst.img));
                const size_t stride = static_cast<size_t>(pixman_image_get_stride(dst.img)) / 4;
                for (int y = box.y0; y < box.y1; ++y)
                    std::memcpy(out + static_cast<size_t>(y) * stride + box.x0,
                                b->pic.pixels.data() + static_cast<size_t>(y - b->at.y0) * b->pic.width +
                                    (box.x0 - b->at.x0),
                                static_cast<size_t>(box.width()) * 4);
                return DrawResult::Drawn;
            }
            if (blend == Blend::Over) {
                auto* out = reinterpret_cast<uint32_t*>(pixman_image_get_data(dst.img));
                const size_t stride = static_cast<size_t>(pixman_image_get_stride(dst.img)) / 4;
                // (its opaque box, once known, is copied)
                const Box& c = b->cover.solid;
                const Box solid = b->cover.solidKnown && !c.empty()
                                      ? Box{b->at.x0 + c.x0, b->at.y0 + c.y0, b->at.x0 + c.x1, b->at.y0 + c.y1}.intersect(box)
                                      : Box{};
                for (int y = box.y0; y < box.y1; ++y) {
                    const uint32_t* from =
                        b->pic.pixels.data() + static_cast<size_t>(y - b->at.y0) * b->pic.width + (box.x0 - b->at.x0);
                    uint32_t* to = out + static_cast<size_t>(y) * stride + box.x0;
                    if (y >= solid.y0 && y < solid.y1) {
                        const int l = solid.x0 - box.x0, r = solid.x1 - box.x0;
                        overRow(from, to, l);
                        std::memcpy(to + l, from + l, static_cast<size_t>(r - l) * 4);
                        overRow(from + r, to + r, box.width() - r);
                    } else {
                        overRow(from, to, box.width());
                    }
                }
                return DrawResult::Drawn;
            }
            pixman_image_composite32(pixmanOp(blend), b->img, nullptr, dst.img, box.x0 - b->at.x0, box.y0 - b->at.y0,
                                     0, 0, box.x0, box.y0, box.width(), box.height());
            return DrawResult::Drawn;
        }
    }
    const Coverage* cover = caching_ ? coverage(src) : nullptr;
    if (p.plainCopy && cover) {
        // Only the part of the picture that is not transparent changes anything.
        const int ox = static_cast<int>(std::lround(p.m.tx)), oy = static_cast<int>(std::lround(p.m.ty));
        box = box.intersect(Box{cover->used.x0 + ox, cover->used.y0 + oy, cover->used.x1 + ox, cover->used.y1 + oy});
        if (box.empty()) return DrawResult::Drawn;
    }
    Sampling smp;
    if (!samplingOf(p, box, smp)) return DrawResult::Invisible;
    const int srcX = smp.srcX, srcY = smp.srcY;

    // An opaque picture stood upright covers every pixel of its box with an opaque one (its edges
    // are taken to the border): over is a copy there.
    pixman_op_t op = pixmanOp(blend);
    if (cover && cover->opaque && p.upright && blend == Blend::Over && tint.alpha == 255 && tint.white())
        op = PIXMAN_OP_SRC;
    const int bw = box.width(), bh = box.height();
    const bool needsTint = !tint.white() && blend != Blend::OutReverse;
    if (p.plainCopy && !needsTint && tint.alpha == 255 && (op == PIXMAN_OP_OVER || op == PIXMAN_OP_SRC)) {
        // Unscaled and upright: the picture's own rows, copied or put over as they stand.
        const auto* in = reinterpret_cast<const uint32_t*>(pixman_image_get_data(src));
        const size_t inStride = static_cast<size_t>(pixman_image_get_stride(src)) / 4;
        auto* out = reinterpret_cast<uint32_t*>(pixman_image_get_data(dst.img));
        const size_t stride = static_cast<size_t>(pixman_image_get_stride(dst.img)) / 4;
        for (int y = 0; y < bh; ++y) {
            const uint32_t* from = in + static_cast<size_t>(srcY + y) * inStride + srcX;
            uint32_t* to = out + static_cast<size_t>(box.y0 + y) * stride + box.x0;
            if (op == PIXMAN_OP_SRC) std::memcpy(to, from, static_cast<size_t>(bw) * 4);
            else overRow(from, to, bw);
        }
        return DrawResult::Drawn;
    }
    auto* out = reinterpret_cast<uint32_t*>(pixman_image_get_data(dst.img));
    const size_t stride = static_cast<size_t>(pixman_image_get_stride(dst.img)) / 4;
    if ((op == PIXMAN_OP_OVER || op == PIXMAN_OP_SRC || needsTint) && ownRows(src, smp, bw, bh)) {
        // Scaled upright: sampled here, a row at a time, and put over while it is in the cache.
        if (op == PIXMAN_OP_SRC) {
            for (int y = 0; y < bh; ++y) rows_.row(y, 0, bw, out + static_cast<size_t>(box.y0 + y) * stride + box.x0);
            return DrawResult::Drawn;
        }
        const uint32_t f = tintFactors(tint, needsTint);
        if (op == PIXMAN_OP_OVER) {
            // Samples that take nothing of the picture's visible part are transparent: over leaves
            // those pixels as they are.
            int i0 = 0, j0 = 0, i1 = bw, j1 = bh;
            if (cover) rows_.reach(cover->used.x0, cover->used.y0, cover->used.x1, cover->used.y1, i0, j0, i1, j1);
            if (rowBuf_.size() < static_cast<size_t>(bw)) rowBuf_.resize(static_cast<size_t>(bw));
            uint32_t* r = rowBuf_.data();
            for (int y = j0; y < j1; ++y) {
                rows_.row(y, i0, i1, r);
                if (f != kNoFactors) multiplyChannels(r + i0, i1 - i0, 1, bw, f);
                overRow(r + i0, out + static_cast<size_t>(box.y0 + y) * stride + box.x0 + i0, i1 - i0);
            }
            return DrawResult::Drawn;
        }
        // Another operator with a tint: the tinted samples in the scratch, put down with it.
        pixman_image_t* scratch = tintScratch(bw, bh);
        if (!scratch) return DrawResult::Invisible;
        for (int y = 0; y < bh; ++y) rows_.row(y, 0, bw, tintBuf_.data() + static_cast<size_t>(y) * tintW_);
        multiplyChannels(tintBuf_.data(), bw, bh, tintW_, f);
        pixman_image_composite32(op, scratch, nullptr, dst.img, 0, 0, 0, 0, box.x0, box.y0, bw, bh);
        return DrawResult::Drawn;
    }
    applySampling(src, smp);
    if (!needsTint) {
        ImageRef mask(tintMask(tint, false));
        pixman_image_composite32(op, src, mask.p, dst.img, srcX, srcY, 0, 0, box.x0, box.y0, bw, bh);
        return DrawResult::Drawn;
    }
    // Tint: the operator takes the picture times (r, g, b, alpha) per channel, which a
    // component-alpha mask is not (it attenuates the destination per channel too). The picture is
    // sampled into scratch (pixman's fast paths), multiplied there as that mask would, and put
    // down with the operator as it stands.
    pixman_image_t* scratch = tintScratch(bw, bh);
    if (!scratch) return DrawResult::Invisible;
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, scratch, srcX, srcY, 0, 0, 0, 0, bw, bh);
    multiplyChannels(tintBuf_.data(), bw, bh, tintW_, tintFactors(tint, true));
    if (op == PIXMAN_OP_OVER) {
        // (a particle is a few hundred pixels: the rows straight over, without pixman's setup)
        for (int y = 0; y < bh; ++y)
            overRow(tintBuf_.data() + static_cast<size_t>(y) * tintW_, out + (box.y0 + y) * stride + box.x0, bw);
        return DrawResult::Drawn;
    }
    pixman_image_composite32(op, scratch, nullptr, dst.img, 0, 0, 0, 0, box.x0, box.y0, bw, bh);
    return DrawResult::Drawn;
}

pixman_image_t* Compositor::tintScratch(int w, int h) {
    if (w > tintW_ || h > tintH_ || !tintImg_) {
        if (tintImg_) pixman_image_unref(tintImg_);
        tintW_ = std::max(w, tintW_);
        tintH_ = std::max(h, tintH_);
        tintBuf_.assign(static_cast<size_t>(tintW_) * tintH_, 0u);
        tintImg_ = wrapPixels(tintBuf_.data(), tintW_, tintH_, tintW_);
    }
    return tintImg_;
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
