// The rows of an upright picture sampled bilinearly (see scaled_rows.h): first the two picture
// rows a box row reads are blended in y over the columns it needs, 16 bits a channel (255 x 128
// fits), then every box pixel takes its two neighbouring columns of that blend, weighted in x and
// summed in 32 bits. Eight pixels at a time with AVX2 (asked at run time), else four with SSE2.
#include "engine/render/scaled_rows.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "engine/render/compositor.h"

namespace engine::render {
namespace {

// Beyond this shrink (destination to picture) or sample place pixman's own 32-bit steps part from
// these sums: such pictures are a few pixels on screen and left to it.
constexpr int64_t kMaxStep = int64_t{128} << 16;
constexpr int64_t kMaxPlace = (int64_t{1} << 31) - (int64_t{1} << 17);

// 16.16 destination coordinate `d` (a pixel centre) through one row of the transform: each
// product rounded to 16.16 as pixman's point transform rounds it.
inline int64_t place(int64_t m, int64_t d, int64_t offset) { return ((m * d + 0x8000) >> 16) + offset; }

inline int64_t centre(int v) { return static_cast<int64_t>(v) * 65536 + 32768; }

// Row `a` and row `b` blended with weight `wb` of b, 16 bits a channel, columns [c0, c1] of the
// picture written from out[0].
void blendRows(const uint32_t* a, const uint32_t* b, int wb, int c0, int c1, uint16_t* out) {
    const int wa = 128 - wb;
    int c = c0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), ma = _mm_set1_epi16(static_cast<short>(wa)),
                  mb = _mm_set1_epi16(static_cast<short>(wb));
    for (; c + 4 <= c1 + 1; c += 4) {
        const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + c));
        const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + c));
        const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pa, zero), ma),
                                         _mm_mullo_epi16(_mm_unpacklo_epi8(pb, zero), mb));
        const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pa, zero), ma),
                                         _mm_mullo_epi16(_mm_unpackhi_epi8(pb, zero), mb));
        uint16_t* at = out + 4 * static_cast<size_t>(c - c0);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 8), hi);
    }
#endif
    for (; c <= c1; ++c) {
        uint16_t* at = out + 4 * static_cast<size_t>(c - c0);
        for (int k = 0; k < 4; ++k)
            at[k] = static_cast<uint16_t>(((a[c] >> (8 * k)) & 0xff) * wa + ((b[c] >> (8 * k)) & 0xff) * wb);
    }
}

#if defined(__x86_64__) || defined(__i386__)
// Eight box pixels at a time: each 128-bit half takes one pixel's two columns of the blend,
// interleaved per channel so that one multiply-add weighs and sums them.
__attribute__((target("avx2"))) void columns8(const uint16_t* blend, const int32_t* left, const int16_t* weights,
                                              int& iOut, int i1, uint32_t* out) {
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int i = iOut;  // (kept in a register: the stores through out could alias iOut)
    const int i0 = i;
    for (bool last = false; i + 8 <= i1 || (!last && i < i1 && i1 - i0 >= 8); i += 8) {
        if (i + 8 > i1) {  // (the last few as the eight that end the run)
            i = i1 - 8;
            last = true;
        }
        __m256i r[4];
        for (int k = 0; k < 4; ++k) {
            const int p = i + 2 * k;
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(blend + 4 * left[p]));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(blend + 4 * left[p + 1]));
            __m256i v = _mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1);
            v = _mm256_unpacklo_epi16(v, _mm256_srli_si256(v, 8));
            const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + 8 * static_cast<size_t>(p)));
            r[k] = _mm256_srli_epi32(_mm256_madd_epi16(v, w), 14);
        }
        // pixels 0, 2, 4, 6 | 1, 3, 5, 7 after the packs; put back in order
        const __m256i px = _mm256_packus_epi16(_mm256_packs_epi32(r[0], r[1]), _mm256_packs_epi32(r[2], r[3]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permutevar8x32_epi32(px, order));
    }
    iOut = i;
}
#endif

