// The whole game on hostile asset packs built from the real one: the autoplay and the monkey on
// every screen play on without a crash, and memory stays bounded whatever a file claims to be.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/codec/png_decoder.h"
#include "game/activities/activities.h"
#include "platform/headless/session.h"
#include "platform/host/options.h"
#include "tests/robustness/hostile_pack.h"
#include "tests/support/game_fixture.h"
#include "tools/autoplay.h"
#include "tools/monkey/monkey.h"
#include "tools/monkey/rss.h"

namespace {

namespace fs = std::filesystem;
using robustness::Hostility;

// Far above what the game needs (a few hundred MB under the sanitizers), far below what one
// picture believed at its word would take (100000 x 100000 x 4 bytes = 40 GB).
constexpr uint64_t kRssBoundKb = 1536 * 1024;
constexpr uint64_t kEventsPerScreen = 1500;

std::vector<std::string> landedScreens() {
    std::vector<std::string> out = {"ZUB_Main_Screen", "ZUB_Level_Screen", "Loading_AD"};
    for (const auto& row : activityTable())
        if (row.create) out.push_back(row.sceneName);
    return out;
}

class HostileAssets : public ::testing::TestWithParam<Hostility> {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::is_directory(NURSERY_ASSET_DIR)) << "the generated pack is missing: " << NURSERY_ASSET_DIR;
        broken_ = robustness::buildHostilePack(NURSERY_ASSET_DIR, pack_.path(), GetParam());
    }

    monkey::Report runMonkey(const std::string& scene, uint32_t seed) {
        headless::Config hc;
        hc.dataDir = data_.str();
        hc.assets = pack_.str();
        headless::Session session(headless::nurseryGame(), hc);
        monkey::Config c;
        c.scene = scene;
        c.seed = seed;
        c.events = kEventsPerScreen;
        c.maxFrameMs = 3000;  // hangs only; frame times are reported, not judged, here
        c.stopAtFirstFault = false;
        monkey::Monkey m(session, c);
        m.start();
        m.run();
        return m.report();
    }

    headless::TempDir pack_, data_, shots_;
    size_t broken_ = 0;
};

TEST_P(HostileAssets, ThePackIsReallyBroken) {
    if (GetParam() == Hostility::Empty) {
        EXPECT_TRUE(fs::is_empty(pack_.path()));
        return;
    }
    EXPECT_GT(broken_, 0u);
    if (GetParam() == Hostility::HugePictures) {
        // The header alone gives it away: the decoder refuses it before it allocates anything.
        for (const auto& e : fs::directory_iterator(pack_.path()))
            if (e.path().extension() == ".png") {
                EXPECT_TRUE(engine::decodePng(e.path())->empty()) << e.path();
                break;
            }
    }
}

TEST_P(HostileAssets, TheMonkeyOnEveryScreenFindsNothing) {
    uint32_t seed = 100;
    for (const std::string& scene : landedScreens()) {
        const monkey::Report r = runMonkey(scene, ++seed);
        EXPECT_TRUE(r.ok()) << scene << " seed " << seed << "\n" << r.summary();
        EXPECT_EQ(r.events, kEventsPerScreen);
    }
    const monkey::Report roam = runMonkey("", 99);
    EXPECT_TRUE(roam.ok()) << roam.summary();
    const uint64_t peak = monkey::peakRssKb();
    std::printf("%s: peak rss %llu kB\n", robustness::hostilityName(GetParam()), static_cast<unsigned long long>(peak));
    EXPECT_LT(peak, kRssBoundKb);
}

TEST_P(HostileAssets, TheAutoplayPlaysOn) {
    host::Options o;
    o.assets = pack_.str();
    o.dataDir = data_.str();
    // Each run photographs into its own folder: parallel runs sharing the working directory would
    // write the same stage pictures at the same moment.
    o.screenshots = shots_.str();
    const int code = tools::runAutoplay(o, tools::findAutoplayScripts(NURSERY_SOURCE_DIR), [] { return headless::nurseryGame(); });
    // With pictures gone nothing can be aimed at, so a script's tap on a picture fails cleanly;
    // with pictures intact every script must still play to its end.
    if (robustness::picturesSurvive(GetParam())) {
        EXPECT_EQ(code, 0);
    } else {
        EXPECT_TRUE(code == 0 || code == 1) << code;
    }
    EXPECT_LT(monkey::peakRssKb(), kRssBoundKb);
}

INSTANTIATE_TEST_SUITE_P(Packs, HostileAssets, ::testing::ValuesIn(robustness::allHostilities()),
                         [](const ::testing::TestParamInfo<Hostility>& i) { return robustness::hostilityName(i.param); });

TEST(HostilePackBuilder, APngHeaderCanClaimAnySize) {
    std::string bytes;
    {
        std::ifstream in(fs::path(NURSERY_ASSET_DIR) / "ZUB_MS_BG.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_FALSE(bytes.empty());
    // Declaring the size it already has must give back the very same bytes: the checksum is
    // computed as a decoder checks it, so only the size can give a rewritten header away.
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    std::string same = bytes;
    ASSERT_TRUE(robustness::declarePngSize(same, be32(16), be32(20)));
    EXPECT_EQ(same, bytes);
    std::string huge = bytes;
    ASSERT_TRUE(robustness::declarePngSize(huge, 100000, 100000));
    EXPECT_NE(huge, bytes);
    std::string notPng = "GIF89a";
    EXPECT_FALSE(robustness::declarePngSize(notPng, 1, 1));
}

}  // namespace
