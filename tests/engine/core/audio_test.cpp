// The audio front and the silent backend: ids, stop by id, pause/resume, volumes, the trace, and
// one-shot effects that finish so a long session does not pile them up.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/recording_audio.h"
#include "engine_fixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// Puts a recording backend behind the global audio front, then checks through it what is playing,
// paused or finished. The front owns the backend after the move, and the fixture keeps only a raw
// pointer that is valid until TearDown takes the backend out again. One-shot effects end as the
// director's clock advances, so tests about finishing have to step frames.
class Sound : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto rec = std::make_unique<RecordingAudio>();
        backend = rec.get();
        setAudioBackend(std::move(rec));
        runScene();
    }
    void TearDown() override {
        setAudioBackend(nullptr);
        EngineTest::TearDown();
    }
    RecordingAudio* backend = nullptr;
};

TEST_F(Sound, IdsStartAtOneAndStoppingZeroOrAStaleIdDoesNothing) {
    EffectId a = audio().playEffect("a.mp3", true);
    EffectId b = audio().playEffect("b.mp3", false);
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    audio().stopEffect(0);
    audio().stopEffect(a);
    // The second stop uses an id that is already finished with; b must go on playing.
    audio().stopEffect(a);
    EXPECT_FALSE(backend->isPlaying(a));
    EXPECT_TRUE(backend->isPlaying(b));
    EXPECT_EQ(audio().playEffect("", false), 3u);  // silence still gets a fresh id
}

TEST_F(Sound, OneShotsFinishAndLoopsPlayUntilStopped) {
    EffectId loop = audio().playEffect("Tub_Water_Fill.mp3", true);
    for (int i = 0; i < 1000; ++i) {
        audio().playEffect("button_press.mp3", false);
        frame();
    }
    EXPECT_TRUE(backend->isPlaying(loop));
    // A new effect starts in each frame, so about kOneShotSeconds * 60 of them overlap. The extra
    // 2 leaves room for the loop and for one effect at the frame edge.
    EXPECT_LE(backend->playing().size(), static_cast<size_t>(RecordingAudio::kOneShotSeconds * 60) + 2);
}

TEST_F(Sound, PauseResumeAndVolumesAreKeptAndTraced) {
    audio().playBackgroundMusic("background_music_01.mp3", true);
    audio().setBackgroundMusicVolume(0.2f);
    // Above the range: the value is cut to 1.0, as checked below.
    audio().setEffectsVolume(2.0f);
    EffectId id = audio().playEffect("x.mp3", true);
    audio().pauseAllEffects();
    audio().pauseBackgroundMusic();
    EXPECT_TRUE(backend->playing().at(id).paused);
    EXPECT_TRUE(backend->musicPaused());
    // Paused music still counts as playing.
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().resumeAllEffects();
    audio().resumeBackgroundMusic();
    EXPECT_FALSE(backend->playing().at(id).paused);
    EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 1.0f);
    std::vector<std::string> ops;
    // Other parts of the engine write to the same trace, so only sound events are picked out, in
    // the order they happened.
    for (const auto& e : events)
        if (e.ev == "sound") ops.push_back(e.str("op"));
    EXPECT_EQ(ops, (std::vector<std::string>{"music", "volume", "volume", "play", "pauseAll", "musicPause",
                                             "resumeAll", "musicResume"}));
}

}  // namespace
