// Upright scaled pictures sampled by our own rows must come out exactly as pixman draws them (not
// just within a golden tolerance): bands, damaged frames and kept pictures are held to whole
// redraws byte for byte, and the frames drawn before these rows existed were pixman's.
#include <gtest/gtest.h>

#include <pixman.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/render/compositor.h"
#include "engine/render/scaled_rows.h"
#include "tests/engine/render/render_support.h"

using namespace engine;

namespace {

// Premultiplied pixels: transparent, opaque and in between, in about equal shares.
Image noise(int w, int h, uint32_t seed, bool opaque = false) {
    // The seed alone decides the sequence, so a picture made twice with the same size and seed is
    // the same picture, which lets a failing case be run again as it was.
    std::mt19937 rng(seed);
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.resize(static_cast<size_t>(w) * h);
    for (uint32_t& p : img.pixels) {
        const uint32_t kind = rng() % 3;
        // A third of the pixels get alpha 255, a third 0 and the rest a value from 0 to 255. With
        // opaque set the first test wins whatever kind says.
        const uint32_t a = opaque || kind == 1 ? 255 : kind == 0 ? 0 : rng() % 256;
        // Premultiplied colour may not exceed its alpha, so each channel is drawn from 0 to a:
        // alpha 100 gives 0 to 100, and alpha 0 gives 0.
        auto ch = [&] { return a ? rng() % (a + 1) : 0u; };
        p = a << 24 | ch() << 16 | ch() << 8 | ch();
    }
    return img;
}

// The matrix takes destination places to picture places, so sx 0.5 enlarges twice and sx 2 halves,
// and a negative scale mirrors. The entries left at zero are what keeps it upright: the picture
// column depends on the destination column alone, and the picture row on the destination row
// alone. Numbers are cut to 16.16 fixed point here, before either sampler sees them, so both start
// from the same rounding.
pixman_transform_t upright(double sx, double sy, double tx, double ty) {
    pixman_transform_t t{};
    t.matrix[0][0] = pixman_double_to_fixed(sx);
    t.matrix[0][2] = pixman_double_to_fixed(tx);
    t.matrix[1][1] = pixman_double_to_fixed(sy);
    t.matrix[1][2] = pixman_double_to_fixed(ty);
    t.matrix[2][2] = pixman_fixed_1;
    return t;
}

// The box sampled by pixman (bilinear, pad) and by ScaledRows, transform destination -> picture.
TEST(ScaledRows, RowsAreThoseOfPixmansBilinearSampling) {
    struct Case {
        const char* name;
        int w, h;
        double sx, sy, tx, ty;
        int srcX, srcY, bw, bh;
    } cases[] = {
        {"enlarged, fractional place", 13, 9, 0.41, 0.37, 0.3, -0.6, 0, 0, 31, 25},
        {"shrunk", 40, 33, 2.7, 3.1, 1.7, 0.2, 0, 0, 14, 11},
        {"the box beyond the picture on every side (pad)", 7, 5, 0.5, 0.5, -6.2, -4.9, -3, -2, 40, 30},
        {"mirrored across", 17, 11, -0.6, 0.8, 16.9, 0.4, 0, 0, 28, 13},
        {"mirrored down", 17, 11, 0.75, -0.45, 0.1, 10.8, 2, 1, 20, 22},
        {"one pixel", 1, 1, 0.13, 0.07, 0.2, 0.9, 0, 0, 9, 9},
        {"one row", 23, 1, 0.9, 0.2, 0, 0, 0, 0, 25, 6},
        {"a part far into the box", 30, 30, 0.33, 0.33, 0.1, 0.1, 55, 61, 18, 16},
        {"huge enlargement", 5, 4, 0.003, 0.0041, 1.2, 0.8, 100, 200, 37, 21},
        {"a hundred times smaller", 900, 700, 100.3, 99.7, 3.1, 2.2, 0, 0, 9, 7},
        {"wider than the vector steps", 61, 3, 0.27, 0.7, 0.05, 0.3, 0, 0, 227, 4},
        // narrower than the widest steps, so the narrower ones and the plain code make them
        {"seven columns, enlarged", 4, 4, 0.45, 0.6, 0.1, 0.2, 0, 0, 7, 6},
        {"three columns, shrunk", 20, 20, 5.5, 3.25, 0.4, 0.7, 0, 0, 3, 5},
        {"one column", 6, 9, 0.7, 0.5, 2.3, 0.1, 0, 0, 1, 12},
    };
    for (const Case& c : cases) {
        const Image pic = noise(c.w, c.h, static_cast<uint32_t>(c.w * 131 + c.h));
        const pixman_transform_t t = upright(c.sx, c.sy, c.tx, c.ty);
        std::vector<uint32_t> want(static_cast<size_t>(c.bw) * c.bh, 0u), got(want.size(), 0u);
        pixman_image_t* src = render::wrapImage(pic);
        pixman_image_t* dst = render::wrapPixels(want.data(), c.bw, c.bh, c.bw);
        pixman_image_set_transform(src, &t);
        pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        // Places outside the picture take its nearest edge pixel. The rows are given no such
        // setting and have to do this by themselves.
        pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
        // SRC replaces the destination, so want holds the bare samples without any blending. The
        // box's first pixel lies at srcX, srcY before the transform: in the hugely enlarged case
        // column 0 is sampled around 100.5 * 0.003 + 1.2, about 1.5 picture pixels across.
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, c.srcX, c.srcY, 0, 0, 0, 0, c.bw, c.bh);
        pixman_image_unref(src);
        pixman_image_unref(dst);

        render::ScaledRows rows;
        ASSERT_TRUE(rows.begin(pic.pixels.data(), c.w, c.h, static_cast<size_t>(c.w), t, c.srcX, c.srcY, c.bw, c.bh))
            << c.name;
        // The columns are a half-open range, and the pointer stands for column 0 of the box even
        // when the run starts later.
        for (int j = 0; j < c.bh; ++j) rows.row(j, 0, c.bw, got.data() + static_cast<size_t>(j) * c.bw);
        EXPECT_EQ(got, want) << c.name;
        // A run of columns alone is the same run of the whole row.
        const int i0 = c.bw / 3, i1 = c.bw - c.bw / 4;
        // For a box 31 wide the run is columns 10 to 23, so it starts and ends elsewhere than the
        // whole row does. It also asks for a middle row after the last one, so rows must not
        // depend on being drawn in order.
        std::vector<uint32_t> part(static_cast<size_t>(c.bw), 0u);
        rows.row(c.bh / 2, i0, i1, part.data());
        for (int i = i0; i < i1; ++i)
            EXPECT_EQ(part[static_cast<size_t>(i)], want[static_cast<size_t>(c.bh / 2) * c.bw + i]) << c.name << " " << i;
    }
}

