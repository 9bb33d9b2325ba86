// The shared screen conventions: input gate, press latch, banner squeeze and its refresh.
#include "game/app/screen.h"

#include "engine/audio/audio.h"
#include "engine/base/trace.h"
#include "engine/director/director.h"
#include "game/app/state.h"
#include "game/app/vantyx.h"

namespace {

void setKeys(engine::Layer& layer, bool on) {
    if (layer.isKeyboardEnabled() == on) return;
    layer.setKeyboardEnabled(on);
    const engine::Scene* scene = layer.scene();
    engine::trace(engine::TraceEvent{.ev = "keys"}.add("on", on).add("scene", scene ? scene->title() : std::string()));
}

}  // namespace

void Touch_Disable(engine::Layer& layer) {
    setKeys(layer, false);
    engine::director().eventDispatcher().setEnabled(false);
}

void Touch_Enable(engine::Layer& layer) {
    setKeys(layer, true);
    engine::director().eventDispatcher().setEnabled(true);
}

void KeyBackON(engine::Layer& layer) { setKeys(layer, true); }

void closeInputGate() { engine::director().eventDispatcher().setEnabled(false); }

bool latchArmed(const engine::Node& button) { return button.opacity() == kLatchArmed; }

engine::Action* runLatchedPress(engine::Node& button, const engine::ActionRef& press) {
    button.setOpacity(kLatchPressed);
    return button.runAction(engine::act::seq(press, engine::act::fadeTo(0, kLatchArmed)));
}

void GetBannerHeight(engine::Node* layer) {
    engine::Audio& audio = engine::audio();
    if (!audio.isBackgroundMusicPlaying()) audio.playBackgroundMusic(kBackgroundMusic, true);
    if (!layer) return;
    if (Vantyx::getBannerHeight() == 0) return;
    if (layer->scaleY() != 1.0f) return;  // squeezed already
    layer->setAnchorPoint({0.5f, 0.0f});
    // No frame height known means nothing sensible to divide by: better unsqueezed than folded away.
    if (Device_Resosultion_Height <= 0) return;
    const float h = static_cast<float>(Vantyx::getBannerHeight());
    // A banner as tall as the frame would fold the screen away: nothing would be left to tap.
    if (h >= Device_Resosultion_Height) return;
    layer->setScaleY(layer->scaleY() - h / Device_Resosultion_Height);
}

void startBannerRefresh(engine::Node& layer) {
    GetBannerHeight(&layer);
    engine::Node* target = &layer;
    layer.runAction(engine::act::forever(engine::act::seq(engine::act::delay(kBannerRefreshInterval),
                                                          engine::act::call([target] { GetBannerHeight(target); }))));
}

void ScreenLayer::gateInputFor(double delay) {
    closeInputGate();
    scheduleOnce([this] { Touch_Enable(); }, delay, kTouchEnableKey);
}

void ScreenLayer::scheduleKeyBackON(double delay) {
    scheduleOnce([this] { KeyBackON(); }, delay, kKeyBackOnKey);
}
