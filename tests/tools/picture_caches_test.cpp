// The bath's autoplay drawn with the renderer's picture caches (pictures that stay put kept as
// drawn, the frame's still bottom and the waving water's picture kept, pictures cut to their
// visible part, opaque ones copied) and without them: every compared still must agree within the
// golden pictures' tolerance, on the phone's frame and on twice its size. And the same stills
// drawn in three bands on threads must equal the one-thread frame pixel for pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/log.h"
#include "engine/render/renderer.h"
#include "platform/headless/game_entry.h"
#include "platform/headless/session.h"
#include "tests/support/script_text.h"
#include "tools/autoplay.h"

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The golden pictures' rule: a pixel matches when every channel is within 4 levels; at most 0.5 %
// of the pixels may miss that, and none by more than 48 levels. "" when the two agree.
std::string compareWithinTolerance(const engine::Image& a, const engine::Image& b) {
    if (a.width != b.width || a.height != b.height) return "sizes differ";
    size_t off = 0;
    int worst = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        int d = 0;
        for (int sh = 0; sh < 32; sh += 8)
            d = std::max(d, std::abs(static_cast<int>((a.pixels[i] >> sh) & 0xff) -
                                     static_cast<int>((b.pixels[i] >> sh) & 0xff)));
        if (d > 4) ++off;
        worst = std::max(worst, d);
    }
    if (off * 200 > a.pixels.size() || worst > 48) {
        std::ostringstream why;
        why << off << " pixels off by more than 4 levels, the worst by " << worst;
        return why.str();
    }
    return {};
}

struct Size2 {
    const char* name;
    int w, h;
    int every;  // frames between two compared stills
};

class PictureCaches : public ::testing::TestWithParam<Size2> {};

TEST_P(PictureCaches, TheBathsStillsAreTheSameWithAndWithoutThemAndInBands) {
    if (!headless::Session::canRender()) GTEST_SKIP() << "no compositor in this build";
    // Under the sanitizers the large frame costs minutes; the phone's frame runs the same code.
    if (kSanitized && GetParam().w > 768) GTEST_SKIP() << "the large frame is left to the optimised build";
    engine::setLogToStderr(false);
    const int kCompareEvery = kSanitized ? GetParam().every * 4 : GetParam().every;
    const tools::AutoplayPlan plan = tools::findAutoplayScripts(NURSERY_SOURCE_DIR);
    fs::path bath;
    for (const fs::path& a : plan.activities)
        if (a.parent_path().filename() == "bath") bath = a;
    ASSERT_FALSE(bath.empty()) << "no bath autoplay";
    headless::Config c;
    c.frameW = GetParam().w;
    c.frameH = GetParam().h;
    headless::Session session(headless::nurseryGame(), c);
    engine::Renderer cached, plain, banded;
    plain.setCaching(false);
    banded.setBandThreads(3);
    long long frames = 0, compared = 0;
    std::string failure;
    session.setFrameHook([&] {
        if (++frames % kCompareEvery != 0 || !failure.empty()) return;
        ++compared;
        engine::Image a, b;
        cached.renderFrame(a);
        plain.renderFrame(b);
        if (const std::string why = compareWithinTolerance(a, b); !why.empty())
            failure = "frame " + std::to_string(frames) + " in " + session.sceneTitle() + ": " + why;
        banded.invalidate();
        banded.updateCanvas();
        if (failure.empty() && banded.canvas().pixels != a.pixels)
            failure = "frame " + std::to_string(frames) + " in " + session.sceneTitle() + ": the bands differ";
    });
    ASSERT_TRUE(session.launch()) << session.error();
    for (const fs::path& script : plan.menus) ASSERT_TRUE(session.runScript(headless::withoutScreenshots(headless::fileText(script))));
    const headless::RunResult r = session.runScript(headless::withoutScreenshots(headless::fileText(bath)));
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(failure, "");
    EXPECT_GT(compared, 5);
}

INSTANTIATE_TEST_SUITE_P(Frames, PictureCaches,
                         ::testing::Values(Size2{"Phone", 768, 1024, 13}, Size2{"Tablet", 1536, 2048, 53}),
                         [](const ::testing::TestParamInfo<Size2>& i) { return i.param.name; });

}  // namespace
