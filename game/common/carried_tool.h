// The one carried sprite of an activity: a tool picked from its home takes the tool's "use"
// picture and follows the finger; its probe is tested against spots and targets; let go, it flies
// home (or, done, leaves the screen) and then calls back; between tools it is parked. It also
// holds the drag flag, the kept id of the tool's looping (or last long) sound and the particles
// that ride on it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/base/geometry.h"
#include "engine/scene/effects.h"
#include "engine/scene/sprite.h"
#include "game/app/screen.h"
#include "game/common/motion.h"

namespace kit {

// A tool as the carried sprite takes it: where it waits, what it shows in the finger, and what
// goes with carrying it.
struct Tool {
    engine::Node* home = nullptr;     // where it waits; a let-go flies back to its position
    engine::Node* hidden = nullptr;   // hidden while carried, shown again at home (null: home)
    std::string use;                  // the picture in the finger
    engine::Vec2 anchor{0.5f, 0.5f};
    std::string loop;                 // a sound looping while it is carried ("" none)
    engine::ParticleSystem* particle = nullptr;   // rides on the carried sprite; stopped at the let-go
    bool particleOnPick = false;      // started by the pick (else by a step of the screen's)
    bool stopSoundOnLetGo = false;    // the kept sound is stopped at the let-go (loop or not)
};

class CarriedTool {
public:
    // Adds the empty carried sprite to `scene` at the origin (node name "carried_tool").
    void build(engine::Node* scene, int z = 0);
    engine::Sprite* sprite() const { return sprite_; }

    // ---- carrying ----
    // The tool's picture (and anchor, when given) on the carried sprite, at the finger; the drag
    // flag goes on.
    void pick(const std::string& picture, engine::Vec2 finger, std::optional<engine::Vec2> anchor = {});
    // The tool's own pick: its hidden picture hidden, its picture at the finger, its loop and
    // (when it says so) its particle started.
    void pick(const Tool& tool, engine::Vec2 finger);
    bool dragging() const { return dragging_; }
    void setDragging(bool on) { dragging_ = on; }
    void follow(engine::Vec2 finger) { sprite_->setPosition(finger); }
    void followX(float x) { sprite_->setPositionX(x); }   // a tool that only slides sideways
    engine::Rect box() const { return sprite_->boundingBox(); }
    // A `size` rectangle whose lower-left corner lies `corner` from the centre of the tool's box:
    // what the tool touches (a soap's 10 x 10 at (-3, -3), a toy's 1 x 1 at (-1, -1)).
    engine::Rect probe(engine::Vec2 corner, engine::Size size) const;

    // ---- going away ----
    // Ease-in to `home` in `seconds`, then `arrived`. The caller stops what the sprite ran first.
    void flyHome(engine::Vec2 home, std::function<void()> arrived, double seconds = kFlyHome);
    // The common let-go: flies to `home`'s position; there `shown` (the picture hidden while the
    // tool was carried) shows again, the carried sprite parks, and `then` runs.
    void returnHome(engine::Node* home, engine::Node* shown, std::function<void()> then);
    // The tool's own let-go: its sound (when it says so) and particle stopped, then returnHome.
    void letGo(const Tool& tool, std::function<void()> then);
    // Done: a back-in move by `byRaw` (unscaled) in `seconds`, then `then` (may be empty).
    void leave(engine::Vec2 byRaw, double seconds, std::function<void()> then = {});
    void park();
    // The let-go of the screens that pause input after it: keys and touches off, Touch_Enable
    // once after `seconds`.
    static void shutInputFor(ScreenLayer& screen, double seconds = kLetGoLock);

    // ---- sound ----
    void startLoop(const std::string& file);   // looping; its id kept
    void playKept(const std::string& file);    // once; its id kept for a later stop
    void stopLoop();                           // stops the kept id (a stale id does nothing)
    unsigned keptSound() const { return soundId_; }
    // The rub sound: played (id kept) unless `timer` still runs its delay, which then starts
    // anew; true when it played. The timer is a picture that runs no other action.
    bool rubSound(const std::string& file, engine::Node* timer, double every);

    // ---- particles riding on the tool ----
    // A stopped particle effect on the carried sprite at `at` (its own space, unscaled); for more
    // settings, kit::addEffect(sprite(), ...).
    engine::ParticleSystem* addParticle(const std::string& plist, engine::Vec2 at, int z = 0);

private:
    engine::Sprite* sprite_ = nullptr;
    bool dragging_ = false;
    unsigned soundId_ = 0;
};

}  // namespace kit
