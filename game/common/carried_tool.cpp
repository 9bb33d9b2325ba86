// The carried sprite's pick, follow, probe, flights, park, kept sound and riding particles.
#include "game/common/carried_tool.h"

#include "engine/action/action.h"
#include "engine/audio/audio.h"
#include "game/common/layout.h"

namespace kit {

using namespace engine;

// Runs one reusable sprite that stands in for whichever tool the finger holds. Build must come
// first, since the other methods use the sprite without checking it. Picking hides the tool's
// resting picture and puts the sprite under the finger; letting go flies it back, shows the
// resting picture and parks the sprite far away for the next pick.
void CarriedTool::build(Node* scene, int z) {
    sprite_ = addNamed(scene, Sprite::create(), "carried_tool", {0, 0}, z);
}

// Without an anchor none is set here, so a tool that needs its own grip point must give one.
void CarriedTool::pick(const std::string& picture, Vec2 finger, std::optional<Vec2> anchor) {
    sprite_->setPicture(picture);
    if (anchor) sprite_->setAnchorPoint(*anchor);
    sprite_->setPosition(finger);
    dragging_ = true;
}

void CarriedTool::pick(const Tool& tool, Vec2 finger) {
    // The home node is hidden unless the tool names another one; letGo makes the same choice, so
    // the node hidden here is the one shown again.
    if (Node* hidden = tool.hidden ? tool.hidden : tool.home) hidden->setVisible(false);
    pick(tool.use, finger, tool.anchor);
    if (tool.particle && tool.particleOnPick) tool.particle->resetSystem();
    if (!tool.loop.empty()) startLoop(tool.loop);
}

void CarriedTool::letGo(const Tool& tool, std::function<void()> then) {
    if (tool.stopSoundOnLetGo) stopLoop();
    if (tool.particle) tool.particle->stopSystem();
    returnHome(tool.home, tool.hidden ? tool.hidden : tool.home, std::move(then));
}

// The corner is an offset from the centre of the sprite's box. With the centre at (100, 200),
// corner (-20, 10) and size 40 by 30 give the rectangle (80, 210, 40, 30).
Rect CarriedTool::probe(Vec2 corner, Size size) const {
    const Vec2 c = box().center();
    return {c.x + corner.x, c.y + corner.y, size.width, size.height};
}

void CarriedTool::flyHome(Vec2 home, std::function<void()> arrived, double seconds) {
    if (arrived) sprite_->runAction(act::seq(flyTo(home, seconds), act::call(std::move(arrived))));
    else sprite_->runAction(flyTo(home, seconds));
}

// The home position is read once, at the start, so home must not be null. The resting picture
// appears before the sprite is parked, so the tool does not vanish between the two.
void CarriedTool::returnHome(Node* home, Node* shown, std::function<void()> then) {
    flyHome(home->position(), [this, shown, then = std::move(then)] {
        if (shown) shown->setVisible(true);
        park();
        if (then) then();
    });
}

void CarriedTool::leave(Vec2 byRaw, double seconds, std::function<void()> then) {
    if (then) sprite_->runAction(act::seq(leaveBy(byRaw, seconds), act::call(std::move(then))));
    else sprite_->runAction(leaveBy(byRaw, seconds));
}

void CarriedTool::park() { sprite_->setPosition(kPark); }

void CarriedTool::shutInputFor(ScreenLayer& screen, double seconds) {
    screen.Touch_Disable();
    screen.scheduleOnce([&screen] { screen.Touch_Enable(); }, seconds, kTouchEnableKey);
}

// One id serves loops and single sounds alike, so stopLoop acts on the one started last.
void CarriedTool::startLoop(const std::string& file) { soundId_ = audio().playEffect(file, true); }
void CarriedTool::playKept(const std::string& file) { soundId_ = audio().playEffect(file); }
void CarriedTool::stopLoop() { audio().stopEffect(soundId_); }

// A delay action on the timer node acts as the clock: with 0.5, further rubs return false for half
// a second. Any other action on that node also blocks the sound.
bool CarriedTool::rubSound(const std::string& file, Node* timer, double every) {
    if (timer->isRunningAnyAction()) return false;
    playKept(file);
    timer->runAction(act::delay(every));
    return true;
}

ParticleSystem* CarriedTool::addParticle(const std::string& plist, Vec2 at, int z) {
    ParticleSystem* p = addAt(sprite_, ParticleSystem::create(plist), at, z);
    // Stopped at once, so that it stays quiet until a pick resets it.
    p->stopSystem();
    return p;
}

}  // namespace kit