#if defined(__x86_64__) || defined(__i386__)
// Four box pixels of picture row `s` blended in x, their two taps side by side in the row.
__attribute__((target("avx2"))) void taps4(const uint32_t* s, const int32_t* left, const int16_t* weights, int& iOut,
                                           int i1, int16_t* out) {
    int i = iOut;
    const int i0 = i;
    for (bool last = false; i + 4 <= i1 || (!last && i < i1 && i1 - i0 >= 4); i += 4) {
        if (i + 4 > i1) {  // (the last few as the four that end the run)
            i = i1 - 4;
            last = true;
        }
        __m256i r[2];
        for (int k = 0; k < 2; ++k) {
            const int p = i + 2 * k;
            const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + left[p]));
            const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + left[p + 1]));
            __m256i v = _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(a, b));
            v = _mm256_unpacklo_epi16(v, _mm256_srli_si256(v, 8));
            r[k] = _mm256_madd_epi16(
                v, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + 8 * static_cast<size_t>(p))));
        }
        // pixels 0, 2 | 1, 3 after the pack; put back in order
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * static_cast<size_t>(i)),
                            _mm256_permute4x64_epi64(_mm256_packs_epi32(r[0], r[1]), _MM_SHUFFLE(3, 1, 2, 0)));
    }
    iOut = i;
}

// Eight box pixels from two rows blended in x, weighed in y.
__attribute__((target("avx2"))) void weigh8(const int16_t* a, const int16_t* b, int wy, int& iOut, int i1,
                                            uint32_t* out) {
    const __m256i w = _mm256_set1_epi32(static_cast<int>((static_cast<uint32_t>(wy) << 16) | (128u - wy)));
    int i = iOut;
    const int i0 = i;
    for (bool last = false; i + 8 <= i1 || (!last && i < i1 && i1 - i0 >= 8); i += 8) {
        // (the last few pixels as the eight that end the run, some of them made twice alike)
        if (i + 8 > i1) {
            i = i1 - 8;
            last = true;
        }
        __m256i q[2];
        for (int k = 0; k < 2; ++k) {
            const size_t at = 4 * static_cast<size_t>(i + 4 * k);
            const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + at));
            const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + at));
            const __m256i lo = _mm256_srli_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(va, vb), w), 14);
            const __m256i hi = _mm256_srli_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(va, vb), w), 14);
            q[k] = _mm256_packs_epi32(lo, hi);
        }
        // pixels 0, 1, 4, 5 | 2, 3, 6, 7 after the pack; put back in order
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_permute4x64_epi64(_mm256_packus_epi16(q[0], q[1]), _MM_SHUFFLE(3, 1, 2, 0)));
    }
    iOut = i;
}
#endif

}  // namespace

bool ScaledRows::begin(const uint32_t* px, int w, int h, size_t stride, const pixman_transform_t& t, int srcX,
                       int srcY, int bw, int bh) {
    if (!px || w <= 0 || h <= 0 || bw <= 0 || bh <= 0) return false;
    if (t.matrix[0][1] != 0 || t.matrix[1][0] != 0 || t.matrix[2][0] != 0 || t.matrix[2][1] != 0 ||
        t.matrix[2][2] != pixman_fixed_1)
        return false;
    const int64_t mx = t.matrix[0][0], ox = t.matrix[0][2], my = t.matrix[1][1], oy = t.matrix[1][2];
    if (mx == 0 || my == 0 || std::llabs(mx) > kMaxStep || std::llabs(my) > kMaxStep) return false;
    const int64_t xs[2] = {place(mx, centre(srcX), ox), place(mx, centre(srcX + bw - 1), ox)};
    const int64_t ys[2] = {place(my, centre(srcY), oy), place(my, centre(srcY + bh - 1), oy)};
    for (int64_t v : {xs[0], xs[1], ys[0], ys[1]})
        if (std::llabs(v) > kMaxPlace) return false;
    px_ = px;
    w_ = w;
    h_ = h;
    stride_ = stride;
    bw_ = bw;
    bh_ = bh;
    yStart_ = ys[0] - 0x8000;
    yStep_ = my;
    left_.resize(static_cast<size_t>(bw));
    weights_.resize(static_cast<size_t>(bw) * 8);
    // (each step adds mx exactly: the rounded products differ by mx from column to column)
    int64_t x = xs[0] - 0x8000;
    for (int i = 0; i < bw; ++i, x += mx) {
        left_[static_cast<size_t>(i)] = static_cast<int32_t>(std::clamp<int64_t>(x >> 16, -1, w - 1));
        const auto wx = static_cast<int16_t>((x >> 9) & 0x7f);
        int16_t* wt = weights_.data() + 8 * static_cast<size_t>(i);
        for (int k = 0; k < 4; ++k) {
            wt[2 * k] = static_cast<int16_t>(128 - wx);
            wt[2 * k + 1] = wx;
        }
    }
    xFirst_ = std::llabs(my) < pixman_fixed_1;
    if (xFirst_) {
        inner0_ = bw;
        inner1_ = bw;
        for (int i = 0; i < bw; ++i) {
            const int l = left_[static_cast<size_t>(i)];
            if (l >= 0 && l + 1 < w) {
                if (inner0_ == bw) inner0_ = i;
                inner1_ = i + 1;
            }
        }
        if (inner0_ == bw) inner0_ = inner1_ = 0;
        for (auto& sl : slot_) sl.resize(4 * static_cast<size_t>(bw));
        slotRow_[0] = slotRow_[1] = -1;
        held0_ = held1_ = 0;
    } else {
        // The blend holds the columns from -1 to w (the two beyond the picture are its edge
        // columns), plus room for the last 128-bit read.
        blended_.resize(4 * (static_cast<size_t>(w) + 2) + 8);
    }
    return true;
}

