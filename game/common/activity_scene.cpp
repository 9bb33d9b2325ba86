// The activity scene skeleton: the set-up steps in their order, the one-touch listener, key release
// opening the exit popup, and the popup hand-back.
#include "game/common/activity_scene.h"

#include "engine/audio/audio.h"
#include "game/app/state.h"
#include "game/app/vantyx.h"
#include "game/common/exit_popup.h"
#include "game/common/motion.h"

namespace {
constexpr const char* kEnableTouchKey = "Enable_touch";
constexpr const char* kPopupReturnKey = "Popup_Return";
constexpr const char* kHeldTouchUpKey = "Held_Touch_Up";
}  // namespace

ActivityScene::~ActivityScene() {
    // Bound globals first (they know their own slots), then any other that a scene set by hand.
    globals_.clear();
    for (Hand_Indication* h : hands_) forgetScreenLayer(h);
    forgetScreenLayer(panel_);
}

bool ActivityScene::init() {
    // 1. ads
    Vantyx::hideRectangleBanner();
    Vantyx::showBannerAdsTop();

    // 2. pictures, hint layers, panel (the panel closes the dispatch and opens it after 1 s)
    if (!Build()) return false;

    // 3. one-touch listener: claims every touch without swallowing it
    // A drag that was under way when the exit popup opened stands still under the dialog, and its
    // end waits for the game to resume: a let-go that shuts input while the engine is paused would
    // leave the dialog's own buttons dead for good.
    engine::TouchListener touch;
    touch.onBegan = [this](engine::Touch& t) {
        if (heldUp_) {
            if (open_check != 0) return false;  // the last drag has not ended for the scene yet
            Release_Held_Touch();
        }
        location_ = convertToNodeSpace(t.location);
        lastTouch_ = t;
        Touch_Down(location_, t);
        return true;
    };
    touch.onMoved = [this](engine::Touch& t) {
        if (open_check != 0) return;
        location_ = convertToNodeSpace(t.location);
        lastTouch_ = t;
        Touch_Move(location_, t);
    };
    auto ended = [this](engine::Touch& t) {
        if (open_check != 0) {
            // Schedules stand still while the dialog is up: this runs in the first frame after no.
            heldUp_ = true;
            scheduleOnce([this] { Release_Held_Touch(); }, 0, kHeldTouchUpKey);
            return;
        }
        location_ = convertToNodeSpace(t.location);
        Touch_Up(location_, t);
    };
    touch.onEnded = ended;
    touch.onCancelled = ended;
    engine::director().eventDispatcher().addTouchListener(this, std::move(touch));

    // 4. key handling (the layer's own is switched on later by Touch_Enable / KeyBackON)
    if (setup_.keys == ActivitySetup::Keys::Listener) {
        engine::KeyListener keys;
        keys.onReleased = [this](int code) { Key_Release(code); };
        engine::director().eventDispatcher().addKeyListener(this, std::move(keys));
    }

    // 5. input gate
    switch (setup_.gate) {
        case ActivitySetup::Gate::TouchEnable: gateInputFor(setup_.gateDelay); break;
        case ActivitySetup::Gate::EnableTouch:
            Disable_touch();
            scheduleEnableTouch(setup_.gateDelay);
            break;
        case ActivitySetup::Gate::Later: Disable_touch(); break;
        case ActivitySetup::Gate::Panel: break;
    }

    // 6. layer scale, 7. banner refresh
    setScaleY(IPHONESCALE);
    startBannerRefresh(*this);

    Started();
    return true;
}

void ActivityScene::Release_Held_Touch() {
    if (!heldUp_) return;
    heldUp_ = false;
    unschedule(kHeldTouchUpKey);
    // Let go where the drag was left, which is where the scene last saw the finger.
    Touch_Up(location_, lastTouch_);
}

void ActivityScene::Enable_touch() { engine::director().eventDispatcher().setEnabled(true); }
void ActivityScene::Disable_touch() { engine::director().eventDispatcher().setEnabled(false); }

void ActivityScene::scheduleEnableTouch(double delay) {
    scheduleOnce([this] { Enable_touch(); }, delay, kEnableTouchKey);
}

void ActivityScene::Key_Release(int) {
    if (open_check != 0) return;
    Open_Exit_PopUp(*this);
}

void ActivityScene::Tap_Sound() {
    engine::audio().playEffect(kit::sfx::kClick);
}

void ActivityScene::Push_Popup(std::unique_ptr<engine::Scene> popup, engine::Transition transition,
                               std::function<void(bool)> onReturn) {
    if (!popup) return;
    View_Done_Check = false;
    // This layer's schedules stand still while the popup covers the scene, so a zero-delay
    // callback queued now runs only once the popup has popped itself.
    // Without a return step the flag is left for the scene's own later step to read, as some
    // designs do (a delayed callback on one of their pictures).
    if (onReturn)
        scheduleOnce([onReturn = std::move(onReturn)] {
            const bool done = View_Done_Check;
            View_Done_Check = false;
            onReturn(done);
        }, 0, kPopupReturnKey);
    engine::director().pushScene(std::move(popup), transition);
}

void ActivityScene::Activity_Done(std::optional<engine::Vec2> cheerAt, float cheerDelay) {
    if (panel_) panel_->Level_Complatestn();
    if (Hand_Indication* h = hand()) {
        const engine::Size win = engine::director().winSize();
        h->Particle(cheerAt.value_or(engine::Vec2{win.width / 2, win.height / 2}), cheerDelay, true);
    }
}

void SceneGlobals::clear() {
    for (auto& c : clears_) c();
    clears_.clear();
}

void ActivityScene::Popup_Done(bool done) {
    if (done) View_Done_Check = true;
    engine::director().popScene();
}

Hand_Indication* ActivityScene::Add_Hand(int z) {
    auto made = Hand_Indication::create();
    if (!made) return nullptr;
    hands_.push_back(addChild(std::move(made), z));
    return hands_.back();
}

ZUB_Setting_Panal* ActivityScene::Add_Panel(int z) {
    auto made = ZUB_Setting_Panal::create();
    if (!made) return nullptr;
    panel_ = addChild(std::move(made), z);
    return panel_;
}

engine::ActionRef Scale_Pulse(double delay, unsigned count, std::function<void()> before, double half, float base) {
    using namespace engine;
    auto press = act::seq(act::easeIn(act::scaleTo(half, 0.9f * base), 1), act::easeIn(act::scaleTo(half, base), 1));
    if (before) return act::seq(act::delay(delay), act::call(std::move(before)), act::repeat(press, count));
    return act::seq(act::delay(delay), act::repeat(press, count));
}
