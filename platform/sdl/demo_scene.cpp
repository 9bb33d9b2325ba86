// The demo scene: the title screen's pictures from the asset pack, moving, and a touch echo.
#include "platform/sdl/demo_scene.h"

#include "engine/action/action.h"
#include "engine/audio/audio.h"
#include "engine/director/director.h"
#include "engine/input/events.h"
#include "engine/scene/sprite.h"

namespace host {
namespace {

namespace act = engine::act;

// Builds a layer with a backdrop, a pulsing button picture, a label and a hopping star, then turns
// on touch and key input. The touch handlers steer the star through the pointer init stores, so
// init must run before input arrives. A released key ends the director, which stops the desktop
// loop.
class DemoLayer : public engine::Layer {
public:
    bool init() {
        const engine::Size win = engine::director().winSize();
        auto bg = engine::Sprite::create("ZUB_MS_BG.png");
        bg->setPosition(win.width / 2, win.height / 2);
        addChild(std::move(bg));

        auto play = engine::Sprite::create("ZUB_MS_Play.png");
        play->setPosition(630, 529);
        // One round takes 1.6 s: a 1 s rest, then three 0.2 s scalings, the last back to 1.0 so
        // rounds join smoothly.
        play->runAction(act::forever(act::seq(act::delay(1.0), act::scaleTo(0.2, 0.9f, 1.1f),
                                                    act::scaleTo(0.2, 1.0f, 0.9f), act::scaleTo(0.2, 1.0f))));
        addChild(std::move(play));

        auto label = engine::Label::create("nursery", "fonts/arial.ttf", 64);
        label->setPosition(384, 900);
        addChild(std::move(label));

        star_ = addChild(engine::Sprite::create("ZUB_MS_toy_1.png"));
        star_->setPosition(463, 72);
        // The zero offset lands each jump where it began, so repeats add no drift.
        star_->runAction(act::forever(act::seq(act::delay(2.0), act::jumpBy(1.0, {0, 0}, 20, 2))));

        setTouchEnabled(true);
        setKeyboardEnabled(true);
        return true;
    }

    bool onTouchBegan(engine::Touch& t) override {
        engine::audio().playEffect("button_press.mp3");
        // The star's position is relative to this layer, hence the conversion.
        star_->runAction(act::moveTo(0.3, convertToNodeSpace(t.location)));
        return true;
    }
    void onTouchMoved(engine::Touch& t) override { star_->setPosition(convertToNodeSpace(t.location)); }
    void onKeyReleased(int) override { engine::director().end(); }

private:
    engine::Sprite* star_ = nullptr;
};

}  // namespace

std::unique_ptr<engine::Scene> makeDemoScene() { return engine::makeScene<DemoLayer>("Desktop_Demo"); }

}  // namespace host
