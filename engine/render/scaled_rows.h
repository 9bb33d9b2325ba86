// Upright pictures (scaled, possibly mirrored, never turned) sampled row by row with the same
// numbers as pixman's bilinear filter with pad repeat: the pulsing and moving pictures of a frame
// are scaled afresh every frame, and a row made here goes straight over the frame while it is in
// the cache, without pixman's general setup per picture.
//
// pixman's sampling, as this reproduces it: destination pixel (i, j) of a composite whose source
// corner is (srcX, srcY) is taken at the centre (srcX + i + 0.5, srcY + j + 0.5) in 16.16 fixed
// point, mapped through the transform (each product rounded to 16.16), moved back by half a
// pixel; the whole part names the left (upper) tap, the top 7 bits of the fraction weigh the
// right (lower) one, taps beyond the picture take its edge pixel. Per channel the four taps are
// summed with weights (128 - wx or wx) x (128 - wy or wy) and the sum cut down by 14 bits, no
// rounding in between. Kept exact by a test against the library itself.
#pragma once

#include <pixman.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::render {

class ScaledRows {
public:
    // Sets up the sampling of a box of bw x bh destination pixels from the picture `px` (w x h
    // pixels, `stride` pixels from row to row) through `t` (destination to picture). False when
    // `t` turns the picture or reaches beyond the range done here (pixman draws it then).
    bool begin(const uint32_t* px, int w, int h, size_t stride, const pixman_transform_t& t, int srcX, int srcY,
               int bw, int bh);

    // The part of the box, as [i0, i1) x [j0, j1), whose samples can take anything of the picture's
    // pixels in [u0, u1) x [v0, v1): outside it every sample is what lies outside (transparent, for
    // a picture cut to its visible part). Empty (i0 == i1 or j0 == j1) when none can.
    void reach(int u0, int v0, int u1, int v1, int& i0, int& j0, int& i1, int& j1) const;

    // Row j of the box, columns [i0, i1), written to out[i0 .. i1).
    void row(int j, int i0, int i1, uint32_t* out);

private:
    // The picture's row that tap 0 reads for box row j, the row of tap 1 and tap 1's weight.
    void rowTaps(int j, int& ya, int& yb, int& wy) const;
    // Enlarged rows: picture row y blended in x for the box columns held (see row()), into slot k.
    void blendColumns(int y, int k);
    // The slot holding picture row y blended in x, made into a slot other than `keep`'s if none does.
    const int16_t* columnsOf(int y, int keep);

    const uint32_t* px_ = nullptr;
    int w_ = 0, h_ = 0;
    size_t stride_ = 0;
    int bw_ = 0, bh_ = 0;
    int64_t yStart_ = 0, yStep_ = 0;  // the sample place of row 0 and its step, 16.16
    std::vector<int32_t> left_;       // per column: the left tap, within [-1, w - 1]
    std::vector<int16_t> weights_;    // per column: (128 - wx, wx) four times, one pair per channel
    std::vector<uint16_t> blended_;   // one row's columns blended in y, 16 bits a channel
    // Rows enlarged (each picture row read by more than one box row) are blended in x first, once
    // per picture row, and two such rows kept: a box row then only weighs them in y. (The sums
    // are the same either way round: no rounding comes between the two weights.)
    bool xFirst_ = false;
    int inner0_ = 0, inner1_ = 0;     // the columns whose two taps both lie within the picture
    int held0_ = 0, held1_ = 0;       // the columns the slots hold
    std::vector<int16_t> slot_[2];
    int slotRow_[2] = {-1, -1};
};

}  // namespace engine::render
