// The director: scene stack and transitions, the frame, pause and lifecycle, exact-fit view.
#include "engine/director/director.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/action/action.h"
#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/scene/sprite.h"

namespace engine {
namespace {
// Keeps a stack of scenes with the running one on top and steps the game one frame per advance
// call: clock, actions, timers, transition, then deferred destruction. A replaced scene waits in
// leaving_ while its transition plays. From there, or straight from the stack, it goes to
// graveyard_ and dies in collectGarbage, so code still running inside a scene does not lose it
// mid-call. Replace, push and pop first finish a running transition. The one shared instance is
// created on first use and rebuilt in place by resetDirector.
Director* g_director = nullptr;
}

Director& director() {
    if (!g_director) g_director = new Director();
    return *g_director;
}

void resetDirector() {
    Director& old = director();
    old.popToRootScene();
    // Tear down while the old director is still the installed one: node destructors reach it.
    Director* keep = g_director;
    // Calling the destructor by hand keeps the memory, and the new Director is built at the same
    // address, so references handed out by director() refer to the live one. Flags, clock and
    // sizes return to their defaults.
    keep->~Director();
    new (keep) Director();
    setGameTime(0);
}

const char* transitionName(TransitionKind k) {
    switch (k) {
        case TransitionKind::None: return "none";
        case TransitionKind::Fade: return "fade";
        case TransitionKind::SlideInRight: return "slideInR";
        case TransitionKind::SplitColumns: return "splitCols";
        case TransitionKind::SplitRows: return "splitRows";
    }
    return "none";
}

Director::Director() = default;

// Scenes go first, while actions_, scheduler_ and events_ still exist for node destructors that
// call them. With tearingDown_ set, a node passed to destroyLater dies at once and is not added to
// graveyard_ while that is being emptied.
Director::~Director() {
    tearingDown_ = true;
    transition_.reset();
    stack_.clear();
    leaving_.clear();
    graveyard_.clear();
    actions_.clear();
    scheduler_.clear();
    events_.clear();
}

void Director::traceScene(const char* op, Scene* s, Transition t) {
    TraceEvent e{.ev = "scene"};
    e.add("op", op).add("scene", s ? s->title() : std::string());
    e.add("transition", transitionName(t.kind)).add("duration", t.kind == TransitionKind::None ? 0.0 : t.duration);
    trace(std::move(e));
}

// Sets two flags per scene: on the stack, and suspended. With three scenes, indexes 0 and 1 get
// (true, true) and the top gets (true, false).
void Director::setStackStates() {
    for (size_t i = 0; i < stack_.size(); ++i) {
        const bool top = i + 1 == stack_.size();
        stack_[i]->setStackState(true, !top);
    }
    for (auto& s : leaving_) s->setStackState(false, true);
}

Scene* Director::runningScene() const { return stack_.empty() ? nullptr : stack_.back().get(); }

void Director::runWithScene(std::unique_ptr<Scene> s) {
    if (!s) return;
    if (!stack_.empty()) {
        replaceScene(std::move(s));
        return;
    }
    traceScene("run", s.get(), {});
    stack_.push_back(std::move(s));
    setStackStates();
}

// Drops the raw scene pointers in transition_ before the owners are handed on. After a push
// leaving_ is empty, so the covered scene stays alive on the stack.
void Director::finishTransition() {
    transition_.reset();
    for (auto& s : leaving_) destroyLater(std::move(s));
    leaving_.clear();
}

void Director::replaceScene(std::unique_ptr<Scene> s, Transition t) {
    if (!s) return;
    if (transition_) finishTransition();
    traceScene("replace", s.get(), t);
    Scene* from = nullptr;
    if (!stack_.empty()) {
        from = stack_.back().get();
        leaving_.push_back(std::move(stack_.back()));
        stack_.pop_back();
    }
    Scene* to = s.get();
    stack_.push_back(std::move(s));
    setStackStates();
    if (t.kind != TransitionKind::None && t.duration > 0 && from) {
        transition_ = ActiveTransition{t, from, to, 0};
    } else {
        // No transition to play, so the replaced scene goes to the graveyard now.
        finishTransition();
    }
}

void Director::pushScene(std::unique_ptr<Scene> s, Transition t) {
    if (!s) return;
    if (transition_) finishTransition();
    traceScene("push", s.get(), t);
    Scene* from = runningScene();
    Scene* to = s.get();
    stack_.push_back(std::move(s));
    setStackStates();  // the covered scene is suspended from this moment, its transition included
    if (t.kind != TransitionKind::None && t.duration > 0 && from) transition_ = ActiveTransition{t, from, to, 0};
}

void Director::popScene() {
    if (stack_.empty()) return;
    if (transition_) finishTransition();
    if (stack_.size() == 1) {
        // Popping the last scene ends the application, as it would on the device.
        traceScene("pop", stack_.back().get(), {});
        destroyLater(std::move(stack_.back()));
        stack_.pop_back();
        end();
        return;
    }
    traceScene("pop", stack_.back().get(), {});
    destroyLater(std::move(stack_.back()));
    stack_.pop_back();
    setStackStates();
}

void Director::popToRootScene() {
    if (transition_) finishTransition();
    while (stack_.size() > 1) {
        destroyLater(std::move(stack_.back()));
        stack_.pop_back();
    }
    setStackStates();
}

void Director::resetToScene(std::unique_ptr<Scene> s, Transition t) {
    if (!s) return;
    if (transition_) finishTransition();
    while (stack_.size() > 1) {
        destroyLater(std::move(stack_.back()));
        stack_.pop_back();
    }
    // At most the root is left here, so a transition runs from the root scene, even if another was
    // on top before.
    replaceScene(std::move(s), t);
}

void Director::destroyLater(std::unique_ptr<Node> n) {
    if (!n) return;
    if (auto* s = dynamic_cast<Scene*>(n.get())) s->setStackState(false, true);
    if (tearingDown_) return;  // destroyed right here
    graveyard_.push_back(std::move(n));
}

void Director::collectGarbage() {
    // Destructors may remove more nodes: keep going until nothing is left.
    while (!graveyard_.empty()) {
        // Swapping the batch out first lets destructors append to graveyard_ without touching the
        // vector being cleared. The next pass picks those nodes up.
        std::vector<std::unique_ptr<Node>> dead;
        dead.swap(graveyard_);
        dead.clear();
    }
}

// In the background or after end() nothing happens, not even garbage collection. While paused,
// frames are still counted and removed nodes destroyed, but time, actions, timers and transitions
// stand still.
void Director::advance(double dt) {
    assert(dt >= 0 && "advance needs a non-negative time step");
    if (dt < 0 || !std::isfinite(dt)) dt = 0;
    if (background_ || ended_) return;
    ++frames_;
    if (!paused_) {
        time_ += dt;
        setGameTime(time_);
        // Must come before the actions: a timer scheduled by an action callback then stays fresh
        // and waits for the next frame.
        scheduler_.beginFrame();
        actions_.update(dt);
        scheduler_.update(dt);
        if (transition_) {
            transition_->elapsed += dt;
            // The tolerance absorbs rounding: ten steps of 0.1 add up to slightly less than 1, yet
            // end a 1 second transition on the tenth.
            if (transition_->elapsed + 1e-9 >= transition_->transition.duration) finishTransition();
        }
    }
    collectGarbage();
}

void Director::pause() {
    if (paused_) return;
    paused_ = true;
    trace(TraceEvent{.ev = "engine"}.add("op", "pause"));
}

void Director::resume() {
    if (!paused_) return;
    paused_ = false;
    trace(TraceEvent{.ev = "engine"}.add("op", "resume"));
}

// Independent of paused_: a game paused before going to the background is still paused when it
// returns.
void Director::enterBackground() {
    if (background_) return;
    background_ = true;
    trace(TraceEvent{.ev = "engine"}.add("op", "background"));
}

void Director::enterForeground() {
    if (!background_) return;
    background_ = false;
    trace(TraceEvent{.ev = "engine"}.add("op", "foreground"));
}

void Director::end() {
    if (ended_) return;
    ended_ = true;
    trace(TraceEvent{.ev = "exit"});
}

// Scales and flips y. With a 1536x2048 frame and the default design both scales are 2, so view
// (200, 48) becomes (100, 1000). An empty frame would mean dividing by zero and gives a default
// point instead.
Vec2 Director::convertToGL(Vec2 view) const {
    const float sx = frame_.width / design_.width, sy = frame_.height / design_.height;
    if (sx <= 0 || sy <= 0) return {};
    return {view.x / sx, (frame_.height - view.y) / sy};
}

// Inverse of convertToGL: in the same frame (100, 1000) goes back to (200, 2048 - 2000), which is
// (200, 48).
Vec2 Director::convertToUI(Vec2 gl) const {
    const float sx = frame_.width / design_.width, sy = frame_.height / design_.height;
    return {gl.x * sx, frame_.height - gl.y * sy};
}

// ---- node dumps -----------------------------------------------------------------------------------

std::string dumpNodes(Node* root) {
    std::string out = "[";
    bool first = true;
    // A std::function because the lambda calls itself. Parents come before their children, and a
    // path lists child indexes from the root: "0/2/1" is the second child of the root's third
    // child.
    std::function<void(Node*, const std::string&)> walk = [&](Node* n, const std::string& path) {
        Rect bb = n->worldBoundingBox();
        if (!first) out += ',';
        first = false;
        out += "{\"path\":" + jsonEscape(path);
        out += ",\"class\":" + jsonEscape(n->className());
        out += ",\"picture\":" + jsonEscape(n->pictureName());
        out += ",\"name\":" + jsonEscape(n->name());
        out += ",\"tag\":" + std::to_string(n->tag());
        out += ",\"pos\":[" + jsonNumber(n->positionX()) + "," + jsonNumber(n->positionY()) + "]";
        out += ",\"bbox\":[" + jsonNumber(bb.origin.x) + "," + jsonNumber(bb.origin.y) + "," +
               jsonNumber(bb.size.width) + "," + jsonNumber(bb.size.height) + "]";
        out += ",\"scale\":[" + jsonNumber(n->scaleX()) + "," + jsonNumber(n->scaleY()) + "]";
        out += ",\"rot\":" + jsonNumber(n->rotation());
        out += ",\"opacity\":" + std::to_string(n->opacity());
        // A tint is what the child sees of a blinking outline or a greyed silhouette.
        if (const Color3B c = n->color(); !(c == Color3B::white()))
            out += ",\"color\":[" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "]";
        out += std::string(",\"visible\":") + (n->isVisible() ? "true" : "false");
        out += ",\"z\":" + std::to_string(n->localZOrder());
        if (n->globalZOrder() != 0) out += ",\"gz\":" + jsonNumber(n->globalZOrder());
        out += ",\"actions\":" + std::to_string(n->numberOfRunningActions());
        if (auto* l = dynamic_cast<Label*>(n)) out += ",\"text\":" + jsonEscape(l->text());
        if (auto* p = dynamic_cast<ProgressTimer*>(n)) out += ",\"percent\":" + jsonNumber(p->percentage());
        out += '}';
        int i = 0;
        for (const auto& c : n->children()) walk(c.get(), path + "/" + std::to_string(i++));
    };
    // A null root yields "[]".
    if (root) walk(root, "0");
    out += ']';
    return out;
}

}  // namespace engine
