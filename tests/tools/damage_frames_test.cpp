// The whole game drawn both ways: every autoplay (the menus, then each activity) played headless
// while one renderer keeps its canvas up to date by damage alone, frame after frame, and a fresh
// renderer draws the same frame whole at regular frames; the two must agree pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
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
constexpr int kCompareEvery = 47;  // the sanitizers make every whole frame dear
constexpr bool kSanitized = true;
#else
constexpr int kCompareEvery = 11;
constexpr bool kSanitized = false;
#endif

struct FrameRun {
    const char* name;
    int frameW, frameH;
    const char* only;  // one activity's autoplay, or nullptr for every activity
};

class DamageFrames : public ::testing::TestWithParam<FrameRun> {};

TEST_P(DamageFrames, EveryComparedFrameOfTheAutoplayEqualsAWholeRedraw) {
    if (!headless::Session::canRender()) GTEST_SKIP() << "no compositor in this build";
    const FrameRun& run = GetParam();
    engine::setLogToStderr(false);  // the game's debug lines would drown the report
    const tools::AutoplayPlan plan = tools::findAutoplayScripts(NURSERY_SOURCE_DIR);
    ASSERT_FALSE(plan.activities.empty());
    int played = 0;
    for (const fs::path& activity : plan.activities) {
        if (run.only && activity.parent_path().filename() != run.only) continue;
        headless::Config c;
        c.frameW = run.frameW;
        c.frameH = run.frameH;
        headless::Session session(headless::nurseryGame(), c);
        engine::Renderer damaged;
        long long frames = 0, compared = 0, redrawn = 0, still = 0;
        std::string failure;
        session.setFrameHook([&] {
            const auto& d = damaged.updateCanvas();
            long long area = 0;
            for (const engine::DamageRect& r : d) area += static_cast<long long>(r.w) * r.h;
            redrawn += area;
            still += d.empty();
            if (++frames % kCompareEvery != 0 || !failure.empty()) return;
            ++compared;
            engine::Image whole;
            engine::Renderer fresh;
            fresh.renderFrame(whole);
            const engine::Image& canvas = damaged.canvas();
            if (whole.pixels == canvas.pixels) return;
            size_t i = 0;
            while (i < whole.pixels.size() && whole.pixels[i] == canvas.pixels[i]) ++i;
            std::ostringstream why;
            why << "frame " << frames << " in " << session.sceneTitle() << ": first difference at ("
                << i % whole.width << ", " << i / whole.width << ")";
            failure = why.str();
        });
        ASSERT_TRUE(session.launch()) << session.error();
        for (const fs::path& script : plan.menus) ASSERT_TRUE(session.runScript(headless::withoutScreenshots(headless::fileText(script))));
        const headless::RunResult r = session.runScript(headless::withoutScreenshots(headless::fileText(activity)));
        EXPECT_TRUE(r.ok) << activity << ": " << r.message;
        EXPECT_EQ(failure, "") << activity.parent_path().filename();
        EXPECT_GT(compared, 10);
        ++played;
        const double share = frames ? double(redrawn) / (double(frames) * run.frameW * run.frameH) : 0;
        std::printf("%s at %dx%d: %lld frames, %lld still, %.1f %% of the pixels redrawn, %lld compared\n",
                    activity.parent_path().filename().c_str(), run.frameW, run.frameH, frames, still, share * 100,
                    compared);
    }
    EXPECT_GT(played, 0) << "no autoplay to play";
}

INSTANTIATE_TEST_SUITE_P(Frames, DamageFrames,
                         // Every activity on the phone's frame; at twice its size (every picture scaled, the filtered paths)
// the dress-up, whose strip, clothes and sparkles move over a still baby; under the sanitizers the
// dress-up alone on both.
::testing::Values(FrameRun{"Phone", 768, 1024, kSanitized ? "dressup" : nullptr},
                  FrameRun{"Tablet", 1536, 2048, "dressup"}),
                         [](const ::testing::TestParamInfo<FrameRun>& i) { return i.param.name; });

}  // namespace
