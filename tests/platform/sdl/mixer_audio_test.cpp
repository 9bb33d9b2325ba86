// The SDL_mixer backend on SDL's dummy audio driver (real mixing, no speaker): effect ids, stop by
// id, pause and resume, volumes on playing sounds, music, and files that cannot play.
#include "platform/sdl/mixer_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/assets.h"

namespace fs = std::filesystem;

namespace {

// A mono 16-bit PCM tone, so the tests own their sounds and know how long each lasts.
void writeTone(const fs::path& file, double seconds) {
    const int rate = 22050;
    // One sample per frame: 3.0 s gives 66150 samples, 0.02 s gives 441, and 0.05 s gives 1102
    // after the fraction is dropped.
    const auto n = static_cast<uint32_t>(seconds * rate);
    std::ofstream f(file, std::ios::binary);
    // Both helpers write the value's bytes as they lie in memory, which gives WAV's little-endian
    // fields on a little-endian machine.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk, 8 for the
    // data chunk's header, then two bytes a sample. For 441 samples that is 36 + 882 = 918.
    u32(36 + n * 2);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(n * 2);
    // The peak of 8000 stays well inside the 16-bit range, and going through int16_t first keeps
    // the sign of the negative half of the wave.
    for (uint32_t i = 0; i < n; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1))));
}

class MixerAudioTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the driver is chosen before any SetUp opens
    // the audio device.
    static void SetUpTestSuite() { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("nursery-mixer-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // The long tone outlasts the checks made on it even when it is not looped; the blip is
        // short enough to wait for.
        writeTone(dir_ / "long.wav", 3.0);
        writeTone(dir_ / "blip.wav", 0.02);
        std::ofstream(dir_ / "garbage.mp3", std::ios::binary) << "ID3 this is not an mp3 at all \x01\x02\x03";
        std::ofstream(dir_ / "empty.mp3", std::ios::binary);
        engine::assets().setRoot(dir_);
        audio_ = host::MixerAudio::open(&why_);
        ASSERT_TRUE(audio_) << "the dummy driver always opens: " << why_;
    }
    void TearDown() override {
        // The backend goes first, so nothing is still playing from the folder when its files are
        // deleted.
        audio_.reset();
        fs::remove_all(dir_);
    }
    // Waits (the dummy device plays in real time) until `done` or two seconds.
    template <class F>
    bool waitFor(F done) {
        // 200 rounds of 10 ms make the two seconds; a condition that is already true returns
        // without any delay.
        for (int i = 0; i < 200; ++i) {
            if (done()) return true;
            SDL_Delay(10);
        }
        // One last look, since the condition may have come true during the final delay.
        return done();
    }
    fs::path dir_;
    std::string why_;
    std::unique_ptr<host::MixerAudio> audio_;
};

TEST_F(MixerAudioTest, EveryPlayGetsAFreshIdEvenWhenNothingCanSound) {
    std::set<engine::EffectId> ids;
    // The good file comes first and last: its second play must get a new id, yet add nothing to
    // the cache.
    const char* files[] = {"long.wav", "missing.mp3", "garbage.mp3", "empty.mp3", "", "../escape.wav", "long.wav"};
    for (const char* f : files) {
        const engine::EffectId id = audio_->playEffect(f, false, 1, 0, 1);
        // Zero is kept free as the id of no sound, so even a play that fails must return something
        // else.
        EXPECT_NE(id, 0u) << f;
        EXPECT_TRUE(ids.insert(id).second) << "id reused for " << f;
        EXPECT_EQ(audio_->isEffectPlaying(id), std::string(f) == "long.wav") << f;
    }
    EXPECT_EQ(audio_->cachedSounds(), 1u) << "only the real sound is decoded, once";
}

