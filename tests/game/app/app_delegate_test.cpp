// Start-up and lifecycle: the launch steps in their order, the first-launch flag, background and
// foreground (with the exit popup open too), the banner squeeze and the release of the audio.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "game/app/screen.h"
#include "game/menus/main_screen.h"
#include "tests/game/menus/menu_fixture.h"

namespace {

using engine::TraceEvent;

// One line per event, short enough to compare whole sequences.
std::string brief(const TraceEvent& e) {
    // Each branch keeps the fields that tell events of that kind apart, so a whole launch can be
    // compared as plain strings. A kind with no branch here is reduced to its bare name.
    if (e.ev == "log") return "log " + e.str("text");
    if (e.ev == "sound") {
        const std::string op = e.str("op");
        // A volume event is told by its channel and value instead of a file. The value is rounded
        // to one decimal, so 0.2 held as a float still compares equal to "volume music 0.2".
        if (op == "volume") return "volume " + e.str("channel") + " " + engine::format("%.1f", e.num("value"));
        return "sound " + op + " " + e.str("file");
    }
    if (e.ev == "store") return "store " + e.str("key") + (e.flag("value") ? " true" : " false");
    if (e.ev == "flush") return "flush";
    if (e.ev == "scene") return "scene " + e.str("op") + " " + e.str("scene");
    if (e.ev == "ad") return "ad " + e.str("method");
    if (e.ev == "input") return std::string("input ") + (e.flag("on") ? "on" : "off");
    return e.ev;
}

using AppDelegateTest = MenuTest;

TEST_F(AppDelegateTest, LaunchRunsItsStepsInOrder) {
    launch({1536, 2048});
    // The preloads come between the flush and the title; which they are is preload_test's.
    std::vector<std::string> got;
    // Preloads are counted apart and kept out of `got`, so the expected sequence doesn't change
    // with the list of sounds. Since they are not appended, `got.back()` stays "flush" through the
    // whole run of them, and a preload after any other step fails.
    size_t preloads = 0;
    for (const TraceEvent& e : events_) {
        if (e.ev == "sound" && e.str("op") == "preload") {
            EXPECT_EQ(got.back(), "flush") << "a preload out of its place: " << e.str("file");
            ++preloads;
            continue;
        }
        got.push_back(brief(e));
    }
    EXPECT_GT(preloads, 50u);

    // Only the opening steps are listed: they are compared with the first `want.size()` entries of
    // `got`, and what the title screen logs while building itself may follow freely.
    std::vector<std::string> want = {
        "log Framesize.width=1536.000000 ,Framesize.height=2048.000000",
        "sound music background_music_01.mp3",
        "volume music 0.2",
        "volume effects 1.0",
        "store FIRST_TIME true",
        "flush",
    };
    // The title screen builds itself before it runs; the launch's own banner request comes last.
    auto title = std::find(got.begin(), got.end(), "scene run ZUB_Main_Screen");
    ASSERT_NE(title, got.end());
    const std::vector<std::string> beforeTitle(got.begin(), got.begin() + static_cast<long>(want.size()));
    EXPECT_EQ(beforeTitle, want);
    EXPECT_EQ(got.back(), "ad bannerAdTop");
    // The distance is 1 when the title's run is the last event, so more than 1 means something
    // follows it. With the check on `got.back()`, that last something is the banner request.
    EXPECT_GT(got.end() - title, 1) << "the top banner is asked for after the title runs";

    EXPECT_FLOAT_EQ(Device_Resosultion_Height, 2048);
    EXPECT_EQ(engine::director().winSize(), engine::Size(768, 1024));
    EXPECT_DOUBLE_EQ(engine::director().animationInterval(), 1.0 / 60);
    EXPECT_TRUE(engine::audio().isBackgroundMusicPlaying());
    EXPECT_EQ(sceneTitle(), "ZUB_Main_Screen");
}

TEST_F(AppDelegateTest, OnlyTheFirstLaunchWritesTheFlag) {
    launch();
    EXPECT_TRUE(engine::store().getBool("FIRST_TIME", false));
    EXPECT_EQ(count("store"), 1);
    EXPECT_EQ(count("flush"), 1);

    // The application goes before the director is reset, while the store is left alone, so the
    // flag written by the first launch is still there for the second. The mark is taken after the
    // teardown and leaves its events out of the counts.
    app_.reset();
    engine::resetDirector();  // a new process on the same store
    const size_t second = mark();
    launch();
    EXPECT_EQ(count("store", second), 0);
    EXPECT_EQ(count("flush", second), 0);
}

TEST_F(AppDelegateTest, AFlagStoredAsSomethingElseCountsAsAFirstLaunch) {
    engine::store().setString("FIRST_TIME", "garbage");
    // Marked after the garbage is stored, so the one store event counted is the launch's own
    // write.
    const size_t m = mark();
    launch();
    EXPECT_EQ(count("store", m), 1);
    EXPECT_TRUE(engine::store().getBool("FIRST_TIME", false));
}

TEST_F(AppDelegateTest, BackgroundFreezesTheScreenAndItsSoundsUntilForeground) {
    launch();
    ZUB_Main_Screen* title = screen<ZUB_Main_Screen>();
    ASSERT_NE(title, nullptr);
    // Started as a loop so that it is still among the playing sounds when its paused state is
    // looked up with `at`, which throws for a missing id.
    const engine::EffectId loop = engine::audio().playEffect("Tub_Water_Fill.mp3", true);
    wait(0.5);
    const float scaleBefore = title->title()->scaleX();  // still waiting for its 0.5 s delay to end

    app_->applicationDidEnterBackground();
    EXPECT_TRUE(recording().musicPaused());
    EXPECT_TRUE(recording().playing().at(loop).paused);
    // The director is still given frames here, so an unchanged scale shows that it holds the
    // actions back itself.
    for (int i = 0; i < 120; ++i) engine::director().advance(kFrame);
    EXPECT_EQ(title->title()->scaleX(), scaleBefore) << "no action advances in the background";

    app_->applicationWillEnterForeground();
    EXPECT_FALSE(recording().musicPaused());
    EXPECT_FALSE(recording().playing().at(loop).paused);
    wait(1.0);
    EXPECT_FLOAT_EQ(title->title()->scaleX(), meanScale()) << "the title's scale-in goes on where it stopped";
}

TEST_F(AppDelegateTest, ForegroundLeavesSoundsPausedWhileTheExitPopupIsOpen) {
    launch();
    engine::audio().pauseBackgroundMusic();
    engine::audio().pauseAllEffects();
    // No dialog is built: the flag stands in for the open popup, and the sounds are paused by hand
    // beforehand. Coming to the foreground must then wake the director and still leave the music
    // paused.
    open_check = 1;
    app_->applicationDidEnterBackground();
    app_->applicationWillEnterForeground();
    EXPECT_FALSE(engine::director().inBackground());
    EXPECT_TRUE(recording().musicPaused()) << "the dialog's own buttons resume the sounds";
}

TEST_F(AppDelegateTest, DestroyingTheApplicationReleasesTheAudio) {
    launch();
    const size_t m = mark();
    app_.reset();
    bool ended = false;
    for (const TraceEvent& e : since(m)) ended |= e.ev == "sound" && e.str("op") == "end";
    EXPECT_TRUE(ended);
}

// ---- GetBannerHeight ------------------------------------------------------------------------------

class BannerSqueeze : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // These tests call GetBannerHeight without a launch, so the frame height is set by hand.
        // The music is started too, because GetBannerHeight restarts music that has stopped.
        Device_Resosultion_Height = 2048;
        engine::audio().playBackgroundMusic(kBackgroundMusic, true);
    }
    engine::Layer layer_;
};

