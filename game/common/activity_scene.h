// The skeleton every activity and popup scene is built on: the set-up order (ads, pictures, hint
// layers and panel, one-touch listener, key handling, input gate, layer scale, banner refresh), key
// release opening the exit popup, the popup hand-back through View_Done_Check, and the end of the
// activity (cheer and next button). A scene class gives its own values in an ActivitySetup and
// fills Build() and the three touch handlers. Popups use the same base (Popup_Done at their end).
//
//   class Bath_View : public ActivityScene {
//   public:
//       Bath_View() : ActivityScene({.name = "Bath_View", .gateDelay = 2.0}) {}
//       static std::unique_ptr<engine::Scene> createScene() { return engine::makeScene<Bath_View>("Bath_View"); }
//   protected:
//       bool Build() override { ...; Add_Hand(5, BV_Hand); Add_Panel(3, BV_stn); return true; }
//       void Touch_Down(engine::Vec2 p, engine::Touch& t) override { ... }
//   };
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/action/action.h"
#include "engine/director/director.h"
#include "engine/input/events.h"
#include "game/app/screen.h"
#include "game/common/hand_indication.h"
#include "game/common/setting_panel.h"

// The per-screen globals a scene writes (BV_Hand, hnd_CareView[2], ...), each cleared when the
// scene goes if it still points into it: a popup that outlived its scene's pointers, or an
// activity reading a popup's, finds null instead of a dead layer.
class SceneGlobals {
public:
    SceneGlobals() = default;
    SceneGlobals(const SceneGlobals&) = delete;
    SceneGlobals& operator=(const SceneGlobals&) = delete;
    ~SceneGlobals() { clear(); }

    template <class T>
    T* bind(T*& global, T* value) {
        global = value;
        clears_.push_back([&global, value] {
            if (global == value) global = nullptr;
        });
        return value;
    }
    void clear();

private:
    std::vector<std::function<void()>> clears_;
};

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
    // The per-screen globals that still point at this scene's hint layers or panel become null.
    ~ActivityScene() override;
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
    // popup has popped itself with the popup's result (View_Done_Check), which is cleared again
    // before it runs, ready for the next request. Without `onReturn` the flag stays set for a
    // later step of the scene's own to read.
    void Push_Popup(std::unique_ptr<engine::Scene> popup, engine::Transition transition,
                    std::function<void(bool done)> onReturn = {});
    // For a popup scene: its task is done. Sets View_Done_Check (when `done`) and pops itself,
    // without a transition.
    static void Popup_Done(bool done = true);

    // ---- the end ----
    // The activity is complete: the panel's next button (Level_Complatestn), then the cheer on the
    // first hint layer after `cheerDelay` at `cheerAt` (the window's centre when not given).
    void Activity_Done(std::optional<engine::Vec2> cheerAt = {}, float cheerDelay = kCheerDelay);
    static constexpr float kCheerDelay = 0.1f;

    const ActivitySetup& setup() const { return setup_; }
    engine::Vec2 lastLocation() const { return location_; }
    // The hint layers in the order they were added, and the panel (null before Build adds them).
    Hand_Indication* hand(size_t i = 0) const { return i < hands_.size() ? hands_[i] : nullptr; }
    size_t handCount() const { return hands_.size(); }
    ZUB_Setting_Panal* panel() const { return panel_; }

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

    // Children of this layer at `z`, owned by the scene: hand(i) and panel() find them. The
    // second forms also point the scene's global at them, until the scene goes.
    Hand_Indication* Add_Hand(int z);
    Hand_Indication* Add_Hand(int z, Hand_Indication*& global) { return globals_.bind(global, Add_Hand(z)); }
    ZUB_Setting_Panal* Add_Panel(int z);
    ZUB_Setting_Panal* Add_Panel(int z, ZUB_Setting_Panal*& global) { return globals_.bind(global, Add_Panel(z)); }
    // Any other per-screen global the scene writes.
    SceneGlobals& globals() { return globals_; }

    void onKeyReleased(int keyCode) override { Key_Release(keyCode); }

private:
    // The end of a drag that finished under the exit popup, delivered once the game runs again.
    void Release_Held_Touch();

    ActivitySetup setup_;
    SceneGlobals globals_;   // before the children go: cleared first
    std::vector<Hand_Indication*> hands_;
    ZUB_Setting_Panal* panel_ = nullptr;
    engine::Vec2 location_;
    engine::Touch lastTouch_;   // as the scene last saw it
    bool heldUp_ = false;
};

// The attention pulse several scenes run on a picture: wait `delay`, run `before` (usually a
// sound), then `count` times [scale to 0.9·base, scale back to base, each `half` s, eased in].
engine::ActionRef Scale_Pulse(double delay, unsigned count, std::function<void()> before = {},
                              double half = 0.5, float base = 1.0f);
