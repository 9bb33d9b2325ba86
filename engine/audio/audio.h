// The audio interface the game plays through: looping background music and effects with ids.
// Backends: RecordingAudio (silent, keeps state; tests and headless runs) and the SDL_mixer one
// in platform/sdl. engine::audio() wraps the installed backend so that every call reaches the trace.
#pragma once

#include <memory>
#include <string>

namespace engine {

using EffectId = unsigned int;  // ids start at 1 and are never reused; 0 means "none"

class Audio {
public:
    virtual ~Audio() = default;

    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void setBackgroundMusicVolume(float v) = 0;  // 0..1
    virtual float backgroundMusicVolume() const = 0;

    virtual void preloadEffect(const std::string& file) = 0;
    // An empty or missing file plays nothing but still returns a fresh id.
    virtual EffectId playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                                float pan = 0.0f, float gain = 1.0f) = 0;
    virtual void stopEffect(EffectId id) = 0;  // 0 and stale ids do nothing
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float v) = 0;  // 0..1, applies to playing effects too
    virtual float effectsVolume() const = 0;

    virtual void end() = 0;  // release everything
};

// The audio the game uses: the installed backend behind a tracing front.
Audio& audio();
// Installs a backend (nullptr: a RecordingAudio). Returns the previous one.
std::unique_ptr<Audio> setAudioBackend(std::unique_ptr<Audio> backend);
Audio& audioBackend();

}  // namespace engine
