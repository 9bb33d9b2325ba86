// Decoding a screen's pictures ahead, from the game's side: the lists the menus and the activities
// hand to the picture cache hold every picture the screen asks for (checked with decoding ahead
// off, so that each picture is decoded where it is first asked for), and an autoplay's trace is the
// same with decoding ahead on and off.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/codec/png_decoder.h"
#include "game/activities/activities.h"
#include "game/activities/activity_pictures.h"
#include "game/menus/level_screen.h"
#include "game/menus/loading_screen.h"
#include "game/menus/main_screen.h"
#include "game/app/navigation.h"
#include "game/common/exit_popup.h"
#include "game/app/state.h"
#include "tests/support/game_fixture.h"
#include "tests/support/script_text.h"

namespace {

// The pictures decoded, in order, with decoding ahead off: what the game asked for.
struct Recorder {
    std::vector<std::string> names;
    void install() {
        engine::assets().setImageDecoder([this](const std::filesystem::path& file) {
            names.push_back(file.filename().string());
            return engine::decodePng(file);
        });
    }
    // The names asked for since `from` that `lists` leave out, in order.
    std::vector<std::string> missing(size_t from, std::initializer_list<PictureList> lists) const {
        std::set<std::string> listed;
        for (PictureList l : lists)
            for (const char* n : l) listed.insert(n);
        std::vector<std::string> out;
        for (size_t i = from; i < names.size(); ++i)
            if (!listed.count(names[i]) && std::find(out.begin(), out.end(), names[i]) == out.end()) out.push_back(names[i]);
        return out;
    }
};

std::string quoted(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += "\n    \"" + n + "\",";
    return out;
}

class Recorded : public headless::GameFixture {
protected:
    headless::GameEntry entry() override {
        headless::GameEntry e = headless::nurseryGame();
        // After the host has installed its decoders, before the title is built.
        e.launch = [this, launch = e.launch] {
            engine::assets().setDecodeAhead(ahead);
            recorder.install();
            return launch();
        };
        return e;
    }
    void TearDown() override {
        headless::GameFixture::TearDown();
        engine::assets().setDecodeAhead(true);
    }
    Recorder recorder;
    bool ahead = false;
};

TEST_F(Recorded, TheMenusListEveryPictureTheyShow) {
    wait(2);
    EXPECT_TRUE(recorder.missing(0, {ZUB_Main_Screen::pictures()}).empty())
        << "the title's list leaves out:" << quoted(recorder.missing(0, {ZUB_Main_Screen::pictures()}));
    size_t from = recorder.names.size();
    tap("ZUB_MS_Play.png");
    wait(3.5);
    ASSERT_EQ(game().sceneTitle(), "ZUB_Level_Screen");
    EXPECT_TRUE(recorder.missing(from, {ZUB_Level_Screen::pictures()}).empty())
        << "the chooser's list leaves out:" << quoted(recorder.missing(from, {ZUB_Level_Screen::pictures()}));
    engine::assets().clearCaches();
    from = recorder.names.size();
    isSelectedLevel = 2;
    openLoading();
    wait(1);
    EXPECT_TRUE(recorder.missing(from, {Loading_AD::pictures()}).empty())
        << "the loading screen's list leaves out:" << quoted(recorder.missing(from, {Loading_AD::pictures()}));
}

TEST_F(Recorded, TheExitPopupListsEveryPictureItShows) {
    ASSERT_TRUE(openActivity(1));
    wait(2);
    engine::assets().clearCaches();
    const size_t from = recorder.names.size();
    back();
    wait(1);
    ASSERT_EQ(open_check, 1) << "no exit popup";
    EXPECT_GT(recorder.names.size(), from);
    EXPECT_TRUE(recorder.missing(from, {Exit_PopUp_Ad_View::pictures()}).empty())
        << "the exit popup's list leaves out:" << quoted(recorder.missing(from, {Exit_PopUp_Ad_View::pictures()}));
}

// Every activity that ships an autoplay script, by folder and chooser number.
struct Played {
    const char* folder;
    int number;
};
constexpr Played kPlayed[] = {{"bath", 1}, {"eating", 2}, {"care", 3}, {"doctor", 4},
                              {"dressup", 5}, {"room", 6}, {"toys", 7}};

class RecordedActivity : public Recorded, public ::testing::WithParamInterface<Played> {};

TEST_P(RecordedActivity, ListsEveryPictureItsAutoplayShows) {
    play(headless::sourceFile("tools/autoplay/menus.script"));
    // Afresh, so that pictures the menus showed already count too.
    engine::assets().clearCaches();
    const size_t from = recorder.names.size();
    play(headless::withoutScreenshots(
        headless::sourceFile(std::string("game/activities/") + GetParam().folder + "/autoplay.script")));
    ASSERT_GT(recorder.names.size() - from, 5u) << "the autoplay showed almost nothing";
    const std::vector<std::string> left = recorder.missing(from, {activityPictures(GetParam().number)});
    EXPECT_TRUE(left.empty()) << GetParam().folder << "'s list leaves out:" << quoted(left);
}

INSTANTIATE_TEST_SUITE_P(Autoplay, RecordedActivity, ::testing::ValuesIn(kPlayed),
                         [](const ::testing::TestParamInfo<Played>& i) { return std::string(i.param.folder); });

// The menus and the activity played with decoding ahead off, then on, each on a first launch: the
// same trace line by line (the replay tests compare traces byte for byte).
class SameTrace : public ::testing::TestWithParam<Played> {};

TEST_P(SameTrace, WithDecodingAheadOnAndOff) {
    const std::string script = headless::sourceFile("tools/autoplay/menus.script") +
                               headless::withoutScreenshots(headless::sourceFile(
                                   std::string("game/activities/") + GetParam().folder + "/autoplay.script"));
    auto traceOf = [&](bool ahead) {
        engine::assets().setDecodeAhead(ahead);
        std::vector<std::string> lines;
        headless::Session session(headless::nurseryGame());
        EXPECT_TRUE(session.launch()) << session.error();
        const headless::RunResult r = session.runScript(script);
        EXPECT_TRUE(r.ok) << r.message;
        for (const engine::TraceEvent& e : session.events()) lines.push_back(e.toJson());
        return lines;
    };
    const std::vector<std::string> off = traceOf(false);
    const std::vector<std::string> on = traceOf(true);
    ASSERT_GT(off.size(), 100u);
    for (size_t i = 0; i < std::min(on.size(), off.size()); ++i) ASSERT_EQ(on[i], off[i]) << "trace line " << i;
    EXPECT_EQ(on.size(), off.size());
}

INSTANTIATE_TEST_SUITE_P(Autoplay, SameTrace, ::testing::ValuesIn(kPlayed),
                         [](const ::testing::TestParamInfo<Played>& i) { return std::string(i.param.folder); });

}  // namespace
