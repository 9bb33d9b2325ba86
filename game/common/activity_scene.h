// The skeleton every activity and popup scene is built on: the set-up order (ads, pictures, hint
// layers and panel, one-touch listener, key handling, input gate, layer scale, banner refresh), key
// release opening the exit popup, and the popup hand-back through View_Done_Check. A scene class
// gives its own values in an ActivitySetup and fills Build() and the three touch handlers.
//
//   class Bath_View : public ActivityScene {
//   public:
//       Bath_View() : ActivityScene({.name = "Bath_View", .gateDelay = 2.0}) {}
//       static std::unique_ptr<engine::Scene> createScene() { return engine::makeScene<Bath_View>("Bath_View"); }
//   protected:
//       bool Build() override { ...; BV_Hand = Add_Hand(10); BV_stn = Add_Panel(20); return true; }
//       void Touch_Down(engine::Vec2 p, engine::Touch& t) override { ... }
//   };
#pragma once

#include <functional>
#include <memory>

#include "engine/action/action.h"
#include "engine/director/director.h"
#include "engine/input/events.h"
#include "game/app/screen.h"
#include "game/common/hand_indication.h"
#include "game/common/setting_panel.h"

struct ActivitySetup {
    const char* name = "";   // the scene's class name (logs)

    // Key handling: a key listener of the scene, registered at set-up, or the layer's own keyboard
    // handling, which stays off until Touch_Enable or KeyBackON switches it on.
    enum class Keys { Listener, Layer };
    Keys keys = Keys::Listener;

    // Input gate at set-up: dispatch off and Touch_Enable (or Enable_touch) once after gateDelay;
    // Later: dispatch off, the scene opens it from a callback of its own; Panel: the settings
    // panel's own gate (1 s) is the only one.
    enum class Gate { TouchEnable, EnableTouch, Later, Panel };
    Gate gate = Gate::TouchEnable;
    double gateDelay = 1.0;
};

class ActivityScene : public ScreenLayer {
public:
    explicit ActivityScene(ActivitySetup setup) : setup_(setup) {}
    // The set-up, in order; Build() is step 2. False (from Build) leaves the scene empty.
    bool init();

    // ---- input gate (Touch_Enable, Touch_Disable, KeyBackON come from ScreenLayer) ----
    void Enable_touch();     // only the shared dispatch on
    void Disable_touch();    // only the shared dispatch off
    void scheduleEnableTouch(double delay);

    // Any key (not only back): the exit popup, unless one is open. Scenes may add to it.
    virtual void Key_Release(int keyCode);
    // "button_press.mp3"; scenes add to it (hiding their hand, a face) where theirs says so.
    virtual void Tap_Sound();

    // ---- popups ----
    // Pushes `popup` over this scene with `transition`; the activity's actions and schedules wait
    // meanwhile. View_Done_Check is cleared first; `onReturn` runs in the first frame after the
    // popup has popped itself (it reads View_Done_Check for the result).
    void Push_Popup(std::unique_ptr<engine::Scene> popup, engine::Transition transition,
                    std::function<void()> onReturn = {});
    // For a popup scene: its task is done. Sets View_Done_Check (when `done`) and pops itself,
    // without a transition.
    static void Popup_Done(bool done = true);

    const ActivitySetup& setup() const { return setup_; }
    engine::Vec2 lastLocation() const { return location_; }

    // Parking points (absolute): most scenes park far away; hint layer and exit popup nearer.
    static constexpr engine::Vec2 kPark{100000000, 100000000};

protected:
    // Step 2: pictures, hint layers, panel, the per-screen globals. Return false to give up.
    virtual bool Build() = 0;
    // After the last set-up step: idle loops, first hints.
    virtual void Started() {}
    // The one-touch listener: the touch-down handler always claims (without swallowing) so that
    // moves and the end come here too. `p` is the touch in this layer's space.
    virtual void Touch_Down(engine::Vec2 p, engine::Touch& t) {}
    virtual void Touch_Move(engine::Vec2 p, engine::Touch& t) {}
    virtual void Touch_Up(engine::Vec2 p, engine::Touch& t) {}

    // Children of this layer at `z`, their pointers for the scene's globals.
    Hand_Indication* Add_Hand(int z);
    ZUB_Setting_Panal* Add_Panel(int z);

    void onKeyReleased(int keyCode) override { Key_Release(keyCode); }

private:
    // The end of a drag that finished under the exit popup, delivered once the game runs again.
    void Release_Held_Touch();

    ActivitySetup setup_;
    engine::Vec2 location_;
    engine::Touch lastTouch_;   // as the scene last saw it
    bool heldUp_ = false;
};

// The attention pulse several scenes run on a picture: wait `delay`, run `before` (usually a
// sound), then `count` times [scale to 0.9·base, scale back to base, each `half` s, eased in].
engine::ActionRef Scale_Pulse(double delay, unsigned count, std::function<void()> before = {},
                              double half = 0.5, float base = 1.0f);
