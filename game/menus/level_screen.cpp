// The activity chooser: the buttons' entry, their idle pulse, picking an activity, and the way
// back to the title screen.
#include "game/menus/level_screen.h"

#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/director/director.h"
#include "engine/input/events.h"
#include "game/app/state.h"
#include "game/app/vantyx.h"
#include "game/activities/activities.h"
#include "game/activities/activity_pictures.h"
#include "game/menus/main_screen.h"

using namespace engine;

namespace {

// Positions down to kButtonTarget are design units and go through scaled(), except those marked
// absolute.
constexpr Vec2 kTagPos{398, 868};
constexpr Vec2 kCornerStart{-200, 869};
constexpr Vec2 kBackTarget{62, 869};
constexpr Vec2 kMoreGamesTarget{707, 869};
constexpr float kButtonStartX = 1500;  // absolute, off screen to the right
// Where activity button n settles (index n - 1).
constexpr Vec2 kButtonTarget[7] = {{173, 675}, {146, 400}, {590, 675}, {390, 400},
                                   {641, 400}, {174, 124}, {590, 124}};
// Button n starts at 0.8 + 0.3 * (n - 1) s: button 1 at 0.8 s, button 7 at 2.6 s, arriving 0.5 s
// later. Check kInputGate when changing either number.
constexpr double kFirstButtonDelay = 0.8;
constexpr double kButtonStagger = 0.3;
constexpr Vec2 kParked{100000000, 100000000};  // absolute

constexpr const char* kPress = "button_press.mp3";
constexpr double kInputGate = 3.0;
constexpr double kKeyBackDelay = 3.0;
constexpr double kPulseInterval = 3.0;
constexpr double kFadeToTitle = 1.0;

Vec2 scaled(Vec2 p) { return {POSX * p.x, POSY * p.y}; }

// Children share z-order 0, so the order of the calls decides what lies on top; the background has
// to come first.
Sprite* addSprite(Node& parent, const char* picture, Vec2 pos) {
    Sprite* s = parent.addChild(Sprite::create(picture), 0);
    s->setPosition(pos);
    s->setScale(POSX, POSY);
    return s;
}

// Takes 0.4 s and ends on a fixed scale, so it also puts right whatever size the idle pulse had
// reached.
ActionRef pressBounce() {
    return act::seq(act::scaleTo(0.2, 0.9f * POSX, 0.9f * POSY), act::scaleTo(0.2, POSX, POSY));
}

}  // namespace

PictureList ZUB_Level_Screen::pictures() {
    static constexpr const char* kPictures[] = {
        "ZUB_LS_BG.png", "ZBU_Level_Tag.png", "ZUB_btn_level.png", "ZUB_btn_moregames.png", "ZUB_LS_1.png",
        "ZUB_LS_2.png",  "ZUB_LS_3.png",      "ZUB_LS_4.png",      "ZUB_LS_5.png",          "ZUB_LS_6.png",
        "ZUB_LS_7.png",
    };
    return kPictures;
}

std::unique_ptr<Scene> ZUB_Level_Screen::createScene() {
    // Requested before makeScene, so decoding can begin before init() asks for the same pictures.
    decodeAhead({pictures()});
    return makeScene<ZUB_Level_Screen>("ZUB_Level_Screen");
}

bool ZUB_Level_Screen::init() {
    Vantyx::hideRectangleBanner();
    Vantyx::showBannerAdsTop();
    DressupButton = false;

    const Size win = director().winSize();
    background_ = addSprite(*this, "ZUB_LS_BG.png", {win.width / 2, win.height / 2});
    tag_ = addSprite(*this, "ZBU_Level_Tag.png", scaled(kTagPos));
    // Only the width is zeroed: the tag unfolds sideways from its middle while its height goes
    // from POSY to the mean scale.
    tag_->setScaleX(0);
    tag_->runAction(act::backOut(act::scaleTo(0.3, meanScale())));

    back_ = addSprite(*this, "ZUB_btn_level.png", scaled(kCornerStart));
    back_->runAction(act::backOut(act::moveTo(0.5, scaled(kBackTarget))));
    // Starts from the same point as the back button, off the left edge, and crosses the screen to
    // the right corner.
    moreGames_ = addSprite(*this, "ZUB_btn_moregames.png", scaled(kCornerStart));
    moreGames_->runAction(act::backOut(act::moveTo(0.5, scaled(kMoreGamesTarget))));
    // Runs alongside the slide above; one changes position and the other scale, so they don't
    // disturb each other.
    moreGames_->runAction(act::forever(
        act::seq(act::scaleTo(0.5, 0.9f * meanScale()), act::scaleTo(0.5, meanScale()))));

    for (int n = 1; n <= 7; ++n) {
        const Vec2 target = scaled(kButtonTarget[n - 1]);
        // The start has the target's y, so the flight is purely horizontal.
        Sprite* b = addSprite(*this, engine::format("ZUB_LS_%d.png", n).c_str(), {kButtonStartX, target.y});
        b->runAction(act::seq(act::delay(kFirstButtonDelay + kButtonStagger * (n - 1)),
                              act::call([] { audio().playEffect("Tool_Exit.mp3"); }),
                              act::backOut(act::moveTo(0.5, target))));
        buttons_[n] = b;
    }

    sparkle_ = addChild(ParticleSystem::create("play_particle.plist"), 10);
    sparkle_->setPosition(kParked);
    sparkle_->setScale(meanScale());
    // Keeps the sparkle silent until a tap moves it onto a button and calls resetSystem().
    sparkle_->stopSystem();
    schedule([this] { Random_Effect(); }, kPulseInterval, "Random_Effect");
    // Scales the whole layer, which is why touches are converted to node space before they are
    // compared with the buttons' boxes.
    setScaleY(IPHONESCALE);
    scheduleKeyBackON(kKeyBackDelay);

    setTouchEnabled(true);
    gateInputFor(kInputGate);

    startBannerRefresh(*this);
    return true;
}