void ScaledRows::blendColumns(int y, int k) {
    slotRow_[k] = y;
    const uint32_t* s = px_ + static_cast<size_t>(y) * stride_;
    int16_t* out = slot_[k].data();
    auto one = [&](int i) {
        const int l = left_[static_cast<size_t>(i)];
        const uint32_t a = s[std::max(l, 0)], b = s[std::min(l + 1, w_ - 1)];
        const int16_t* wt = weights_.data() + 8 * static_cast<size_t>(i);
        for (int c = 0; c < 4; ++c)
            out[4 * static_cast<size_t>(i) + c] =
                static_cast<int16_t>(((a >> (8 * c)) & 0xff) * wt[0] + ((b >> (8 * c)) & 0xff) * wt[1]);
    };
    const int a0 = std::clamp(inner0_, held0_, held1_), a1 = std::clamp(inner1_, a0, held1_);
    for (int i = held0_; i < a0; ++i) one(i);
    int i = a0;
#if defined(__x86_64__) || defined(__i386__)
    if (hasAvx2()) taps4(s, left_.data(), weights_.data(), i, a1, out);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 2 <= a1; i += 2) {
        __m128i r[2];
        for (int k2 = 0; k2 < 2; ++k2) {
            const size_t p = static_cast<size_t>(i + k2);
            const __m128i v = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + left_[p])), zero);
            const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights_.data() + 8 * p));
            r[k2] = _mm_madd_epi16(_mm_unpacklo_epi16(v, _mm_srli_si128(v, 8)), w);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * static_cast<size_t>(i)), _mm_packs_epi32(r[0], r[1]));
    }
#endif
    for (; i < a1; ++i) one(i);
    for (i = a1; i < held1_; ++i) one(i);
}

const int16_t* ScaledRows::columnsOf(int y, int keep) {
    for (int k = 0; k < 2; ++k)
        if (slotRow_[k] == y) return slot_[k].data();
    const int k = slotRow_[0] == keep ? 1 : 0;
    blendColumns(y, k);
    return slot_[k].data();
}

void ScaledRows::rowTaps(int j, int& ya, int& yb, int& wy) const {
    const int64_t y = yStart_ + yStep_ * j;
    const int64_t top = y >> 16;
    ya = static_cast<int>(std::clamp<int64_t>(top, 0, h_ - 1));
    yb = static_cast<int>(std::clamp<int64_t>(top + 1, 0, h_ - 1));
    wy = static_cast<int>((y >> 9) & 0x7f);
}

void ScaledRows::reach(int u0, int v0, int u1, int v1, int& i0, int& j0, int& i1, int& j1) const {
    auto touches = [](int a, int b, int lo, int hi) { return std::max(a, b) >= lo && std::min(a, b) < hi; };
    i0 = bw_;
    i1 = 0;
    for (int i = 0; i < bw_; ++i) {
        const int l = left_[static_cast<size_t>(i)];
        if (touches(std::max(l, 0), std::min(l + 1, w_ - 1), u0, u1)) {
            i0 = std::min(i0, i);
            i1 = i + 1;
        }
    }
    j0 = bh_;
    j1 = 0;
    for (int j = 0; j < bh_; ++j) {
        int ya, yb, wy;
        rowTaps(j, ya, yb, wy);
        if (touches(ya, yb, v0, v1)) {
            j0 = std::min(j0, j);
            j1 = j + 1;
        }
    }
    if (i1 <= i0 || j1 <= j0) i0 = i1 = j0 = j1 = 0;
}

