// The title screen: its pictures and their idle motion, the mute switch, play, more games, and
// the key that ends the application.
#include "game/menus/main_screen.h"

#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/director/director.h"
#include "engine/input/events.h"
#include "game/app/state.h"
#include "game/app/vantyx.h"
#include "game/menus/level_screen.h"
#include "game/menus/loading_screen.h"

using namespace engine;

namespace {

// Positions are design units passed through scaled(), unless marked absolute. The two buttons that
// start at x = 1200 slide in from beyond the right edge.
constexpr Vec2 kTitlePos{382, 857};
constexpr Vec2 kCharacterPos{298, 369};
constexpr Vec2 kToyPos[3] = {{463, 72}, {290, 62}, {88, 75}};
constexpr Vec2 kPlayPos{630, 529};
constexpr Vec2 kMoreGamesStart{1200, 324};
constexpr Vec2 kMoreGamesTarget{632, 324};
constexpr Vec2 kSoundStart{1200, 158};
constexpr Vec2 kSoundTarget{637, 158};
constexpr Vec2 kParked{100000000, 100000000};  // absolute

constexpr const char* kSoundOn = "ZUB_MS_sound_on.png";
constexpr const char* kSoundOff = "ZUB_MS_sound_off.png";
constexpr const char* kPress = "button_press.mp3";
constexpr const char* kTitleVoice = "";  // the title has no voice of its own yet
// The volumes toggleSound() restores when sound comes back on; muting sets both to 0.
constexpr float kMusicVolume = 0.2f;
constexpr float kEffectsVolume = 1.0f;

constexpr double kInputGate = 1.0;
constexpr double kKeyBackDelay = 2.0;
constexpr double kToyInterval = 3.0;
constexpr double kFadeToChooser = 1.0;

Vec2 scaled(Vec2 p) { return {POSX * p.x, POSY * p.y}; }

// A sprite at design scale s.
Sprite* addSprite(Node& parent, const char* picture, Vec2 pos, float designScale = 1.0f) {
    // Children share z-order 0, so later calls draw over earlier ones. A design scale of 0 gives a
    // sprite that is there but has no size until an action grows it.
    Sprite* s = parent.addChild(Sprite::create(picture), 0);
    s->setPosition(pos);
    s->setScale(designScale * POSX, designScale * POSY);
    return s;
}

// With no net displacement the sprite lands where it took off, so the hop can repeat for ever
// without drifting.
ActionRef jumpInPlace(double d, float height, int jumps) { return act::jumpBy(d, {0, 0}, height, jumps); }

// The 0.1 s bounce of a latched button on this screen.
ActionRef pressBounce() {
    // Ends on the normal button scale, not on the scale it started from.
    return act::seq(act::scaleTo(0.1, 0.9f * POSX, 0.9f * POSY), act::scaleTo(0.1, POSX, POSY));
}

}  // namespace

PictureList ZUB_Main_Screen::pictures() {
    static constexpr const char* kPictures[] = {
        "ZUB_MS_BG.png", "ZUB_Titel.png", "ZUB_MS_Character.png", "ZUB_MS_EB.png", "ZUB_MS_toy_1.png",
        "ZUB_MS_toy_2.png", "ZUB_MS_toy_3.png", "ZUB_MS_Play.png", "ZUB_MS_MoreGame.png", kSoundOn, kSoundOff,
    };
    return kPictures;
}

std::unique_ptr<Scene> ZUB_Main_Screen::createScene() {
    // The workers decode the title's pictures while its set-up asks for them one by one; then the
    // chooser's and the loading screen's, which come next, while the title plays.
    decodeAhead({pictures(), ZUB_Level_Screen::pictures(), Loading_AD::pictures()});
    return makeScene<ZUB_Main_Screen>("ZUB_Main_Screen");
}