TEST_F(MixerAudioTest, BrokenFilesAreTriedOnceAndPlayNothing) {
    audio_->preloadEffect("garbage.mp3");
    audio_->preloadEffect("missing.mp3");
    for (int i = 0; i < 3; ++i) {
        // Asked to loop, so a sound that did start could not have ended before the check.
        EXPECT_FALSE(audio_->isEffectPlaying(audio_->playEffect("garbage.mp3", true, 1, 0, 1)));
        audio_->stopEffect(999);  // an id never handed out
    }
    audio_->playBackgroundMusic("garbage.mp3", true);
    EXPECT_FALSE(audio_->musicLoaded());
    audio_->playBackgroundMusic("missing.mp3", true);
    EXPECT_FALSE(audio_->musicLoaded());
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying()) << "silent music still counts, so it is not reloaded every second";
}

TEST_F(MixerAudioTest, StopByIdStopsThatSoundOnly) {
    // Two loops of the same file, so stopping by file name instead of by id would silence both and
    // fail the test.
    const auto a = audio_->playEffect("long.wav", true, 1, 0, 1);
    const auto b = audio_->playEffect("long.wav", true, 1, 0, 1);
    audio_->stopEffect(a);
    EXPECT_FALSE(audio_->isEffectPlaying(a));
    EXPECT_TRUE(audio_->isEffectPlaying(b));
    // No play returns 0, so stopping it must leave the remaining loop alone.
    audio_->stopEffect(0);
    EXPECT_TRUE(audio_->isEffectPlaying(b));
    audio_->stopAllEffects();
    EXPECT_FALSE(audio_->isEffectPlaying(b));
}

TEST_F(MixerAudioTest, StaleIdDoesNotStopTheSoundThatTookItsChannel) {
    const auto blip = audio_->playEffect("blip.wav", false, 1, 0, 1);
    // The blip has to be over before the loop starts, or its channel would not be free to be taken
    // again.
    ASSERT_TRUE(waitFor([&] { return !audio_->isEffectPlaying(blip); })) << "a 20 ms sound ends by itself";
    const auto loop = audio_->playEffect("long.wav", true, 1, 0, 1);  // most likely on the freed channel
    audio_->stopEffect(blip);
    EXPECT_TRUE(audio_->isEffectPlaying(loop));
}

TEST_F(MixerAudioTest, PauseAndResumeAll) {
    // One looped and one single play, because pausing must hold both kinds.
    const auto a = audio_->playEffect("long.wav", true, 1, 0, 1);
    const auto b = audio_->playEffect("long.wav", false, 1, 0, 1);
    audio_->pauseAllEffects();
    EXPECT_TRUE(audio_->isEffectPaused(a));
    EXPECT_TRUE(audio_->isEffectPaused(b));
    EXPECT_TRUE(audio_->isEffectPlaying(b)) << "a paused sound is kept, to be resumed";
    audio_->resumeAllEffects();
    EXPECT_FALSE(audio_->isEffectPaused(a));
    EXPECT_FALSE(audio_->isEffectPaused(b));

    audio_->playBackgroundMusic("long.wav", true);
    audio_->pauseBackgroundMusic();
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying()) << "paused music is still the music";
    audio_->resumeBackgroundMusic();
    audio_->stopBackgroundMusic();
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
}

