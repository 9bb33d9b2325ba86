// What every screen of the game does the same way: the input gate (the layer's own keyboard
// handling plus the one shared event dispatch), the press latch of a button, and the squeeze
// under the top banner with its once-a-second refresh. Menus, activities and popups all use these.
#pragma once

#include "engine/action/action.h"
#include "engine/scene/layer.h"

// ---- input gate ---------------------------------------------------------------------------------
// The dispatch is shared by every screen, so whichever screen opens it opens input for all.
void Touch_Disable(engine::Layer& layer);  // keyboard handling off, shared dispatch off
void Touch_Enable(engine::Layer& layer);   // both on
void KeyBackON(engine::Layer& layer);      // keyboard handling on, the dispatch left as it is
// Only the shared dispatch off: what a screen does while it sets itself up.
void closeInputGate();
// Schedule keys: a screen that schedules Touch_Enable twice keeps one pending call.
inline constexpr const char* kTouchEnableKey = "Touch_Enable";
inline constexpr const char* kKeyBackOnKey = "KeyBackON";

// ---- press latch ----------------------------------------------------------------------------------
// A latched button reacts only while its opacity is 255; pressing it sets 250 and its press
// animation ends with an instant fade back to 255, which re-arms it.
inline constexpr int kLatchArmed = 255;
inline constexpr int kLatchPressed = 250;
bool latchArmed(const engine::Node& button);
// Sets opacity 250 and runs `press` followed by the fade back to 255. Returns the running action.
engine::Action* runLatchedPress(engine::Node& button, const engine::ActionRef& press);

// ---- banner ------------------------------------------------------------------------------------------
inline constexpr const char* kBackgroundMusic = "background_music_01.mp3";
// Squeezes `layer` vertically towards its bottom edge so that the top banner's pixels stay free;
// at most once per layer (a layer whose y-scale is not exactly 1 is left alone). Also restarts
// the background music if something stopped it.
void GetBannerHeight(engine::Node* layer);
// GetBannerHeight now, then on the layer forever: wait 1 s, GetBannerHeight. Runs as an action
// of the layer, so it pauses with the engine and stops with the scene.
void startBannerRefresh(engine::Node& layer);
inline constexpr double kBannerRefreshInterval = 1.0;

// ---- a screen layer --------------------------------------------------------------------------------
// The same conventions as members, for a screen class derived from it; the screen overrides
// onKeyReleased for its own key behaviour.
class ScreenLayer : public engine::Layer {
public:
    void Touch_Disable() { ::Touch_Disable(*this); }
    void Touch_Enable() { ::Touch_Enable(*this); }
    void KeyBackON() { ::KeyBackON(*this); }
    // The set-up's gate: dispatch off now, Touch_Enable once after `delay` seconds.
    void gateInputFor(double delay);
    // KeyBackON once after `delay` seconds.
    void scheduleKeyBackON(double delay);
};
