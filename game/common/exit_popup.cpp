// The exit popup: its opening protocol, the full-screen blocker over the scene, and the three
// buttons that act the moment a finger lands on them. A closed popup removes itself (a parked,
// inert popup per pause would otherwise pile up with its listeners for the life of the scene).
#include "game/common/exit_popup.h"

#include "engine/audio/audio.h"
#include "engine/director/director.h"
#include "engine/input/events.h"
#include "game/app/navigation.h"
#include "game/app/state.h"
#include "game/app/vantyx.h"

namespace {

using namespace engine;

constexpr const char* kClick = "button_press.mp3";

// The offsets below the scaled positions are raw units, as the dialog was laid out.
constexpr Vec2 kDialogAt{378.999146f, 323.000122f};
constexpr float kDialogDrop = 130;
constexpr float kButtonsY = 170.000183f;
constexpr float kButtonsDrop = 90;
constexpr float kYesX = 131.999313f, kNoX = 635.999023f, kMoreX = 386.999176f;

}  // namespace

std::unique_ptr<Exit_PopUp_Ad_View> Exit_PopUp_Ad_View::create() {
    auto popup = std::make_unique<Exit_PopUp_Ad_View>();
    if (!popup->init()) return nullptr;
    return popup;
}

Exit_PopUp_Ad_View::~Exit_PopUp_Ad_View() {
    // A popup that goes with its scene while still open must not leave the game believing a
    // dialog is up: key release and the home button would never open another one.
    if (open_) open_check = 0;
}

PictureList Exit_PopUp_Ad_View::pictures() {
    static constexpr const char* kPictures[] = {
        "Common_Tranferent.png", "Exit_pop.png", "ZUB_btn_yes.png", "ZUB_btn_no.png", "ZUB_btn_moregames.png",
    };
    return kPictures;
}

bool Exit_PopUp_Ad_View::init() {
    // Layer key and touch handling only record; they keep the layer's own listeners in place as the
    // dialog was built, the blocker below is what holds touches back from the scene.
    setKeyboardEnabled(true);
    setTouchEnabled(true);
    win_ = director().winSize();
    sx_ = win_.width / 768.0f;
    sy_ = win_.height / 1024.0f;
    open_check = 1;
    open_ = true;
    Vantyx::hideBannerAds();
    Vantyx::showRectangleBanner(kRectangleBannerDialog);

    blocker_ = addChild(Button::create("Common_Tranferent.png", "Common_Tranferent.png"));
    blocker_->setPosition(win_.width / 2, win_.height / 2);
    blocker_->setScale(1);

    dialog_ = addChild(Sprite::create("Exit_pop.png"));
    dialog_->setPosition(kDialogAt.x * sx_, kDialogAt.y * sy_ - kDialogDrop);
    dialog_->setScale(sx_, sy_);

    auto button = [this](const char* picture, float x, void (Exit_PopUp_Ad_View::*handler)(Button*, Button::TouchEvent)) {
        Button* b = addChild(Button::create(picture));
        b->setPosition(x * sx_, kButtonsY * sy_ - kButtonsDrop);
        b->setScale(1);
        b->addTouchEventListener([this, handler](Button* sender, Button::TouchEvent e) { (this->*handler)(sender, e); });
        return b;
    };
    yes_ = button("ZUB_btn_yes.png", kYesX, &Exit_PopUp_Ad_View::Yes_touchEvent);
    no_ = button("ZUB_btn_no.png", kNoX, &Exit_PopUp_Ad_View::No_touchEvent);
    more_ = button("ZUB_btn_moregames.png", kMoreX, &Exit_PopUp_Ad_View::More_touchEvent);

    for (Node* n : {static_cast<Node*>(blocker_), static_cast<Node*>(dialog_), static_cast<Node*>(yes_),
                    static_cast<Node*>(no_), static_cast<Node*>(more_)})
        n->setGlobalZOrder(kDrawOrder);

    TouchListener l;
    l.onBegan = [this](Touch& t) {
        location_ = convertToNodeSpace(t.location);
        return true;
    };
    director().eventDispatcher().addTouchListener(this, std::move(l));
    return true;
}

void Exit_PopUp_Ad_View::Yes_touchEvent(Button*, Button::TouchEvent type) {
    if (type != Button::TouchEvent::Began || !open_) return;
    open_check = 0;
    open_ = false;
    Audio& audio = engine::audio();
    audio.stopAllEffects();
    director().resume();
    Vantyx::hideRectangleBanner();
    Vantyx::showBannerAdsTop();
    audio.resumeAllEffects();
    audio.resumeBackgroundMusic();
    audio.playEffect(kClick);
    // The chooser becomes the only scene: over a popup scene, replacing just the top would keep the
    // abandoned activity suspended under the chooser for the rest of the run.
    openChooser();
}

void Exit_PopUp_Ad_View::No_touchEvent(Button*, Button::TouchEvent type) {
    if (type != Button::TouchEvent::Began || !open_) return;
    open_check = 0;
    open_ = false;
    Audio& audio = engine::audio();
    audio.playEffect(kClick);
    audio.resumeAllEffects();
    audio.resumeBackgroundMusic();
    director().resume();
    Vantyx::hideRectangleBanner();
    Vantyx::showBannerAdsTop();
    for (Node* n : {static_cast<Node*>(blocker_), static_cast<Node*>(yes_), static_cast<Node*>(no_),
                    static_cast<Node*>(more_), static_cast<Node*>(dialog_)})
        n->setPosition(kPark);
    // Parked it would stay attached with its listeners; it goes at the end of this frame instead.
    removeFromParent();
}

void Exit_PopUp_Ad_View::More_touchEvent(Button*, Button::TouchEvent type) {
    if (type != Button::TouchEvent::Began || !open_) return;
    engine::audio().playEffect(kClick);
    Vantyx::showMoreApps();
}

Exit_PopUp_Ad_View* Open_Exit_PopUp(Node& parent) {
    if (open_check != 0) return nullptr;
    Audio& audio = engine::audio();
    audio.pauseAllEffects();
    audio.pauseBackgroundMusic();
    director().pause();
    auto popup = Exit_PopUp_Ad_View::create();
    if (!popup) return nullptr;
    return parent.addChild(std::move(popup), Exit_PopUp_Ad_View::kZOrder);
}