void ZUB_Level_Screen::Random_Effect() {
    // The draw has to stay within 1..7, as slot 0 holds null.
    Sprite* b = buttons_[engine::random().range(1, 7)];
    // Two pulses of 0.4 s last 0.8 s, well inside the 3 s interval, so a button drawn twice in a
    // row has finished its first pulse.
    b->runAction(act::repeat(act::seq(act::scaleTo(0.2, 0.9f * meanScale()), act::scaleTo(0.2, meanScale())), 2));
}

// Called when the picked button's bounce ends. openActivity() returns false without replacing the
// scene, so the lock set by the tap has to be lifted here.
void ZUB_Level_Screen::Replace_PlayArea() {
    // An activity that is not built yet opens nothing; the chooser must not stay locked then.
    if (!openActivity(isSelectedLevel)) Touch_Enable();
}

void ZUB_Level_Screen::Replace_MainScreen() {
    director().replaceScene(ZUB_Main_Screen::createScene(), Transition::fade(kFadeToTitle));
}

// The layer's own space is the one its children's bounding boxes are in.
void ZUB_Level_Screen::keepTouch(const Touch& t) { location_ = convertToNodeSpace(t.location); }

bool ZUB_Level_Screen::onTouchBegan(Touch& t) {
    keepTouch(t);
    const Vec2 p = location_;
    // Doesn't lock input or return: the same point is still tested against the buttons below.
    if (moreGames_->boundingBox().containsPoint(p)) {
        audio().playEffect(kPress);
        Vantyx::showMoreApps();
    }
    // With the latch not armed, the touch goes on to the activity buttons instead.
    if (back_->boundingBox().containsPoint(p) && latchArmed(*back_)) {
        // Input is locked before the 0.4 s bounce, so a second tap can't start another scene
        // change while the first is pending.
        Touch_Disable();
        audio().playEffect(kPress);
        runLatchedPress(*back_, act::seq(pressBounce(), act::call([this] { Replace_MainScreen(); })));
        return true;
    }
    for (int n = 1; n <= 7; ++n) {
        Sprite* b = buttons_[n];
        if (!b->boundingBox().containsPoint(p)) continue;
        // Stored now because Replace_PlayArea() reads it only after the bounce.
        isSelectedLevel = n;
        // The button bounces for a while before the activity is built: its pictures decode meanwhile.
        decodeActivityAhead(n);
        Touch_Disable();
        audio().playEffect(kPress);
        // Both are children of this layer, so the button's position can be used unchanged. The
        // restart follows the move so that the burst begins there.
        sparkle_->setPosition(b->position());
        sparkle_->resetSystem();
        b->runAction(act::seq(pressBounce(), act::call([this] { Replace_PlayArea(); })));
        // At most one activity is picked per touch; where boxes overlap, the lowest number wins.
        break;
    }
    return true;
}

void ZUB_Level_Screen::onTouchMoved(Touch& t) { keepTouch(t); }
void ZUB_Level_Screen::onTouchEnded(Touch& t) { keepTouch(t); }

// The key skips the bounce that the back button plays and starts the fade at once.
void ZUB_Level_Screen::onKeyReleased(int keyCode) {
    if (keyCode != kKeyBack) return;
    Touch_Disable();
    Replace_MainScreen();
}
