// The bar's pictures and its two slides.
#include "game/common/progress_bar.h"

#include "engine/action/action.h"
#include "game/common/layout.h"

namespace kit {

using namespace engine;

// Until this has run the slides and setters do nothing and percent() is 0.
void ProgressBar::build(Node* parent, const Setup& setup) {
    setup_ = setup;
    back_ = addAt(parent, Sprite::create("EV_Progress_Back.png"), at(setup.out), setup.z);
    back_->setName(setup.nameIsState ? "OUT" : "progress_back");
    // As a child of the back, the bar travels with it and needs no slide of its own.
    bar_ = addNamed(back_, ProgressTimer::create("EV_Progress_Front.png"), "progress_bar", centreOf(back_));
    bar_->setMidpoint({1, 0});
    // No change across and full change upward: the fill keeps its whole width and only its height
    // follows the percentage.
    bar_->setBarChangeRate({0, 1});
    bar_->setPercentage(0);
    in_ = false;
}

void ProgressBar::slideIn() {
    if (!back_) return;
    if (setup_.toggles) {
        if (in_) return;
        // Also cancels a slide out still waiting or moving, together with its closing reset to 0,
        // so a bar called back early keeps its value.
        back_->stopAllActions();
    } else {
        bar_->setPercentage(0);
    }
    in_ = true;
    if (setup_.nameIsState) back_->setName("IN");
    back_->runAction(act::backOut(act::moveTo(setup_.slide, at(setup_.in))));
}

void ProgressBar::slideOut() {
    if (!back_) return;
    if (setup_.toggles) {
        if (!in_) return;
        back_->stopAllActions();
    }
    if (setup_.fillWhenOut) bar_->setPercentage(100);
    // The state flips as the slide is ordered, not when it ends: isIn() is already false during
    // outDelay.
    in_ = false;
    if (setup_.nameIsState) back_->setName("OUT");
    auto out = act::backIn(act::moveTo(setup_.slide, at(setup_.out)));
    if (!setup_.toggles) {
        back_->runAction(out);
        return;
    }
    ProgressTimer* bar = bar_;
    // The reset waits for the whole way out: with outDelay 0.5 and slide 0.4 it comes after 0.9 s.
    back_->runAction(act::seq(act::delay(setup_.outDelay), out, act::call([bar] { bar->setPercentage(0); })));
}

void ProgressBar::add(float step) {
    if (bar_) bar_->setPercentage(bar_->percentage() + step);
}

void ProgressBar::set(float percent) {
    if (bar_) bar_->setPercentage(percent);
}

float ProgressBar::percent() const { return bar_ ? bar_->percentage() : 0; }

}  // namespace kit
