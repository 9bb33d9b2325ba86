// The director: the scene stack with its transitions, the frame clock, engine pause, the host's
// lifecycle, the design size under exact fit, and access to the engine's services.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/action/action_manager.h"
#include "engine/base/geometry.h"
#include "engine/director/scheduler.h"
#include "engine/input/events.h"
#include "engine/scene/layer.h"

namespace engine {

enum class TransitionKind { None, Fade, SlideInRight, SplitColumns, SplitRows };

struct Transition {
    TransitionKind kind = TransitionKind::None;
    double duration = 0;
    static Transition none() { return {}; }
    static Transition fade(double d) { return {TransitionKind::Fade, d}; }
    static Transition slideInRight(double d) { return {TransitionKind::SlideInRight, d}; }
    static Transition splitColumns(double d) { return {TransitionKind::SplitColumns, d}; }
    static Transition splitRows(double d) { return {TransitionKind::SplitRows, d}; }
};
const char* transitionName(TransitionKind k);

class Director {
public:
    Director();
    ~Director();

    // ---- scene stack ----
    void runWithScene(std::unique_ptr<Scene> s);
    void replaceScene(std::unique_ptr<Scene> s, Transition t = {});
    void pushScene(std::unique_ptr<Scene> s, Transition t = {});
    void popScene();
    void popToRootScene();
    // Makes `s` the only scene (used to leave an activity and its popups at once).
    void resetToScene(std::unique_ptr<Scene> s, Transition t = {});
    Scene* runningScene() const;                 // top of the stack
    size_t stackDepth() const { return stack_.size(); }
    const std::vector<std::unique_ptr<Scene>>& stack() const { return stack_; }

    struct ActiveTransition {
        Transition transition;
        Scene* from = nullptr;   // drawn under / before
        Scene* to = nullptr;
        double elapsed = 0;
        double progress() const { return transition.duration > 0 ? elapsed / transition.duration : 1; }
    };
    const std::optional<ActiveTransition>& transition() const { return transition_; }
    bool inTransition() const { return transition_.has_value(); }

    // ---- clock ----
    void advance(double dt);           // one frame; does nothing in the background
    double time() const { return time_; }
    uint64_t frames() const { return frames_; }
    void setAnimationInterval(double s) { interval_ = s; }
    double animationInterval() const { return interval_; }
    void setDisplayStats(bool on) { stats_ = on; }

    // ---- pause and lifecycle ----
    void pause();                      // every action and schedule stops; input still delivered
    void resume();
    bool isPaused() const { return paused_; }
    void enterBackground();            // the frame loop stops: nothing advances
    void enterForeground();
    bool inBackground() const { return background_; }
    void end();                        // the game ends the application
    bool hasEnded() const { return ended_; }

    // ---- view ----
    Size winSize() const { return design_; }     // the design size, whatever the frame
    Size visibleSize() const { return design_; }
    Size frameSize() const { return frame_; }
    void setFrameSize(Size s) { frame_ = s; }
    void setDesignResolution(Size s) { design_ = s; }   // exact fit
    Vec2 convertToGL(Vec2 view) const;                  // frame pixels, top-left → design, bottom-left
    Vec2 convertToUI(Vec2 gl) const;

    // ---- services ----
    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actionManager() { return actions_; }
    EventDispatcher& eventDispatcher() { return events_; }

    // A removed node waits here until the frame ends.
    void destroyLater(std::unique_ptr<Node> n);
    void collectGarbage();

private:
    void setStackStates();
    void traceScene(const char* op, Scene* s, Transition t);
    void finishTransition();

    std::vector<std::unique_ptr<Scene>> stack_;
    std::vector<std::unique_ptr<Scene>> leaving_;   // replaced scenes, kept until their transition ends
    std::optional<ActiveTransition> transition_;
    std::vector<std::unique_ptr<Node>> graveyard_;
    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher events_;
    double time_ = 0;
    double interval_ = 1.0 / 60;
    uint64_t frames_ = 0;
    bool paused_ = false, background_ = false, ended_ = false, stats_ = false;
    Size design_{768, 1024};
    Size frame_{768, 1024};
    bool tearingDown_ = false;
};

Director& director();
// Throws away every scene, node, schedule, action and listener and starts a fresh director
// (tests; the host at start-up). Audio, store and assets are kept.
void resetDirector();

// A JSON array of the scene's nodes in drawing order (for "dump" trace events).
std::string dumpNodes(Node* root);

}  // namespace engine
