// SDL2_mixer backend: effect ids mapped onto mixer channels, per-voice gain under the effects
// volume, and a streamed music track. Everything runs on the main thread: no mixer callbacks are
// used, so a finished channel is noticed by asking the mixer rather than being told.
#include "platform/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/assets.h"
#include "engine/base/log.h"

namespace host {
namespace {

float clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
int mixVolume(float v) { return static_cast<int>(std::lround(clamp01(v) * MIX_MAX_VOLUME)); }
constexpr int kStartChannels = 16;

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::open(std::string* why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (why) *why = SDL_GetError();
        return nullptr;
    }
    // Without the MP3 decoder every sound reads as broken and plays nothing; that is still a
    // working mixer, so it is not a reason to give up the device.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) engine::warn("audio: no MP3 decoder: %s", Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (why) *why = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudio> a(new MixerAudio());
    a->open_ = true;
    a->voices_.resize(static_cast<size_t>(Mix_AllocateChannels(kStartChannels)));
    return a;
}

MixerAudio::~MixerAudio() {
    end();
    if (open_) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void MixerAudio::end() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicWanted_ = musicPaused_ = false;
    for (auto& [name, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    chunks_.clear();
    for (Voice& v : voices_) v = {};
}

// ---- music ------------------------------------------------------------------------------------

void MixerAudio::playBackgroundMusic(const std::string& file, bool loop) {
    if (!open_) return;
    Mix_HaltMusic();
    if (music_ && file != musicFile_) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    musicFile_ = file;
    musicLoop_ = loop;
    musicWanted_ = !file.empty();
    musicPaused_ = false;
    if (!musicWanted_) return;
    if (!music_) {
        if (auto path = engine::assets().resolve(file)) {
            music_ = Mix_LoadMUS(path->c_str());
            if (!music_) engine::assets().warnOnce("music", file);
        } else {
            engine::assets().warnOnce("music", file);
        }
    }
    Mix_VolumeMusic(mixVolume(musicVolume_));
    if (music_ && Mix_PlayMusic(music_, loop ? -1 : 1) != 0) engine::warn("audio: %s: %s", file.c_str(), Mix_GetError());
}

bool MixerAudio::isBackgroundMusicPlaying() const {
    if (!musicWanted_) return false;
    // A track that could not be loaded "plays" in silence, so that the game's once-a-second check
    // does not try to load the same broken file again and again. A one-shot track that ran out is over.
    if (music_ && !musicPaused_ && !musicLoop_ && !Mix_PlayingMusic()) return false;
    return true;
}

void MixerAudio::pauseBackgroundMusic() {
    if (!musicWanted_) return;
    musicPaused_ = true;
    Mix_PauseMusic();
}

void MixerAudio::resumeBackgroundMusic() {
    if (!musicPaused_) return;
    musicPaused_ = false;
    Mix_ResumeMusic();
}

void MixerAudio::stopBackgroundMusic() {
    musicWanted_ = musicPaused_ = false;
    if (open_) Mix_HaltMusic();
}

void MixerAudio::setBackgroundMusicVolume(float v) {
    musicVolume_ = clamp01(v);
    if (open_) Mix_VolumeMusic(mixVolume(musicVolume_));
}

int MixerAudio::musicMixerVolume() const { return open_ ? Mix_VolumeMusic(-1) : 0; }

// ---- effects ----------------------------------------------------------------------------------

Mix_Chunk* MixerAudio::chunk(const std::string& file) {
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    if (auto path = engine::assets().resolve(file)) c = Mix_LoadWAV(path->c_str());
    if (!c) engine::assets().warnOnce("sound", file);
    chunks_.emplace(file, c);
    return c;
}

size_t MixerAudio::cachedSounds() const {
    return static_cast<size_t>(std::count_if(chunks_.begin(), chunks_.end(), [](const auto& e) { return e.second; }));
}

void MixerAudio::preloadEffect(const std::string& file) {
    if (open_ && !file.empty()) chunk(file);
}

engine::EffectId MixerAudio::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan, float gain) {
    // Ids are handed out even for sounds that cannot play: the game keeps them to stop later.
    // The mixer has no per-voice resampling, so pitch is not applied (the game only uses 1.0).
    const engine::EffectId id = nextId_++;
    if (!open_ || file.empty()) return id;
    Mix_Chunk* c = chunk(file);
    if (!c) return id;
    int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0) {
        // Every channel busy: grow the mixer rather than drop the sound.
        const int n = Mix_AllocateChannels(-1);
        voices_.resize(static_cast<size_t>(Mix_AllocateChannels(n * 2)));
        ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
        if (ch < 0) return id;
    }
    if (static_cast<size_t>(ch) >= voices_.size()) voices_.resize(static_cast<size_t>(ch) + 1);
    voices_[static_cast<size_t>(ch)] = {id, clamp01(gain)};
    applyVolume(ch);
    const float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    const auto left = static_cast<Uint8>(std::lround(255 * (p > 0 ? 1 - p : 1)));
    const auto right = static_cast<Uint8>(std::lround(255 * (p < 0 ? 1 + p : 1)));
    Mix_SetPanning(ch, left, right);  // 255/255 also clears the panning a previous voice left behind
    return id;
}

int MixerAudio::channelOf(engine::EffectId id) const {
    if (id == 0 || !open_) return -1;
    for (size_t ch = 0; ch < voices_.size(); ++ch)
        if (voices_[ch].id == id) return Mix_Playing(static_cast<int>(ch)) ? static_cast<int>(ch) : -1;
    return -1;
}

void MixerAudio::applyVolume(int ch) {
    Mix_Volume(ch, mixVolume(effectsVolume_ * voices_[static_cast<size_t>(ch)].gain));
}

void MixerAudio::stopEffect(engine::EffectId id) {
    // Only a voice that still carries this id is halted: a channel that finished and now plays a
    // newer sound must not be silenced by a stale id.
    const int ch = channelOf(id);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    voices_[static_cast<size_t>(ch)] = {};
}

void MixerAudio::stopAllEffects() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (Voice& v : voices_) v = {};
}

void MixerAudio::pauseAllEffects() {
    if (open_) Mix_Pause(-1);
}

void MixerAudio::resumeAllEffects() {
    if (open_) Mix_Resume(-1);
}

void MixerAudio::setEffectsVolume(float v) {
    effectsVolume_ = clamp01(v);
    if (!open_) return;
    for (size_t ch = 0; ch < voices_.size(); ++ch) applyVolume(static_cast<int>(ch));
}

bool MixerAudio::isEffectPlaying(engine::EffectId id) const { return channelOf(id) >= 0; }

bool MixerAudio::isEffectPaused(engine::EffectId id) const {
    const int ch = channelOf(id);
    return ch >= 0 && Mix_Paused(ch);
}

int MixerAudio::channelVolume(engine::EffectId id) const {
    const int ch = channelOf(id);
    return ch < 0 ? -1 : Mix_Volume(ch, -1);
}

}  // namespace host