TEST(ScaledRows, LeavesTurnedAndOutOfRangeTransformsToPixman) {
    const Image pic = noise(8, 8, 3);
    pixman_transform_t turned = upright(1.5, 1.5, 0, 0);
    // One entry off the diagonal is enough: the picture column now changes from row to row.
    turned.matrix[0][1] = pixman_double_to_fixed(0.2);
    render::ScaledRows rows;
    EXPECT_FALSE(rows.begin(pic.pixels.data(), 8, 8, 8, turned, 0, 0, 4, 4));
    EXPECT_FALSE(rows.begin(pic.pixels.data(), 8, 8, 8, upright(300, 1, 0, 0), 0, 0, 4, 4)) << "shrunk 300 times";
    // At scale 1 the place 40000 is itself the picture coordinate, and signed 16.16 ends just
    // below 32768.
    EXPECT_FALSE(rows.begin(pic.pixels.data(), 8, 8, 8, upright(1, 1, 0, 0), 40000, 0, 4, 4)) << "16.16 overflow";
    // The same object takes a good transform after three refusals.
    EXPECT_TRUE(rows.begin(pic.pixels.data(), 8, 8, 8, upright(0.5, 2, 0, 0), 0, 0, 4, 4));
}

// Whole pictures through the compositor, our rows against pixman's (setOwnSampling(false)),
// drawn afresh and kept (a steady picture is kept as drawn from its second frame on), on a
// background that shows every blend.
TEST(ScaledRows, TheCompositorDrawsScaledPicturesAsPixmanDoes) {
    auto soft = std::make_shared<const Image>(rendertest::disc(14, 12, {250, 200, 40, 255}));
    auto grain = std::make_shared<const Image>(noise(19, 15, 7));
    auto solid = std::make_shared<const Image>(noise(12, 10, 9, true));
    using render::Blend;
    struct Case {
        const char* name;
        const ImagePtr* img;
        // This one runs from picture to surface, the other way round from upright() above, so 2.3
        // enlarges. Mirrored, the 19 columns of grain at -1.9 from 44.6 reach back to 8.5, still
        // on the surface.
        render::Xf place;
        render::Tint tint;
        Blend blend;
        render::Box clip;  // empty: the whole surface
    } cases[] = {
        {"enlarged at a fractional place", &grain, {2.3, 0, 0, 1.7, 3.4, 6.8}, {}, Blend::Over, {}},
        {"shrunk", &grain, {0.6, 0, 0, 0.45, 20.2, 30.7}, {}, Blend::Over, {}},
        {"mirrored", &grain, {-1.9, 0, 0, 2.1, 44.6, 1.2}, {}, Blend::Over, {}},
        {"mirrored down, cut by the clip", &soft, {2.4, 0, 0, -2.6, 8.3, 40.1}, {}, Blend::Over, {11, 9, 33, 29}},
        {"transparent rim", &soft, {3.1, 0, 0, 3.1, 2.5, 2.5}, {}, Blend::Over, {}},
        {"opaque (copied)", &solid, {2.7, 0, 0, 3.3, 5.1, 4.9}, {}, Blend::Over, {}},
        {"at part opacity", &grain, {1.6, 0, 0, 1.6, 7.7, 3.3}, {255, 255, 255, 150}, Blend::Over, {}},
        {"tinted", &soft, {2.2, 0, 0, 2.2, 1.4, 9.6}, {90, 200, 255, 255}, Blend::Over, {}},
        {"tinted at part opacity", &grain, {1.3, 0, 0, 2.9, 0.2, 0.9}, {255, 128, 40, 170}, Blend::Over, {}},
        {"added, tinted", &soft, {2, 0, 0, 2, 6.5, 6.5}, {255, 100, 100, 200}, Blend::Add, {}},
        {"far off the surface's corner", &grain, {40, 0, 0, 35, -300.3, -250.6}, {}, Blend::Over, {}},
        {"edge of the surface", &grain, {2.5, 0, 0, 2.5, 40.6, 41.2}, {255, 255, 255, 90}, Blend::Over, {}},
    };
    for (const Case& c : cases) {
        for (bool caching : {false, true}) {
            // Both live through the three frames, so that a picture kept in one frame can serve
            // the next, and are new for every case and caching mode, so that nothing is carried
            // over between them.
            render::Compositor ours, ref;
            ref.setOwnSampling(false);
            ours.setCaching(caching);
            ref.setCaching(caching);
            for (int frame = 0; frame < 3; ++frame) {
                // Every frame starts from the same opaque background, as blending onto the last
                // frame's result would pile up.
                Image a = noise(48, 48, 11, true), b = a;
                render::ImageSurface sa(a), sb(b);
                if (!c.clip.empty()) sa.surface().clip = sb.surface().clip = c.clip;
                ours.beginFrame();
                ref.beginFrame();
                const ImagePtr& img = *c.img;
                ours.drawPicture(sa.surface(), ours.view(img), img->width, img->height, c.place, c.blend, c.tint, true);
                ref.drawPicture(sb.surface(), ref.view(img), img->width, img->height, c.place, c.blend, c.tint, true);
                EXPECT_EQ(a.pixels, b.pixels) << c.name << (caching ? ", caching" : "") << ", frame " << frame;
            }
        }
    }
}

}  // namespace
