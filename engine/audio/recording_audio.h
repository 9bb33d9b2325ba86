// A silent audio backend that keeps the state a real one would: for tests and headless runs.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio.h"

namespace engine {

class RecordingAudio : public Audio {
public:
    struct Effect {
        std::string file;
        bool loop = false;
        bool paused = false;
        double startedAt = 0;  // game time
    };
    // A one-shot effect counts as finished this long after it started (the silent backend has no
    // real lengths); looping ones play until stopped.
    static constexpr double kOneShotSeconds = 3.0;

    void playBackgroundMusic(const std::string& file, bool loop) override;
    bool isBackgroundMusicPlaying() const override { return musicPlaying_; }
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void stopBackgroundMusic() override;
    void setBackgroundMusicVolume(float v) override;
    float backgroundMusicVolume() const override { return musicVolume_; }

    void preloadEffect(const std::string& file) override;
    EffectId playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(EffectId id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float v) override;
    float effectsVolume() const override { return effectsVolume_; }
    void end() override;

    // Inspection for tests.
    const std::map<EffectId, Effect>& playing() const {
        forgetFinished();
        return playing_;
    }
    bool isPlaying(EffectId id) const;
    const std::string& musicFile() const { return musicFile_; }
    bool musicPaused() const { return musicPaused_; }
    const std::vector<std::string>& preloaded() const { return preloaded_; }

private:
    void forgetFinished() const;
    std::string musicFile_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    EffectId nextId_ = 1;
    mutable std::map<EffectId, Effect> playing_;
    std::vector<std::string> preloaded_;
};

}  // namespace engine
