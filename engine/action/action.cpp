// Actions: interval and instant leaves, composites (sequence, spawn, repeat), eases, builders.
#include "engine/action/action.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/effects.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite.h"

namespace engine {
namespace {
// Slack in seconds for comparing summed frame times. Ten steps of 0.1 add up to
// 0.9999999999999999, so without it an action of one second would need an eleventh frame to
// finish.
constexpr double kEps = 1e-9;
constexpr double kPi = 3.14159265358979323846;

// Does not clamp t: the back and elastic eases hand in values below 0 or above 1, and the result
// then runs past a or b on purpose. The cast back to T cuts off the fraction for integer types.
template <class T>
T lerp(T a, T b, double t) {
    return static_cast<T>(a + (b - a) * t);
}
}  // namespace

// ---- bases ----------------------------------------------------------------------------------------

void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
}

// Returns the part of dt the action did not use, so that a composite can pass it on. With a
// duration of 0.5 and 0.48 already run, a dt of 0.05 ends the action and gives back 0.03. The last
// update gets exactly 1.0, which the leaves test for in order to set their end value without
// rounding. A duration of zero ends on the first step and gives back all of dt.
double IntervalAction::step(double dt) {
    if (done_) return dt;
    elapsed_ += dt;
    if (elapsed_ + kEps >= duration_) {
        update(1.0);
        done_ = true;
        return std::max(0.0, elapsed_ - duration_);
    }
    update(duration_ > 0 ? elapsed_ / duration_ : 1.0);
    return 0;
}

// Takes no time, so the whole dt goes back to the caller and the next step of a sequence runs in
// the same frame. No member is read once execute has returned.
double InstantAction::step(double dt) {
    if (done_) return dt;
    done_ = true;  // before execute: a callback that restarts its own node sees this one finished
    execute();
    return dt;
}

// ---- eases ----------------------------------------------------------------------------------------

namespace ease {
// A rate above 1 starts slowly: in(0.5, 2) is 0.25. out takes the inverse power, so out(0.25, 2)
// is 0.5; its rate must not be 0.
double in(double t, double rate) { return std::pow(t, rate); }
double out(double t, double rate) { return std::pow(t, 1.0 / rate); }
// Two mirrored power curves that meet at 0.5. With rate 2, t = 0.25 gives 0.5 * 0.5^2 = 0.125 and
// t = 0.75 gives 1 - 0.125 = 0.875.
double inOut(double t, double rate) {
    t *= 2;
    if (t < 1) return 0.5 * std::pow(t, rate);
    return 1.0 - 0.5 * std::pow(2 - t, rate);
}
// Pulls back below 0 before it goes forward: at t = 0.5 the value is about -0.088. Whatever takes
// this value has to cope with negative progress.
double backIn(double t) {
    const double o = 1.70158;
    return t == 1 ? 1 : t * t * ((o + 1) * t - o);
}
// The mirror of backIn: it shoots past the end and settles, with about 1.088 at t = 0.5.
double backOut(double t) {
    const double o = 1.70158;
    if (t == 1) return 1;
    t -= 1;
    return t * t * ((o + 1) * t + o) + 1;
}
// Each half runs its own back curve at half size, so the value dips below 0 early on and rises
// above 1 late. The halves meet at 0.5.
double backInOut(double t) {
    const double o = 1.70158 * 1.525;
    if (t == 1) return 1;
    t *= 2;
    if (t < 1) return (t * t * ((o + 1) * t - o)) / 2;
    t -= 2;
    return (t * t * ((o + 1) * t + o)) / 2 + 1;
}
// A sine whose swing grows by 2^(10(t-1)). The quarter period shift s makes the sine -1 at the
// end, so the curve arrives at exactly 1. At t = 0 the formula would leave a small remainder,
// hence the early return for both ends.
double elasticIn(double t, double period) {
    if (t == 0 || t == 1) return t;
    const double s = period / 4;
    t -= 1;
    return -std::pow(2, 10 * t) * std::sin((t - s) * kPi * 2 / period);
}
// The swing starts at full size and dies away around 1. At t = 0 the shift s makes the sine -1,
// which cancels the added 1 and gives a start at 0.
double elasticOut(double t, double period) {
    if (t == 0 || t == 1) return t;
    const double s = period / 4;
    return std::pow(2, -10 * t) * std::sin((t - s) * kPi * 2 / period) + 1;
}
double elasticInOut(double t, double period) {
    if (t == 0 || t == 1) return t;
    t *= 2;
    // The sine divides by the period, so a zero is replaced by 0.45 before s is derived from it.
    if (period == 0) period = 0.3 * 1.5;
    const double s = period / 4;
    t -= 1;
    if (t < 0) return -0.5 * std::pow(2, 10 * t) * std::sin((t - s) * kPi * 2 / period);
    return std::pow(2, -10 * t) * std::sin((t - s) * kPi * 2 / period) * 0.5 + 1;
}
// The bare power gives 2^-10, about 0.001, at t = 0, so the start is returned as a plain 0.
// expoOut has the same gap at t = 1 and closes it the same way.
double expoIn(double t) { return t == 0 ? 0 : std::pow(2, 10 * (t - 1)); }
double expoOut(double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); }
double expoInOut(double t) {
    if (t == 0 || t == 1) return t;
    t *= 2;
    if (t < 1) return 0.5 * std::pow(2, 10 * (t - 1));
    return 0.5 * (2 - std::pow(2, -10 * (t - 1)));
}
// The computed cosine of a quarter turn is not exactly 0, so t = 1 is answered directly to end on
// a true 1.
double sineIn(double t) { return t == 1 ? 1 : 1 - std::cos(t * kPi / 2); }
double sineOut(double t) { return std::sin(t * kPi / 2); }
double sineInOut(double t) { return t == 1 ? 1 : -0.5 * (std::cos(kPi * t) - 1); }
}  // namespace ease

