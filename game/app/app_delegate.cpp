// The application object: launch in its fixed order, background and foreground, and the release
// of the audio engine when the host lets go of the game.
#include "game/app/app_delegate.h"


#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/storage/store.h"
#include "game/app/screen.h"
#include "game/app/state.h"
#include "game/app/navigation.h"
#include "game/app/vantyx.h"
#include "game/menus/menu_navigation.h"

namespace {

constexpr engine::Size kDesignSize{768, 1024};
constexpr double kFrameInterval = 1.0 / 60;
constexpr float kMusicVolume = 0.2f;
constexpr float kEffectsVolume = 1.0f;
constexpr const char* kFirstTimeKey = "FIRST_TIME";

// Every effect heard during play, loaded at launch so that a first playback does not stall a
// frame. Three praise voices and the cheer are left out on purpose: they load when first played.
// The last four are played by the doctor's syrup, the toys' puzzles, the meal and the room's wire.
// (An unsized array: a name added without bumping a count cannot leave a null entry behind.)
constexpr const char* kPreloadedEffects[] = {
    "Appriciation_amzing.mp3", "Appriciation_New_GOOD_JOB.mp3", "Appriciation_New_owsome.mp3",
    "Appriciation_New_Vary_Good.mp3", "bottle_shake.mp3", "boy_pain02.mp3", "brush_paint_bucket.mp3",
    "bubble_pop.mp3", "Bubbling_sfx.mp3", "button_press.mp3", "Button_Scale.mp3", "Cable_Join.mp3",
    "Char_drink.mp3", "Clock Timer.mp3", "close.mp3", "comb.mp3", "Correct Put.mp3", "Cream_Sound.mp3",
    "cream.mp3", "drop2.mp3", "dryer.mp3", "Eat.mp3", "general_click.mp3", "Girl_Happy.mp3",
    "heart_beat_eft.mp3", "ice_on_head.mp3", "injection.mp3", "Knife_Move.mp3", "machine_button.mp3",
    "magic_wand_success.mp3", "mixer_on_off.mp3", "mixer_sound.mp3", "MP_Mask Spread.mp3",
    "MP_towel rub.mp3", "nail_clipper.mp3", "ouch.mp3", "Panel_Entry.mp3", "Popup_close.mp3",
    "popup_on.mp3", "Pour_water.mp3", "Puzzle_Put.mp3", "Shower_SFX.mp3", "Sparkle_SFx.mp3",
    "Sponge_rub.mp3", "Spoon_in_Cup.mp3", "spray.mp3", "Sugar_Put.mp3", "Tissue_SFX.mp3",
    "Tool_Complete_SFX.mp3", "Tool_Exit.mp3", "Tub_Water_Fill.mp3", "View_Complete_Sfx.mp3",
    "Water_Drop.mp3", "Water_Mob.mp3", "WaterPut.mp3", "Web_Sfx.mp3", "Wronge_SFX.mp3", "x-ray.mp3",
    "pour_oil.mp3", "Puzzle_Break.mp3", "Drink.mp3", "wire_sfx.mp3",
};

}  // namespace

AppDelegate::~AppDelegate() { engine::audio().end(); }

AppDelegate::GLContextAttrs AppDelegate::initGLContextAttrs() { return GLContextAttrs{}; }

bool AppDelegate::applicationDidFinishLaunching() {
    // The first screen's pictures decode on the picture cache's workers while the rest of the
    // launch runs (the effects' loading above all, in a window).
    decodeTitleAhead();
    engine::Director& director = engine::director();
    // The host owns the drawing surface and has given the director its frame size already, so
    // there is no view to create here; the director draws with a 2-D projection only.
    director.setDisplayStats(false);
    director.setAnimationInterval(kFrameInterval);

    Device_Resosultion_Height = director.frameSize().height;
    director.setDesignResolution(kDesignSize);
    const engine::Size frame = director.frameSize();
    engine::log("Framesize.width=%f ,Framesize.height=%f", frame.width, frame.height);

    engine::Audio& audio = engine::audio();
    audio.playBackgroundMusic(kBackgroundMusic, true);
    audio.setBackgroundMusicVolume(kMusicVolume);
    audio.setEffectsVolume(kEffectsVolume);

    engine::Store& store = engine::store();
    if (!store.getBool(kFirstTimeKey, false)) {
        store.setBool(kFirstTimeKey, true);
        store.flush();  // a failed write only means the next launch counts as a first one too
    }

    for (const char* effect : kPreloadedEffects) audio.preloadEffect(effect);

    // The application object is where the menus meet the rest: it installs them as the way out
    // of every activity, then runs the title.
    installMenuNavigation();
    director.runWithScene(navigation().title());
    Vantyx::showBannerAdsTop();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::director().enterBackground();
    engine::audio().pauseBackgroundMusic();
    engine::audio().pauseAllEffects();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::director().enterForeground();
    // The exit popup paused the sounds itself and resumes them on its own buttons; resuming here
    // would play paused loops under the frozen dialog.
    if (open_check != 0) return;
    engine::audio().resumeBackgroundMusic();
    engine::audio().resumeAllEffects();
}