void ScaledRows::row(int j, int i0, int i1, uint32_t* out) {
    if (i1 <= i0) return;
    int ya, yb, wy;
    rowTaps(j, ya, yb, wy);
    if (xFirst_) {
        if (i0 < held0_ || i1 > held1_) {
            held0_ = i0;
            held1_ = i1;
            slotRow_[0] = slotRow_[1] = -1;
        }
        const int16_t* a = columnsOf(ya, yb);
        const int16_t* b = columnsOf(yb, ya);
        int i = i0;
#if defined(__x86_64__) || defined(__i386__)
        if (hasAvx2()) weigh8(a, b, wy, i, i1, out);
#endif
#if defined(__SSE2__)
        const __m128i w = _mm_set1_epi32(static_cast<int>((static_cast<uint32_t>(wy) << 16) | (128u - wy)));
        for (; i + 2 <= i1; i += 2) {
            const size_t at = 4 * static_cast<size_t>(i);
            const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + at));
            const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at));
            const __m128i lo = _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(va, vb), w), 14);
            const __m128i hi = _mm_srli_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(va, vb), w), 14);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i),
                             _mm_packus_epi16(_mm_packs_epi32(lo, hi), _mm_setzero_si128()));
        }
#endif
        for (; i < i1; ++i) {
            uint32_t v = 0;
            for (int c = 0; c < 4; ++c) {
                const size_t at = 4 * static_cast<size_t>(i) + c;
                v |= ((static_cast<uint32_t>(a[at]) * (128u - wy) + static_cast<uint32_t>(b[at]) * wy) >> 14) << (8 * c);
            }
            out[i] = v;
        }
        return;
    }
    const uint32_t* a = px_ + static_cast<size_t>(ya) * stride_;
    const uint32_t* b = px_ + static_cast<size_t>(yb) * stride_;
    // The columns these pixels read, -1 and w standing for the edge columns.
    int c0 = left_[static_cast<size_t>(i0)], c1 = left_[static_cast<size_t>(i1) - 1];
    if (c0 > c1) std::swap(c0, c1);
    c1 += 1;
    uint16_t* blend = blended_.data() + 4;  // column -1 at blend - 4
    const int p0 = std::max(c0, 0), p1 = std::min(c1, w_ - 1);
    blendRows(a, b, wy, p0, p1, blend + 4 * static_cast<size_t>(p0));
    if (c0 < 0) std::memcpy(blend - 4, blend, 4 * sizeof(uint16_t));
    if (c1 >= w_) std::memcpy(blend + 4 * static_cast<size_t>(w_), blend + 4 * static_cast<size_t>(w_ - 1), 4 * sizeof(uint16_t));
    int i = i0;
#if defined(__x86_64__) || defined(__i386__)
    if (hasAvx2()) columns8(blend, left_.data(), weights_.data(), i, i1, out);
#endif
#if defined(__SSE2__)
    for (; i + 2 <= i1; i += 2) {
        __m128i r[2];
        for (int k = 0; k < 2; ++k) {
            const size_t p = static_cast<size_t>(i + k);
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(blend + 4 * left_[p]));
            const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights_.data() + 8 * p));
            r[k] = _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(v, _mm_srli_si128(v, 8)), w), 14);
        }
        const __m128i px = _mm_packus_epi16(_mm_packs_epi32(r[0], r[1]), _mm_setzero_si128());
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), px);
    }
#endif
    for (; i < i1; ++i) {
        const uint16_t* l = blend + 4 * left_[static_cast<size_t>(i)];
        const int16_t* wt = weights_.data() + 8 * static_cast<size_t>(i);
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k)
            v |= ((static_cast<uint32_t>(l[k]) * static_cast<uint32_t>(wt[0]) +
                   static_cast<uint32_t>(l[k + 4]) * static_cast<uint32_t>(wt[1])) >> 14) << (8 * k);
        out[i] = v;
    }
}

}  // namespace engine::render