bool ZUB_Main_Screen::init() {
    Vantyx::hideRectangleBanner();
    Vantyx::showBannerAdsTop();

    const Size win = director().winSize();
    background_ = addSprite(*this, "ZUB_MS_BG.png", {win.width / 2, win.height / 2});
    // Starts at size 0 and is grown by the first action below; play_ does the same.
    title_ = addSprite(*this, "ZUB_Titel.png", scaled(kTitlePos), 0.0f);
    character_ = addSprite(*this, "ZUB_MS_Character.png", scaled(kCharacterPos));
    eyeBlink_ = character_->addChild(Sprite::create("ZUB_MS_EB.png"), 0);
    // The eyes are a child of the character, so they are centred in its unscaled content size and
    // follow its scale.
    const Size body = character_->contentSize();
    eyeBlink_->setPosition(body.width / 2, body.height / 2);
    eyeBlink_->setVisible(false);
    for (int i = 0; i < 3; ++i)
        toys_[i] = addSprite(*this, engine::format("ZUB_MS_toy_%d.png", i + 1).c_str(), scaled(kToyPos[i]));
    play_ = addSprite(*this, "ZUB_MS_Play.png", scaled(kPlayPos), 0.0f);
    moreGames_ = addSprite(*this, "ZUB_MS_MoreGame.png", scaled(kMoreGamesStart));
    // Created with the "on" picture in either case; the isSound test below swaps it when the game
    // is muted.
    sound_ = addSprite(*this, kSoundOn, scaled(kSoundStart));
    sparkle_ = addChild(ParticleSystem::create("play_particle.plist"), 10);
    // Parked far off screen and stopped; a tap on play moves it to the button and restarts it.
    sparkle_->setPosition(kParked);
    sparkle_->setScale(meanScale());
    sparkle_->stopSystem();

    // Waits 0.5 s and grows for 1 s, so the title has its full size at 1.5 s, before its first hop
    // at 2 s.
    title_->runAction(act::seq(act::delay(0.5), act::backInOut(act::scaleTo(1.0, meanScale()))));
    title_->runAction(act::forever(act::seq(act::delay(2.0), jumpInPlace(1.0, 20, 2))));

    // Hidden for 1 s, shown for 0.2 s, then hidden again before the loop restarts.
    eyeBlink_->runAction(act::forever(act::seq(act::delay(1.0), act::show(), act::delay(0.2), act::hide())));

    // Growth ends at 1 s and the squash loop first touches the scale at 2 s. Keep that gap: both
    // set the scale and would fight if they overlapped.
    play_->runAction(act::scaleTo(1.0, POSX, POSY));
    play_->runAction(act::forever(act::seq(act::delay(2.0), act::scaleTo(0.2, 0.9f * POSX, 1.1f * POSY),
                                           act::scaleTo(0.2, 1.0f * POSX, 0.9f * POSY),
                                           act::scaleTo(0.2, POSX, POSY), act::delay(1.0), act::delay(1.0))));

    // Spawn starts the sound together with the slide; a sequence would play it only on arrival.
    moreGames_->runAction(act::spawn(act::backInOut(act::moveTo(1.0, scaled(kMoreGamesTarget))),
                                     act::call([this] { Entry_Sound(); })));
    // The first hop comes at 2 s, after the 1 s slide has ended. A cycle takes 2 + 1 + 2 = 5 s.
    moreGames_->runAction(act::forever(act::seq(act::delay(2.0), jumpInPlace(1.0, 20, 3), act::delay(2.0))));

    // isSound outlives this scene, while the new sprite knows nothing of it, so the muted state
    // has to be applied again on each build.
    if (!isSound) {
        // Coming back muted: the switch and the volumes say so again.
        sound_->setPicture(kSoundOff);
        audio().setBackgroundMusicVolume(0);
        audio().setEffectsVolume(0);
    }
    sound_->runAction(act::spawn(act::backInOut(act::moveTo(1.0, scaled(kSoundTarget))),
                                 act::call([this] { Entry_Sound(); })));
    // Waits 3 s where more games waits 2 s, and repeats every 4 s instead of 5 s, so the two
    // buttons hop out of step.
    sound_->runAction(act::forever(act::seq(act::delay(3.0), jumpInPlace(1.0, 20, 3))));

    // Scales the layer as a whole; keepTouch() converts touches to node space so that they still
    // match the children's boxes.
    setScaleY(IPHONESCALE);

    schedule([this] { Toy_IdelEffect(); }, kToyInterval, "Toy_IdelEffect");
    scheduleKeyBackON(kKeyBackDelay);

    // Touch is switched on for the layer, with the gate set right after it while the buttons are
    // still sliding in.
    setTouchEnabled(true);
    gateInputFor(kInputGate);

    startBannerRefresh(*this);
    return true;
}

