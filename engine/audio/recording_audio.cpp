// The silent audio backend: keeps music state, effect ids and volumes like a real one.
#include "engine/audio/recording_audio.h"

#include <algorithm>

namespace engine {
namespace {
float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool) {
    musicFile_ = file;
    musicPlaying_ = !file.empty();
    musicPaused_ = false;
}
void RecordingAudio::pauseBackgroundMusic() {
    if (musicPlaying_) musicPaused_ = true;
}
void RecordingAudio::resumeBackgroundMusic() { musicPaused_ = false; }
void RecordingAudio::stopBackgroundMusic() {
    musicPlaying_ = false;
    musicPaused_ = false;
}
void RecordingAudio::setBackgroundMusicVolume(float v) { musicVolume_ = clamp01(v); }

void RecordingAudio::preloadEffect(const std::string& file) {
    if (std::find(preloaded_.begin(), preloaded_.end(), file) == preloaded_.end()) preloaded_.push_back(file);
}

EffectId RecordingAudio::playEffect(const std::string& file, bool loop, float, float, float) {
    EffectId id = nextId_++;
    if (!file.empty()) playing_[id] = Effect{file, loop, false};
    return id;
}

void RecordingAudio::stopEffect(EffectId id) { playing_.erase(id); }
void RecordingAudio::stopAllEffects() { playing_.clear(); }
void RecordingAudio::pauseAllEffects() {
    for (auto& [id, e] : playing_) e.paused = true;
}
void RecordingAudio::resumeAllEffects() {
    for (auto& [id, e] : playing_) e.paused = false;
}
void RecordingAudio::setEffectsVolume(float v) { effectsVolume_ = clamp01(v); }
void RecordingAudio::end() {
    playing_.clear();
    musicPlaying_ = false;
}

}  // namespace engine
