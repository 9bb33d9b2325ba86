// The audio front: every call reaches the trace, then the installed backend.
#include "engine/audio/audio.h"

#include "engine/audio/recording_audio.h"
#include "engine/base/trace.h"

namespace engine {
namespace {

// Keeps the installed backend in one function-local slot and puts a front before it that holds no
// state of its own: commands are traced and forwarded, queries are forwarded untraced. The front
// looks the slot up on each call, so a reference from audio() stays good across setAudioBackend(),
// while one from audioBackend() lasts only as long as that backend object. The slot starts with a
// RecordingAudio and gets a new one when null is installed, which is why it can be dereferenced
// without a check.
std::unique_ptr<Audio>& backendSlot() {
    static std::unique_ptr<Audio> b = std::make_unique<RecordingAudio>();
    return b;
}

// Puts "op" in as the first field, so that callers only chain on what is particular to their call.
TraceEvent sound(const char* op) { return TraceEvent{.ev = "sound"}.add("op", op); }

class TracingAudio : public Audio {
public:
    Audio& b() { return *backendSlot(); }
    const Audio& b() const { return *backendSlot(); }
    void playBackgroundMusic(const std::string& f, bool loop) override {
        trace(sound("music").add("file", f).add("loop", loop));
        b().playBackgroundMusic(f, loop);
    }
    bool isBackgroundMusicPlaying() const override { return b().isBackgroundMusicPlaying(); }
    void pauseBackgroundMusic() override {
        trace(sound("musicPause"));
        b().pauseBackgroundMusic();
    }
    void resumeBackgroundMusic() override {
        trace(sound("musicResume"));
        b().resumeBackgroundMusic();
    }
    void stopBackgroundMusic() override {
        trace(sound("musicStop"));
        b().stopBackgroundMusic();
    }
    void setBackgroundMusicVolume(float v) override {
        // Both volume setters share the op "volume"; the channel field tells them apart. The value
        // is traced as passed in, before the backend can clamp it.
        trace(sound("volume").add("channel", "music").add("value", v));
        b().setBackgroundMusicVolume(v);
    }
    float backgroundMusicVolume() const override { return b().backgroundMusicVolume(); }
    void preloadEffect(const std::string& f) override {
        trace(sound("preload").add("file", f));
        b().preloadEffect(f);
    }
    EffectId playEffect(const std::string& f, bool loop, float pitch, float pan, float gain) override {
        // The backend goes first here, unlike in the other commands, because the event needs the
        // id it returns.
        EffectId id = b().playEffect(f, loop, pitch, pan, gain);
        TraceEvent e = sound("play").add("file", f).add("loop", loop).add("id", id);
        // Pitch, pan and gain are written only when they differ from the defaults: a call with
        // pitch 1, pan 0 and gain 0.5 adds just gain.
        if (pitch != 1.0f) e.add("pitch", pitch);
        if (pan != 0.0f) e.add("pan", pan);
        if (gain != 1.0f) e.add("gain", gain);
        trace(std::move(e));
        return id;
    }
    void stopEffect(EffectId id) override {
        trace(sound("stop").add("id", id));
        b().stopEffect(id);
    }
    void stopAllEffects() override {
        trace(sound("stopAll"));
        b().stopAllEffects();
    }
    void pauseAllEffects() override {
        trace(sound("pauseAll"));
        b().pauseAllEffects();
    }
    void resumeAllEffects() override {
        trace(sound("resumeAll"));
        b().resumeAllEffects();
    }
    void setEffectsVolume(float v) override {
        trace(sound("volume").add("channel", "effects").add("value", v));
        b().setEffectsVolume(v);
    }
    float effectsVolume() const override { return b().effectsVolume(); }
    void end() override {
        trace(sound("end"));
        b().end();
    }
};

}  // namespace

Audio& audio() {
    static TracingAudio front;
    return front;
}

Audio& audioBackend() { return *backendSlot(); }

std::unique_ptr<Audio> setAudioBackend(std::unique_ptr<Audio> backend) {
    // The old backend is moved out before the slot is refilled, since the assignment would
    // otherwise destroy it. end() is not called on it; the caller owns it, and dropping the result
    // destroys it.
    std::unique_ptr<Audio> old = std::move(backendSlot());
    backendSlot() = backend ? std::move(backend) : std::make_unique<RecordingAudio>();
    return old;
}

}  // namespace engine