void ZUB_Main_Screen::Toy_IdelEffect() {
    // The draw is 1 to 3, like the picture numbers, and is shifted to the array's 0 to 2.
    Sprite* toy = toys_[engine::random().range(1, 3) - 1];
    // Two hops of 0.5 s take 1 s, so a toy drawn again at the next 3 s tick has already landed.
    toy->runAction(act::seq(jumpInPlace(0.5, 10, 1), jumpInPlace(0.5, 10, 1)));
}

void ZUB_Main_Screen::Entry_Sound() { audio().playEffect("Panel_Entry.mp3"); }

// Runs as the last step of the play button's hop, so the chooser is built only then and fades in
// over 1 s.
void ZUB_Main_Screen::ReplaceScene() {
    director().replaceScene(ZUB_Level_Screen::createScene(), Transition::fade(kFadeToChooser));
}

void ZUB_Main_Screen::keepTouch(const Touch& t) { location_ = convertToNodeSpace(t.location); }

void ZUB_Main_Screen::toggleSound() {
    // Flipped first, as the picture and both volumes are chosen from the new value.
    isSound = !isSound;
    sound_->setPicture(isSound ? kSoundOn : kSoundOff);
    audio().setBackgroundMusicVolume(isSound ? kMusicVolume : 0.0f);
    audio().setEffectsVolume(isSound ? kEffectsVolume : 0.0f);
}

bool ZUB_Main_Screen::onTouchBegan(Touch& t) {
    keepTouch(t);
    const Vec2 p = location_;
    // The tests form one chain in which the first match wins. A sound or title button whose latch
    // isn't armed counts as no match, and the touch falls through to the tests after it.
    if (sound_->boundingBox().containsPoint(p) && latchArmed(*sound_)) {
        // The click is started before toggleSound() changes the volumes, so it starts at the old
        // one.
        audio().playEffect(kPress);
        runLatchedPress(*sound_, pressBounce());
        toggleSound();
    } else if (moreGames_->boundingBox().containsPoint(p)) {
        audio().playEffect(kPress);
        Vantyx::showMoreApps();
    } else if (play_->boundingBox().containsPoint(p)) {
        audio().playEffect(kPress);
        // Locks input for the 1 s hop below; without it a second tap would queue another
        // ReplaceScene().
        Touch_Disable();
        audio().playEffect("Correct Put.mp3");
        // Both are children of this layer, so the position needs no conversion. Moving before the
        // restart puts the burst on the button.
        sparkle_->setPosition(play_->position());
        sparkle_->resetSystem();
        play_->runAction(act::seq(jumpInPlace(1.0, 10, 2), act::call([this] { ReplaceScene(); })));
    } else if (title_->boundingBox().containsPoint(p) && latchArmed(*title_)) {
        title_->setOpacity(kLatchPressed);
        audio().playEffect(kTitleVoice);
        runLatchedPress(*title_, pressBounce());
    }
    return true;
}

// Moves and releases only update the stored position; the buttons act when the touch begins.
void ZUB_Main_Screen::onTouchMoved(Touch& t) { keepTouch(t); }
void ZUB_Main_Screen::onTouchEnded(Touch& t) { keepTouch(t); }

void ZUB_Main_Screen::onKeyReleased(int) {
    // Any key, the back key included, leaves the game at once; the host closes its window.
    director().end();
}
