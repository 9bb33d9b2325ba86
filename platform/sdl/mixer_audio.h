// The real sound of the desktop host: an engine::Audio backend on SDL2_mixer. Effects play on
// mixer channels and keep their ids; music streams through the mixer's MP3 decoder. Files are found
// through the engine's asset root; a missing or undecodable file plays nothing.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace host {

class MixerAudio : public engine::Audio {
public:
    // Opens the audio device and the mixer. Null when no device opens (the caller then stays
    // silent); `why` gets SDL's reason.
    static std::unique_ptr<MixerAudio> open(std::string* why = nullptr);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void playBackgroundMusic(const std::string& file, bool loop) override;
    bool isBackgroundMusicPlaying() const override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void stopBackgroundMusic() override;
    void setBackgroundMusicVolume(float v) override;
    float backgroundMusicVolume() const override { return musicVolume_; }

    void preloadEffect(const std::string& file) override;
    engine::EffectId playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(engine::EffectId id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float v) override;
    float effectsVolume() const override { return effectsVolume_; }
    void end() override;

    // What the mixer is doing, for tests and the debug overlay.
    bool isEffectPlaying(engine::EffectId id) const;  // sounding or paused
    bool isEffectPaused(engine::EffectId id) const;
    int channelVolume(engine::EffectId id) const;     // 0..128, -1 when not playing
    int musicMixerVolume() const;                     // 0..128
    bool musicLoaded() const { return music_ != nullptr; }
    size_t cachedSounds() const;                      // decoded effects held

private:
    MixerAudio() = default;
    Mix_Chunk* chunk(const std::string& file);
    int channelOf(engine::EffectId id) const;          // -1 when the id no longer sounds
    void applyVolume(int channel);

    struct Voice {
        engine::EffectId id = 0;
        float gain = 1;
    };
    std::map<std::string, Mix_Chunk*> chunks_;  // null: the file is missing or broken (not retried)
    std::vector<Voice> voices_;                 // by mixer channel
    _Mix_Music* music_ = nullptr;
    std::string musicFile_;
    bool musicWanted_ = false, musicLoop_ = false, musicPaused_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
    engine::EffectId nextId_ = 1;
    bool open_ = false;
};

}  // namespace host
