// The launch's preloads as properties rather than a list to keep in step: every preload is a sound
// of the manifest (so it loads), each is asked for once, all before the title runs; and every effect
// the autoplay plays, in every activity, was preloaded or is one of the few that load on first play.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "assets/generator/manifest.h"
#include "tests/support/autoplay_fixture.h"

namespace {

// The voices that load when first played, by design: three of the seven praise voices and the
// cheer at the end of an activity.
const std::set<std::string> kLoadOnFirstPlay = {
    "Appriciation_New_Excellent.mp3", "Appriciation_New_perfect.mp3", "Appriciation_New_Well_Done.mp3", "cheer.mp3"};

std::set<std::string> preloadsOf(const headless::Session& game) {
    std::set<std::string> out;
    for (const auto* e : trace::find(game.events(), "sound", "op", "preload")) out.insert(e->str("file"));
    return out;
}

class Preloads : public headless::GameFixture {};

TEST_F(Preloads, EachIsASoundOfTheManifestAskedForOnceBeforeTheTitle) {
    const assetpack::Manifest manifest = assetpack::readManifest(std::string(NURSERY_SOURCE_DIR) + "/assets/manifest.tsv");
    ASSERT_TRUE(manifest.ok()) << manifest.errors.front();
    const auto& events = game().events();
    size_t title = 0, preloads = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].ev == "scene" && events[i].str("scene") == "ZUB_Main_Screen" && !title) title = i;
        if (events[i].ev != "sound" || events[i].str("op") != "preload") continue;
        ++preloads;
        const std::string file = events[i].str("file");
        const assetpack::Row* row = manifest.find(file);
        EXPECT_TRUE(row && row->isSound()) << file << " is preloaded but is no sound of the manifest";
        EXPECT_TRUE(title == 0) << file << " is preloaded after the title ran";
        EXPECT_EQ(kLoadOnFirstPlay.count(file), 0u) << file << " is meant to load on its first play";
    }
    EXPECT_EQ(preloadsOf(game()).size(), preloads) << "an effect is preloaded twice";
    EXPECT_GT(preloads, 0u);
}

// Every activity that ships an autoplay script, played from the chooser to its end.
std::vector<std::string> activityFolders() {
    std::vector<std::string> out;
    for (const auto& d : std::filesystem::directory_iterator(std::string(NURSERY_SOURCE_DIR) + "/game/activities"))
        if (std::filesystem::exists(d.path() / "autoplay.script")) out.push_back(d.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

class PlayedEffects : public headless::GameFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(PlayedEffects, WerePreloadedOrLoadOnTheirFirstPlay) {
    const std::set<std::string> preloaded = preloadsOf(game());
    play(headless::sourceFile("tools/autoplay/menus.script"));
    play(headless::withoutScreenshots(headless::sourceFile("game/activities/" + GetParam() + "/autoplay.script")));
    const auto sounds = played();
    ASSERT_GT(sounds.size(), 10u) << "the autoplay played almost nothing";
    std::set<std::string> late;
    for (const std::string& file : sounds)
        if (!preloaded.count(file) && !kLoadOnFirstPlay.count(file)) late.insert(file);
    EXPECT_TRUE(late.empty()) << "played without a preload (the first play stalls a frame): " << *late.begin();
}

INSTANTIATE_TEST_SUITE_P(Autoplay, PlayedEffects, ::testing::ValuesIn(activityFolders()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
