// The x-ray window over the patient as the compositor draws it: the baby cut away under the lens
// (the inverted stencil) only where the lens picture is drawn (its alpha test: a round hole, not
// the picture's square), the skeleton and the film showing through, the injuries on top. Compared
// with golden/xray_window.png under the renderer's written tolerance (render_support.h).
#include "engine/render/renderer.h"
#include "tests/engine/render/render_support.h"
#include "tests/game/activities/doctor/doctor_fixture.h"

namespace doctortest {
namespace {

// The part of the frame around the body's left side (frame pixels, rows top down).
engine::Image crop(const engine::Image& frame, int x0, int y0, int w, int h) {
    engine::Image out;
    out.width = w;
    out.height = h;
    out.pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.pixels[static_cast<size_t>(y) * w + x] = frame.pixels[static_cast<size_t>(y0 + y) * frame.width + x0 + x];
    return out;
}

TEST_F(DoctorTest, TheXrayWindowCutsARoundHoleThroughTheBabyOnly) {
    engine::Renderer renderer;   // the scene alone, without the host's stand-in ads
    engine::Image before, after;
    renderer.renderFrame(before);
    // The lens over the body's left edge, beside injury 1: part of it over the baby, part beside.
    doc()->film()->setPosition({250, 590});
    frame();
    ASSERT_EQ(doc()->lens()->position(), Vec2(250, 590));
    renderer.renderFrame(after);
    ASSERT_EQ(after.width, 768);

    auto pixel = [](const engine::Image& img, int x, int y) {
        return img.pixels[static_cast<size_t>(1024 - y) * img.width + x];
    };
    // Inside the lens and the body the baby is gone: the film and the bones show there.
    EXPECT_NE(pixel(after, 260, 640), pixel(before, 260, 640)) << "the lens cuts no hole";
    // A corner of the lens picture's square, which its disc leaves out: the baby is still there.
    EXPECT_EQ(pixel(after, 330, 670), pixel(before, 330, 670)) << "the lens cut its whole square";
    // design x 110..470, y 440..760
    rendertest::expectGoldenIn("tests/game/activities/doctor/golden", crop(after, 110, 1024 - 760, 360, 320),
                               "xray_window");
}

}  // namespace
}  // namespace doctortest