namespace {

// ---- leaves ---------------------------------------------------------------------------------------

template <class Derived, class Base>
struct Cloneable : Base {
    using Base::Base;
    // Copies the whole leaf, its progress included; a copy becomes a fresh run only through start.
    // This works for leaves whose members can be copied. The composites own their children through
    // unique_ptr and so write their own copy constructors.
    std::unique_ptr<Action> clone() const override { return std::make_unique<Derived>(static_cast<const Derived&>(*this)); }
};

// Serves both the absolute and the relative move.
struct MoveTo : Cloneable<MoveTo, IntervalAction> {
    Vec2 from, to, delta;
    bool relative;
    MoveTo(double d, Vec2 p, bool rel) : Cloneable(d), to(p), delta(p), relative(rel) {}
    const char* kind() const override { return relative ? "MoveBy" : "MoveTo"; }
    void start(Node* t) override {
        IntervalAction::start(t);
        from = t->position();
        // The goal is worked out anew at each start, from where the node is by then. Repeating a
        // move by (5, 0) from x = 10 therefore ends at 15, then at 20.
        if (relative) to = from + delta;
    }
    void update(double t) override {
        if (t == 1) target_->setPosition(to);
        else target_->setPosition(lerp(from.x, to.x, t), lerp(from.y, to.y, t));
    }
};

struct ScaleTo : Cloneable<ScaleTo, IntervalAction> {
    // bx and by keep the factors as asked for, because a relative start overwrites tx and ty.
    // Without them, a repeated scale by 2 would multiply its last goal instead of going 1, 2, 4.
    float fx = 1, fy = 1, tx, ty, bx, by;
    bool relative;
    ScaleTo(double d, float sx, float sy, bool rel) : Cloneable(d), tx(sx), ty(sy), bx(sx), by(sy), relative(rel) {}
    const char* kind() const override { return relative ? "ScaleBy" : "ScaleTo"; }
    void start(Node* t) override {
        IntervalAction::start(t);
        fx = t->scaleX();
        fy = t->scaleY();
        if (relative) {
            tx = fx * bx;
            ty = fy * by;
        }
    }
    void update(double t) override {
        if (t == 1) target_->setScale(tx, ty);
        else target_->setScale(lerp(fx, tx, t), lerp(fy, ty, t));
    }
};

struct RotateTo : Cloneable<RotateTo, IntervalAction> {
    float from = 0, to, by;
    bool relative;
    RotateTo(double d, float deg, bool rel) : Cloneable(d), to(deg), by(deg), relative(rel) {}
    const char* kind() const override { return relative ? "RotateBy" : "RotateTo"; }
    void start(Node* t) override {
        IntervalAction::start(t);
        from = t->rotation();
        if (relative) {
            to = from + by;
        } else {
            // the shorter way round, as 2D engines turn
            float diff = std::fmod(by - from, 360.0f);
            // fmod keeps the sign of its first operand, so diff lies between -360 and 360 and one
            // correction is enough. From 350 to 10 the difference is -340, which becomes 20: the
            // node turns through 360 to 370 and is then set to 10.
            if (diff > 180) diff -= 360;
            if (diff < -180) diff += 360;
            to = from + diff;
            finalValue = by;
        }
    }
    // The angle asked for, used on the last update of an absolute turn only; a relative turn ends
    // on from + by, with full turns kept.
    float finalValue = 0;
    void update(double t) override {
        // the turn went the short way, but it ends on the very angle asked for (a node turned by
        // 360 earlier and turned to 0 reads 0, not 360)
        if (t == 1) target_->setRotation(relative ? to : finalValue);
        else target_->setRotation(lerp(from, to, t));
    }
};

struct TintTo : Cloneable<TintTo, IntervalAction> {
    Color3B from, to;
    TintTo(double d, Color3B c) : Cloneable(d), to(c) {}
    const char* kind() const override { return "TintTo"; }
    void start(Node* t) override {
        IntervalAction::start(t);
        from = t->color();
    }
    void update(double t) override {
        if (t == 1) {
            target_->setColor(to);
            return;
        }
        // An overshooting ease can push a channel out of range, and converting such a double to
        // uint8_t is undefined, so it is clamped first. Going from 200 to 250 at t = 1.2 gives
        // 260, stored as 255.
        auto ch = [t](uint8_t a, uint8_t b) {
            double v = a + (static_cast<int>(b) - a) * t;
            return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
        };
        target_->setColor({ch(from.r, to.r), ch(from.g, to.g), ch(from.b, to.b)});
    }
};

struct FadeTo : Cloneable<FadeTo, IntervalAction> {
    int from = 255, to;
    FadeTo(double d, int o) : Cloneable(d), to(o) {}
    const char* kind() const override { return "FadeTo"; }
    void start(Node* t) override {
        IntervalAction::start(t);
        // The fade sets out from the opacity the node has now, so a fade that follows a broken-off
        // one does not jump.
        from = t->opacity();
    }
    void update(double t) override {
        if (t == 1) target_->setOpacity(to);
        else target_->setOpacity(static_cast<int>(from + (to - from) * t));
    }
};

struct JumpBy : Cloneable<JumpBy, IntervalAction> {
    Vec2 from, delta, dest;
    float height;
    int jumps;
    bool absolute;
    // For a jump to a point, dl is that point. It is kept in dest, since delta is worked out
    // afresh from the node's position at each start. Fewer than one jump counts as one.
    JumpBy(double d, Vec2 dl, float h, int j, bool abs) : Cloneable(d), delta(dl), dest(dl), height(h), jumps(j < 1 ? 1 : j), absolute(abs) {}
    const char* kind() const override { return absolute ? "JumpTo" : "JumpBy"; }
    void start(Node* t) override {
        IntervalAction::start(t);
        from = t->position();
        if (absolute) delta = dest - from;
    }
    void update(double t) override {
        if (t == 1) {
            target_->setPosition(from + delta);
            return;
        }
        // The fraction of the current hop. 4 * frac * (1 - frac) is a parabola that is 0 at both
        // ends of a hop and 1 in its middle. With two jumps of height 100 and a delta.y of 40, t =
        // 0.25 is the top of the first hop: y = 100 + 10 = 110.
        double frac = std::fmod(t * jumps, 1.0);
        double y = height * 4 * frac * (1 - frac) + delta.y * t;
        double x = delta.x * t;
        target_->setPosition(from.x + static_cast<float>(x), from.y + static_cast<float>(y));
    }
};

// Only lets time pass; the counting is done in IntervalAction::step. own also uses one of zero
// length in place of a null action.
struct Delay : Cloneable<Delay, IntervalAction> {
    using Cloneable::Cloneable;
    const char* kind() const override { return "DelayTime"; }
    void update(double) override {}
};

// On a target that is not a ProgressTimer this changes nothing, yet it still takes its full
// duration, so a sequence around it keeps its timing.
struct ProgressFromTo : Cloneable<ProgressFromTo, IntervalAction> {
    float from, to;
    bool fromCurrent;
    ProgressFromTo(double d, float f, float t, bool cur) : Cloneable(d), from(f), to(t), fromCurrent(cur) {}
    const char* kind() const override { return fromCurrent ? "ProgressTo" : "ProgressFromTo"; }
    void start(Node* t) override {
        IntervalAction::start(t);
        if (fromCurrent) {
            // Read at start rather than when built, so the bar goes on from whatever it shows when
            // its turn comes.
            if (auto* p = dynamic_cast<ProgressTimer*>(t)) from = p->percentage();
        }
    }
    void update(double t) override {
        if (auto* p = dynamic_cast<ProgressTimer*>(target_)) p->setPercentage(t == 1 ? to : lerp(from, to, t));
    }
};

struct Animate : Cloneable<Animate, IntervalAction> {
    std::vector<std::string> frames;
    double perFrame;
    unsigned loops;
    int shown = -1;
    // The duration is one pass times the loops; an empty frame list makes it zero. frames is
    // initialised from f after the base has read its size, so the move does no harm to the
    // duration.
    Animate(std::vector<std::string> f, double pf, unsigned l)
        : Cloneable(pf * static_cast<double>(f.size()) * l), frames(std::move(f)), perFrame(pf), loops(l) {}
    const char* kind() const override { return "Animate"; }
    void start(Node* t) override {
        IntervalAction::start(t);
        // Forgets the last index so that a repeated run sets its first picture again, even with a
        // single frame.
        shown = -1;
    }
    void update(double t) override {
        if (frames.empty()) return;
        const size_t n = frames.size();
        size_t idx;
        // The end has to be picked by hand: at t = 1 the fraction of the cycle is 0 again, which
        // would show the first frame instead of the last.
        if (t >= 1) {
            idx = n - 1;
        } else {
            // With 4 frames and 2 loops, t = 0.625 is 1.25 cycles, so a quarter into the second
            // pass and frame 1. The 1e-9 below lifts products that rounding left just under a
            // whole number, and min keeps the index within the list.
            double cycles = t * loops;
            double inCycle = cycles - std::floor(cycles);
            idx = std::min(n - 1, static_cast<size_t>(inCycle * n + 1e-9));
        }
        // Several updates usually fall on the same frame, and the picture is set only when the
        // index changes.
        if (static_cast<int>(idx) == shown) return;
        shown = static_cast<int>(idx);
        if (auto* s = dynamic_cast<Sprite*>(target_)) s->setPicture(frames[idx]);
    }
};

struct WavesAction : Cloneable<WavesAction, IntervalAction> {
    GridNode::Waves w;
    WavesAction(double d, GridNode::Waves ws) : Cloneable(d), w(ws) {}
    const char* kind() const override { return "Waves"; }
    void start(Node* t) override {
        IntervalAction::start(t);
        if (auto* g = dynamic_cast<GridNode*>(t)) {
            // Replaces the node's whole wave state with the stored settings, then switches it on.
            // active is not cleared at the end; update only sets the time back to 0.
            g->waves() = w;
            g->waves().active = true;
        }
    }
    void update(double t) override {
        if (auto* g = dynamic_cast<GridNode*>(target_)) {
            // This is progress through the effect from 0 to 1, not seconds.
            g->waves().time = t;
            // the effect ends where it began: a flat grid
            if (t == 1) g->waves().time = 0;
        }
    }
};

// One type for the actions that take no time, told apart by op. p is used by Place only and fn by
// Call only. A clone copies fn together with whatever it captured.
struct Instant : Cloneable<Instant, InstantAction> {
    enum class Op { Show, Hide, Toggle, Place, Call, RemoveSelf } op;
    Vec2 p;
    std::function<void()> fn;
    explicit Instant(Op o) : op(o) {}
    const char* kind() const override {
        switch (op) {
            case Op::Show: return "Show";
            case Op::Hide: return "Hide";
            case Op::Toggle: return "ToggleVisibility";
            case Op::Place: return "Place";
            case Op::Call: return "CallFunc";
            case Op::RemoveSelf: return "RemoveSelf";
        }
        return "Instant";
    }
    void execute() override {
        switch (op) {
            case Op::Show: target_->setVisible(true); break;
            case Op::Hide: target_->setVisible(false); break;
            case Op::Toggle: target_->setVisible(!target_->isVisible()); break;
            case Op::Place: target_->setPosition(p); break;
            case Op::Call:
                if (fn) fn();
                break;
            case Op::RemoveSelf: target_->removeFromParent(); break;
        }
    }
};

// ---- composites -----------------------------------------------------------------------------------

struct Sequence : Action {
    std::vector<std::unique_ptr<Action>> steps;
    size_t index = 0;
    bool stepStarted = false;
    double total = 0;
    Sequence() = default;
    Sequence(const Sequence& o) : Action(o) {
        // Steps are cloned, not shared, so two copies can run on two nodes without mixing their
        // progress. index starts at 0 again in the copy.
        for (const auto& s : o.steps) steps.push_back(s->clone());
        total = o.total;
    }
    std::unique_ptr<Action> clone() const override { return std::make_unique<Sequence>(*this); }
    const char* kind() const override { return "Sequence"; }
    double duration() const override { return total; }
    void start(Node* t) override {
        Action::start(t);
        index = 0;
        stepStarted = false;
    }
    // With two moves of 0.3 and a dt of 0.4, the first ends and returns 0.1, and the second starts
    // and runs 0.1 in the same frame. Instant steps give back all their time, so a row of them
    // runs within one call. An empty sequence is done at once and returns dt.
    double step(double dt) override {
        double left = dt;
        while (index < steps.size()) {
            Action& s = *steps[index];
            // A step is started only when its turn comes, because it reads its starting values
            // from the node then. Starting them all up front would make a second moveBy set out
            // from the wrong place. The cancel flag goes in before start so that nested actions
            // receive it too.
            if (!stepStarted) {
                s.setCancelFlag(cancel_);
                s.start(target_);
                stepStarted = true;
            }
            left = s.step(left);
            // The step may have run a callback that cancelled this run, so this is checked before
            // the step or the index is touched again.
            if (cancelled()) return 0;
            if (!s.isDone()) return 0;
            ++index;
            stepStarted = false;
        }
        done_ = true;
        return left;
    }
    // Only the step under way is told to stop; earlier ones have finished and later ones have not
    // been started.
    void stop() override {
        if (index < steps.size() && stepStarted) steps[index]->stop();
    }
};

// Runs its parts side by side on the same target and ends with the slowest one. total is the
// longest duration among them, set by the builder.
struct Spawn : Action {
    std::vector<std::unique_ptr<Action>> parts;
    double total = 0, elapsed = 0;
    Spawn() = default;
    Spawn(const Spawn& o) : Action(o), total(o.total) {
        for (const auto& p : o.parts) parts.push_back(p->clone());
    }
    std::unique_ptr<Action> clone() const override { return std::make_unique<Spawn>(*this); }
    const char* kind() const override { return "Spawn"; }
    double duration() const override { return total; }
    void start(Node* t) override {
        Action::start(t);
        elapsed = 0;
        for (auto& p : parts) {
            p->setCancelFlag(cancel_);
            p->start(t);
        }
    }
    double step(double dt) override {
        elapsed += dt;
        bool all = true;
        double left = dt;
        // Each unfinished part gets the full dt, not what the part before it left over. Finished
        // ones are skipped, so they are not run again while the rest go on.
        for (auto& p : parts) {
            if (p->isDone()) continue;
            double l = p->step(dt);
            if (cancelled()) return 0;
            if (!p->isDone()) all = false;
            else left = std::min(left, l);
        }
        if (!all) return 0;
        done_ = true;
        // The spare time is counted from the longest part. With parts of 0.2 and 0.5 and 0.55 run
        // in all, 0.05 is passed on.
        return std::max(0.0, elapsed - total);
    }
    void stop() override {
        for (auto& p : parts)
            if (!p->isDone()) p->stop();
    }
};

struct Repeat : Action {
    std::unique_ptr<Action> body;
    uint64_t count;  // 0 = endless
    uint64_t cycles = 0;
    Repeat(std::unique_ptr<Action> b, uint64_t c) : body(std::move(b)), count(c) {}
    Repeat(const Repeat& o) : Action(o), body(o.body->clone()), count(o.count) {}
    std::unique_ptr<Action> clone() const override { return std::make_unique<Repeat>(*this); }
    const char* kind() const override { return count == 0 ? "RepeatForever" : "Repeat"; }
    double duration() const override {
        // The largest 32-bit count is also reported as endless, although step still counts its
        // cycles. Other counts give body length times count.
        return count == 0 || count == 0xFFFFFFFFull ? kForever : body->duration() * static_cast<double>(count);
    }
    void start(Node* t) override {
        Action::start(t);
        cycles = 0;
        body->setCancelFlag(cancel_);
        body->start(t);
    }
    // Carries spare time into the next cycle, so the rhythm does not drift with the frame rate: a
    // body of 0.1 and a dt of 0.25 give two whole cycles and half of a third.
    double step(double dt) override {
        double left = dt;
        // A body that takes no time runs once per frame, so an endless one cannot hang the frame.
        while (true) {
            double before = left;
            left = body->step(left);
            if (cancelled() || !body->isDone()) return 0;
            ++cycles;
            // Checked before the body is started again, so the last cycle leaves the node in its
            // end state.
            if (count != 0 && cycles >= count) {
                done_ = true;
                return left;
            }
            // Starting anew makes a relative body read the node's current values, which is how
            // repeated moves add up.
            body->start(target_);
            if (left <= kEps) return 0;
            // The body used no time, so going round again would loop without end. This holds for a
            // finite count too: a callback repeated 3 times runs over three frames, not in one.
            if (left >= before - kEps) return 0;
        }
    }
    void stop() override { body->stop(); }
};

// Bends the time of the inner action. elapsed is real time; fed is the eased time already handed
// to an inner action that can only run forwards. param is the rate or the period, and the curves
// without one ignore it.
struct Ease : Action {
    enum class Kind { In, Out, InOut, BackIn, BackOut, BackInOut, ElasticIn, ElasticOut, ElasticInOut, ExpoIn,
                      ExpoOut, ExpoInOut, SineIn, SineOut, SineInOut } k;
    double param;
    std::unique_ptr<Action> inner;
    double elapsed = 0, fed = 0;
    Ease(Kind kk, double p, std::unique_ptr<Action> in) : k(kk), param(p), inner(std::move(in)) {}
    Ease(const Ease& o) : Action(o), k(o.k), param(o.param), inner(o.inner->clone()) {}
    std::unique_ptr<Action> clone() const override { return std::make_unique<Ease>(*this); }
    const char* kind() const override { return "Ease"; }
    double duration() const override { return inner->duration(); }
    double map(double t) const {
        switch (k) {
            case Kind::In: return ease::in(t, param);
            case Kind::Out: return ease::out(t, param);
            case Kind::InOut: return ease::inOut(t, param);
            case Kind::BackIn: return ease::backIn(t);
            case Kind::BackOut: return ease::backOut(t);
            case Kind::BackInOut: return ease::backInOut(t);
            case Kind::ElasticIn: return ease::elasticIn(t, param);
            case Kind::ElasticOut: return ease::elasticOut(t, param);
            case Kind::ElasticInOut: return ease::elasticInOut(t, param);
            case Kind::ExpoIn: return ease::expoIn(t);
            case Kind::ExpoOut: return ease::expoOut(t);
            case Kind::ExpoInOut: return ease::expoInOut(t);
            case Kind::SineIn: return ease::sineIn(t);
            case Kind::SineOut: return ease::sineOut(t);
            case Kind::SineInOut: return ease::sineInOut(t);
        }
        return t;
    }
    void start(Node* t) override {
        Action::start(t);
        elapsed = fed = 0;
        inner->setCancelFlag(cancel_);
        inner->start(t);
    }
    double step(double dt) override {
        const double d = inner->duration();
        elapsed += dt;
        // A leaf can be set to any progress, backwards or beyond 1, so it gets the eased value
        // directly. Sequences, repeats, tagged actions and other eases are no IntervalAction and
        // take the stepped path, where overshoot is lost.
        auto* leaf = dynamic_cast<IntervalAction*>(inner.get());
        // The end does not go through the curve: a leaf is updated with exactly 1, and anything
        // else is stepped by the time it has not been fed yet, plus a sliver against rounding.
        if (d <= 0 || elapsed + kEps >= d) {
            if (leaf) leaf->update(1.0);
            else inner->step(kForever == d ? dt : std::max(0.0, d - fed) + 1e-12);
            done_ = true;
            // Spare time is measured in real time, not eased time, so an ease fits into a sequence
            // like the plain action would.
            return std::max(0.0, elapsed - d);
        }
        const double e = map(elapsed / d);
        if (leaf) {
            leaf->update(e);
        } else {
            // composites cannot run backwards: feed the monotone part of the eased time
            double want = std::clamp(e, 0.0, 1.0) * d;
            // With a backIn curve the value is about -0.088 halfway, so want is 0 and nothing is
            // fed yet. With backOut it passes 1 early, the inner action gets all its time then,
            // and the later fall back to 1 is ignored.
            if (want > fed) {
                inner->step(want - fed);
                fed = want;
            }
        }
        return 0;
    }
};

// Puts a tag on an action without changing the action itself. Apart from the tag it passes
// everything through, and it is done exactly when the inner action is.
struct Tagged : Action {
    std::unique_ptr<Action> inner;
    Tagged(std::unique_ptr<Action> in, int t) : inner(std::move(in)) { tag_ = t; }
    Tagged(const Tagged& o) : Action(o), inner(o.inner->clone()) {}
    std::unique_ptr<Action> clone() const override { return std::make_unique<Tagged>(*this); }
    const char* kind() const override { return inner->kind(); }
    double duration() const override { return inner->duration(); }
    void start(Node* t) override {
        Action::start(t);
        inner->setCancelFlag(cancel_);
        inner->start(t);
    }
    double step(double dt) override {
        double l = inner->step(dt);
        done_ = inner->isDone();
        return l;
    }
    void stop() override { inner->stop(); }
};

// Composites take a private clone, so one ActionRef can be used in several places without sharing
// progress. A null becomes a zero delay, which passes all its time on, and so the children of a
// composite are not null.
std::unique_ptr<Action> own(const ActionRef& a) { return a ? a->clone() : std::make_unique<Delay>(0.0); }

ActionRef wrap(Ease::Kind k, const ActionRef& a, double p) {
    return std::make_shared<Ease>(k, p, own(a));
}

ActionRef instant(Instant::Op op) { return std::make_shared<Instant>(op); }

}  // namespace