TEST_F(BannerSqueeze, SqueezesOnceTowardsTheBottomEdge) {
    struct Case {
        const char* what;
        int banner;
        float startScaleY;
        float wantScaleY;
        // Whether the anchor moves to the middle of the bottom edge. This is separate from the
        // scale: a banner as tall as the frame moves the anchor and leaves the scale at 1.
        bool anchored;
    };
    // For the first row 100 / 2048 is about 0.049, so the layer shrinks to about 0.951. A 2048 px
    // banner would give a scale of 0, and a 5000 px one a negative scale.
    const Case cases[] = {
        {"100 px banner on a 2048 px frame", 100, 1.0f, 1.0f - 100.0f / 2048.0f, true},
        {"no banner yet", 0, 1.0f, 1.0f, false},
        {"squeezed already", 100, 0.9f, 0.9f, false},
        {"a scale just below 1 counts as squeezed", 100, 0.99999f, 0.99999f, false},
        {"a banner as tall as the frame would fold the screen: left alone", 2048, 1.0f, 1.0f, true},
        {"taller still", 5000, 1.0f, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh layer for each case, since a squeezed one would count as squeezed already in the
        // next.
        engine::Layer layer;
        layer.setScaleY(c.startScaleY);
        const engine::Vec2 anchor = layer.anchorPoint();
        setBannerHeight(c.banner);
        GetBannerHeight(&layer);
        EXPECT_FLOAT_EQ(layer.scaleY(), c.wantScaleY);
        EXPECT_FLOAT_EQ(layer.scaleX(), 1.0f);
        if (c.anchored) {
            EXPECT_EQ(layer.anchorPoint(), engine::Vec2(0.5f, 0.0f));
        } else {
            EXPECT_EQ(layer.anchorPoint(), anchor);
        }
    }
}

// Applying the factor twice would take the scale from about 0.951 to about 0.905.
TEST_F(BannerSqueeze, ASecondCallLeavesTheSqueezeAlone) {
    setBannerHeight(100);
    GetBannerHeight(&layer_);
    GetBannerHeight(&layer_);
    EXPECT_FLOAT_EQ(layer_.scaleY(), 1.0f - 100.0f / 2048.0f);
}

TEST_F(BannerSqueeze, AnUnknownFrameHeightSqueezesNothing) {
    Device_Resosultion_Height = 0;
    setBannerHeight(100);
    GetBannerHeight(&layer_);
    EXPECT_FLOAT_EQ(layer_.scaleY(), 1.0f);
}

TEST_F(BannerSqueeze, RestartsStoppedMusicButNotMutedMusic) {
    // Volume 0 silences the music without stopping it, so no new music event may appear. The test
    // doesn't raise the volume again before the stop below: the restart depends on whether music
    // is playing, not on how loud it is.
    engine::audio().setBackgroundMusicVolume(0);
    size_t m = mark();
    GetBannerHeight(&layer_);
    for (const TraceEvent& e : since(m)) EXPECT_NE(e.str("op"), "music") << "muted music is still playing";

    engine::audio().stopBackgroundMusic();
    m = mark();
    GetBannerHeight(&layer_);
    EXPECT_TRUE(engine::audio().isBackgroundMusicPlaying());
    EXPECT_EQ(recording().musicFile(), kBackgroundMusic);
}

}  // namespace