TEST_F(MixerAudioTest, EffectsVolumeReachesSoundsAlreadyPlaying) {
    const auto full = audio_->playEffect("long.wav", true, 1, 0, 1.0f);
    const auto half = audio_->playEffect("long.wav", true, 1, 0, 0.5f);
    // SDL_mixer's volumes run from 0 to 128, so a gain of 1.0 reads 128 and 0.5 reads 64.
    EXPECT_EQ(audio_->channelVolume(full), 128);
    EXPECT_EQ(audio_->channelVolume(half), 64);
    audio_->setEffectsVolume(0);
    EXPECT_EQ(audio_->channelVolume(full), 0) << "muting silences what is already sounding";
    EXPECT_EQ(audio_->channelVolume(half), 0);
    // A sound started while muted must begin at 0, not at its own gain.
    const auto later = audio_->playEffect("long.wav", true, 1, 0, 1.0f);
    EXPECT_EQ(audio_->channelVolume(later), 0);
    // Each sound's own gain has to survive the mute: 1.0 x 0.5 x 128 = 64 and 0.5 x 0.5 x 128 =
    // 32. Scaling the current channel volume could not bring it back from 0.
    audio_->setEffectsVolume(0.5f);
    EXPECT_EQ(audio_->channelVolume(full), 64);
    EXPECT_EQ(audio_->channelVolume(half), 32);
    // Settings outside 0 to 1 are clamped to the nearer end, and the getter reports the clamped
    // value.
    audio_->setEffectsVolume(7.0f);
    EXPECT_FLOAT_EQ(audio_->effectsVolume(), 1.0f);
    audio_->setEffectsVolume(-1.0f);
    EXPECT_FLOAT_EQ(audio_->effectsVolume(), 0.0f);
}

TEST_F(MixerAudioTest, MusicVolume) {
    audio_->playBackgroundMusic("long.wav", true);
    EXPECT_TRUE(audio_->musicLoaded());
    audio_->setBackgroundMusicVolume(0.2f);
    // 0.2 x 128 is 25.6, which must be rounded to 26 and not cut to 25.
    EXPECT_EQ(audio_->musicMixerVolume(), 26);
    // The getter gives back the value that was set, not one worked out from the rounded step,
    // where 26 / 128 would be about 0.203.
    EXPECT_FLOAT_EQ(audio_->backgroundMusicVolume(), 0.2f);
    audio_->setBackgroundMusicVolume(0);
    EXPECT_EQ(audio_->musicMixerVolume(), 0);
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying()) << "muted music keeps playing at volume 0";
}

TEST_F(MixerAudioTest, OneShotMusicEndsByItself) {
    // Written after the backend was opened, so the file has to be found when it is played.
    writeTone(dir_ / "short.wav", 0.05);
    audio_->playBackgroundMusic("short.wav", false);
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    EXPECT_TRUE(waitFor([&] { return !audio_->isBackgroundMusicPlaying(); }));
}

TEST_F(MixerAudioTest, ManySoundsAtOnceAllPlay) {
    std::vector<engine::EffectId> ids;
    // Forty loops are far more than the 8 channels SDL_mixer starts with, and none can end before
    // the check below. The fourth argument cycles through -1, 0 and 1.
    for (int i = 0; i < 40; ++i) ids.push_back(audio_->playEffect("long.wav", true, 1, (i % 3) - 1.0f, 1));
    for (auto id : ids) EXPECT_TRUE(audio_->isEffectPlaying(id)) << "no sound dropped for want of a channel";
}

TEST_F(MixerAudioTest, PlaysTheAssetPackMp3s) {
    const fs::path pack = NURSERY_ASSET_DIR;
    if (!fs::exists(pack / "button_press.mp3")) GTEST_SKIP() << "asset pack not built at " << pack;
    // Moves the root away from the test folder; TearDown still deletes only that folder, so the
    // pack is left as it was.
    engine::assets().setRoot(pack);
    EXPECT_TRUE(audio_->isEffectPlaying(audio_->playEffect("button_press.mp3", true, 1, 0, 1)));
    audio_->playBackgroundMusic("background_music_01.mp3", true);
    EXPECT_TRUE(audio_->musicLoaded());
}

// Does without the fixture, whose SetUp would demand a backend that opens.
TEST(MixerAudioOpen, NoDeviceMeansNoBackend) {
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer getenv returned; afterwards `saved` only
    // tells whether the variable was set.
    const std::string keep = saved ? saved : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string why;
    EXPECT_FALSE(host::MixerAudio::open(&why));
    EXPECT_FALSE(why.empty());
    if (saved)
        ::setenv("SDL_AUDIODRIVER", keep.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
