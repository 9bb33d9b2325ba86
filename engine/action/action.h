// Timed actions. An action is a prototype: Node::runAction runs a fresh copy, so a scene may keep
// one and run it again. Time is consumed exactly: a finished step hands its unused time to the next
// step of a sequence, so callbacks run in order at their time and a 1 s move started at t ends at
// t + 1 s. Zero-duration steps happen at the first step. Every interval action lands exactly on its
// target when it ends.
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/geometry.h"

namespace engine {

class Node;
class Action;
using ActionRef = std::shared_ptr<const Action>;

class Action {
public:
    virtual ~Action() = default;
    virtual std::unique_ptr<Action> clone() const = 0;
    virtual const char* kind() const = 0;

    // Starts (or restarts) on a target.
    virtual void start(Node* target) {
        target_ = target;
        done_ = false;
    }
    // Advances by dt seconds. Returns the time not used (> 0 only when it finished early in dt).
    virtual double step(double dt) = 0;
    virtual void stop() {}
    bool isDone() const { return done_; }
    virtual double duration() const { return 0; }   // infinity for endless actions
    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    // Set by the action manager: true once the action was stopped, so that a composite stops
    // stepping at once when a callback inside it stops its node's actions.
    void setCancelFlag(const bool* flag) { cancel_ = flag; }
    bool cancelled() const { return cancel_ && *cancel_; }

protected:
    const bool* cancel_ = nullptr;
    Node* target_ = nullptr;
    bool done_ = false;
    int tag_ = -1;
};

constexpr double kForever = std::numeric_limits<double>::infinity();

// An action over a fixed duration whose effect is a function of t in [0, 1].
class IntervalAction : public Action {
public:
    explicit IntervalAction(double duration) : duration_(duration < 0 ? 0 : duration) {}
    void start(Node* target) override;
    double step(double dt) override;
    double duration() const override { return duration_; }
    // t may leave [0, 1] under overshooting eases; t == 1 exactly at the end.
    virtual void update(double t) = 0;
    double elapsed() const { return elapsed_; }

protected:
    double duration_;
    double elapsed_ = 0;
};

// An action with no duration (show, hide, place, call).
class InstantAction : public Action {
public:
    double step(double dt) override;
    virtual void execute() = 0;
};

// ---- eases: closed forms on t in [0, 1] -------------------------------------------------------------
namespace ease {
double in(double t, double rate);
double out(double t, double rate);
double inOut(double t, double rate);
double backIn(double t);
double backOut(double t);
double backInOut(double t);
double elasticIn(double t, double period);
double elasticOut(double t, double period);
double elasticInOut(double t, double period);
double expoIn(double t);
double expoOut(double t);
double expoInOut(double t);
double sineIn(double t);
double sineOut(double t);
double sineInOut(double t);
}  // namespace ease

// ---- builders: what scene code writes -----------------------------------------------------------------
namespace act {
ActionRef moveTo(double d, Vec2 p);
ActionRef moveBy(double d, Vec2 delta);
ActionRef place(Vec2 p);
ActionRef scaleTo(double d, float s);
ActionRef scaleTo(double d, float sx, float sy);
ActionRef scaleBy(double d, float s);
ActionRef scaleBy(double d, float sx, float sy);
ActionRef rotateTo(double d, float degrees);
ActionRef rotateBy(double d, float degrees);
ActionRef tintTo(double d, Color3B c);
ActionRef tintTo(double d, uint8_t r, uint8_t g, uint8_t b);
ActionRef fadeTo(double d, int opacity);
ActionRef fadeIn(double d);
ActionRef fadeOut(double d);
ActionRef jumpBy(double d, Vec2 delta, float height, int jumps);
ActionRef jumpTo(double d, Vec2 p, float height, int jumps);
ActionRef show();
ActionRef hide();
ActionRef toggleVisibility();
ActionRef delay(double d);
ActionRef call(std::function<void()> fn);
ActionRef removeSelf();
ActionRef progressTo(double d, float percent);
ActionRef progressFromTo(double d, float from, float to);
// Sprite-frame animation: picture names shown in turn, `perFrame` seconds each, `loops` times.
// The last frame stays.
ActionRef animate(std::vector<std::string> frames, double perFrame, unsigned loops = 1);
// The wave effect of a grid node (see GridNode).
ActionRef waves(double d, int gridW, int gridH, int waves, float amplitude, bool horizontal, bool vertical);

ActionRef sequence(std::vector<ActionRef> steps);
template <class... A>
ActionRef seq(A... steps) { return sequence({steps...}); }
ActionRef spawnAll(std::vector<ActionRef> actions);
template <class... A>
ActionRef spawn(A... actions) { return spawnAll({actions...}); }
// Repeats `count` times; 4294967295 (what -1 becomes as an unsigned count) acts as endless.
ActionRef repeat(ActionRef a, unsigned count);
ActionRef forever(ActionRef a);

ActionRef easeIn(ActionRef a, double rate);
ActionRef easeOut(ActionRef a, double rate);
ActionRef easeInOut(ActionRef a, double rate);
ActionRef backIn(ActionRef a);
ActionRef backOut(ActionRef a);
ActionRef backInOut(ActionRef a);
ActionRef elasticIn(ActionRef a, double period = 0.3);
ActionRef elasticOut(ActionRef a, double period = 0.3);
ActionRef elasticInOut(ActionRef a, double period = 0.3);
ActionRef expoIn(ActionRef a);
ActionRef expoOut(ActionRef a);
ActionRef expoInOut(ActionRef a);
ActionRef sineIn(ActionRef a);
ActionRef sineOut(ActionRef a);
ActionRef sineInOut(ActionRef a);
// Same action with a tag, for stopActionByTag.
ActionRef tagged(ActionRef a, int tag);
}  // namespace act

}  // namespace engine