// ---- builders -------------------------------------------------------------------------------------

namespace act {
ActionRef moveTo(double d, Vec2 p) { return std::make_shared<MoveTo>(d, p, false); }
ActionRef moveBy(double d, Vec2 delta) { return std::make_shared<MoveTo>(d, delta, true); }
ActionRef place(Vec2 p) {
    auto a = std::make_shared<Instant>(Instant::Op::Place);
    a->p = p;
    return a;
}
ActionRef scaleTo(double d, float s) { return std::make_shared<ScaleTo>(d, s, s, false); }
ActionRef scaleTo(double d, float sx, float sy) { return std::make_shared<ScaleTo>(d, sx, sy, false); }
ActionRef scaleBy(double d, float s) { return std::make_shared<ScaleTo>(d, s, s, true); }
ActionRef scaleBy(double d, float sx, float sy) { return std::make_shared<ScaleTo>(d, sx, sy, true); }
ActionRef rotateTo(double d, float deg) { return std::make_shared<RotateTo>(d, deg, false); }
ActionRef rotateBy(double d, float deg) { return std::make_shared<RotateTo>(d, deg, true); }
ActionRef tintTo(double d, Color3B c) { return std::make_shared<TintTo>(d, c); }
ActionRef tintTo(double d, uint8_t r, uint8_t g, uint8_t b) { return tintTo(d, Color3B{r, g, b}); }
ActionRef fadeTo(double d, int o) { return std::make_shared<FadeTo>(d, o); }
// Both fades set out from the current opacity. A node that is already at 255 shows no change
// during fadeIn, so hide it with opacity 0 first if it should appear.
ActionRef fadeIn(double d) { return fadeTo(d, 255); }
ActionRef fadeOut(double d) { return fadeTo(d, 0); }
ActionRef jumpBy(double d, Vec2 delta, float h, int j) { return std::make_shared<JumpBy>(d, delta, h, j, false); }
ActionRef jumpTo(double d, Vec2 p, float h, int j) { return std::make_shared<JumpBy>(d, p, h, j, true); }
ActionRef show() { return instant(Instant::Op::Show); }
ActionRef hide() { return instant(Instant::Op::Hide); }
ActionRef toggleVisibility() { return instant(Instant::Op::Toggle); }
ActionRef delay(double d) { return std::make_shared<Delay>(d); }
ActionRef call(std::function<void()> fn) {
    auto a = std::make_shared<Instant>(Instant::Op::Call);
    a->fn = std::move(fn);
    return a;
}
ActionRef removeSelf() { return instant(Instant::Op::RemoveSelf); }
// The 0 is only a filler: start overwrites it with the current percentage.
ActionRef progressTo(double d, float p) { return std::make_shared<ProgressFromTo>(d, 0.0f, p, true); }
ActionRef progressFromTo(double d, float f, float t) { return std::make_shared<ProgressFromTo>(d, f, t, false); }
ActionRef animate(std::vector<std::string> frames, double perFrame, unsigned loops) {
    // Zero loops would make the duration zero, so it is raised to one pass.
    return std::make_shared<Animate>(std::move(frames), perFrame, loops == 0 ? 1 : loops);
}
ActionRef waves(double d, int gw, int gh, int w, float amp, bool h, bool v) {
    GridNode::Waves ws;
    ws.gridW = gw;
    ws.gridH = gh;
    ws.waves = w;
    ws.amplitude = amp;
    ws.horizontal = h;
    ws.vertical = v;
    return std::make_shared<WavesAction>(d, ws);
}

// Adds up the durations while cloning. A null entry becomes a step of no length, so callers can
// leave optional steps empty.
ActionRef sequence(std::vector<ActionRef> steps) {
    auto s = std::make_shared<Sequence>();
    for (const auto& a : steps) {
        s->steps.push_back(own(a));
        s->total += s->steps.back()->duration();
    }
    return s;
}
ActionRef spawnAll(std::vector<ActionRef> actions) {
    auto s = std::make_shared<Spawn>();
    for (const auto& a : actions) {
        s->parts.push_back(own(a));
        s->total = std::max(s->total, s->parts.back()->duration());
    }
    return s;
}
ActionRef repeat(ActionRef a, unsigned count) {
    // Has to be caught here, because Repeat reads a count of 0 as endless.
    if (count == 0) return delay(0);
    return std::make_shared<Repeat>(own(a), count);
}
ActionRef forever(ActionRef a) { return std::make_shared<Repeat>(own(a), 0); }

ActionRef easeIn(ActionRef a, double rate) { return wrap(Ease::Kind::In, a, rate); }
ActionRef easeOut(ActionRef a, double rate) { return wrap(Ease::Kind::Out, a, rate); }
ActionRef easeInOut(ActionRef a, double rate) { return wrap(Ease::Kind::InOut, a, rate); }
ActionRef backIn(ActionRef a) { return wrap(Ease::Kind::BackIn, a, 0); }
ActionRef backOut(ActionRef a) { return wrap(Ease::Kind::BackOut, a, 0); }
ActionRef backInOut(ActionRef a) { return wrap(Ease::Kind::BackInOut, a, 0); }
ActionRef elasticIn(ActionRef a, double p) { return wrap(Ease::Kind::ElasticIn, a, p); }
ActionRef elasticOut(ActionRef a, double p) { return wrap(Ease::Kind::ElasticOut, a, p); }
ActionRef elasticInOut(ActionRef a, double p) { return wrap(Ease::Kind::ElasticInOut, a, p); }
ActionRef expoIn(ActionRef a) { return wrap(Ease::Kind::ExpoIn, a, 0); }
ActionRef expoOut(ActionRef a) { return wrap(Ease::Kind::ExpoOut, a, 0); }
ActionRef expoInOut(ActionRef a) { return wrap(Ease::Kind::ExpoInOut, a, 0); }
ActionRef sineIn(ActionRef a) { return wrap(Ease::Kind::SineIn, a, 0); }
ActionRef sineOut(ActionRef a) { return wrap(Ease::Kind::SineOut, a, 0); }
ActionRef sineInOut(ActionRef a) { return wrap(Ease::Kind::SineInOut, a, 0); }
ActionRef tagged(ActionRef a, int tag) { return std::make_shared<Tagged>(own(a), tag); }
}  // namespace act

}  // namespace engine
