// The silent audio backend: keeps music state, effect ids and volumes like a real one.
#include "engine/audio/recording_audio.h"

#include <algorithm>

#include "engine/base/trace.h"

namespace engine {
namespace {
// Models playback as plain state measured against gameTime(), so effects age only as the game
// clock is moved on. One-shots are not removed at the moment they end: forgetFinished() sweeps
// them out when an effect is started or the playing set is asked for. Volumes are clamped to 0..1.
float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool) {
    musicFile_ = file;
    // An empty name acts as a stop; any other name replaces the current music and clears a pause.
    musicPlaying_ = !file.empty();
    musicPaused_ = false;
}
void RecordingAudio::pauseBackgroundMusic() {
    // Paused music still counts as playing.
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

void RecordingAudio::forgetFinished() const {
    const double now = gameTime();
    for (auto it = playing_.begin(); it != playing_.end();) {
        const Effect& e = it->second;
        // A one-shot started at 10.0 goes at the first sweep from 13.0 on; looping and paused
        // effects are kept.
        if (!e.loop && !e.paused && now - e.startedAt >= kOneShotSeconds) it = playing_.erase(it);
        else ++it;
    }
}

bool RecordingAudio::isPlaying(EffectId id) const {
    forgetFinished();
    return playing_.count(id) != 0;
}

EffectId RecordingAudio::playEffect(const std::string& file, bool loop, float, float, float) {
    forgetFinished();
    EffectId id = nextId_++;
    // An empty name uses up an id too, but isPlaying() is false for it.
    if (!file.empty()) playing_[id] = Effect{file, loop, false, gameTime()};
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
