// The shared motions, built from the engine's actions.
#include "game/common/motion.h"

#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/scene/sprite.h"
#include "game/app/state.h"

namespace kit {

using namespace engine;

ActionRef popIn(double seconds, float to) { return act::backOut(act::scaleTo(seconds, to)); }
ActionRef flyTo(Vec2 p, double seconds) { return act::easeIn(act::moveTo(seconds, p), 1); }
ActionRef leaveBy(Vec2 deltaRaw, double seconds) { return act::backIn(act::moveBy(seconds, deltaRaw)); }
// Both scales are absolute: a picture resting at another scale is left at 1, not at its old size.
ActionRef pulse(float grow, double upSeconds, double downSeconds) {
    return act::seq(act::scaleTo(upSeconds, grow), act::scaleTo(downSeconds, 1.0f));
}

// Each round takes 2 * half + rest seconds, so three rounds with half 0.3 and rest 0.5 last 3.3 s
// after the delay. The picture ends at `scale`, whatever it had before.
ActionRef swell(double delay, unsigned count, double half, float scale, const Swell& how) {
    // Copied out because the action runs long after this call, when `how` (perhaps the default
    // temporary) is gone.
    const bool click = how.click;
    std::vector<ActionRef> once = {act::call([click] {
                                       if (click) audio().playEffect(sfx::kClick);
                                   }),
                                   act::easeIn(act::scaleTo(half, scale + how.by), how.rate),
                                   act::easeIn(act::scaleTo(half, scale), how.rate)};
    if (how.rest > 0) once.push_back(act::delay(how.rest));
    return act::seq(act::delay(delay), act::repeat(act::sequence(std::move(once)), count));
}

// The mean scale is read once, here: with a mean of 1.2 and low 0.9 the picture swings between
// 1.08 and 1.2.
ActionRef breathe(double half, float low) {
    const float m = meanScale();
    return act::forever(act::seq(act::scaleTo(half, low * m), act::scaleTo(half, m)));
}

// Runs until settlePlace ends it; a blink already running on the place is not stopped here.
void blinkPlace(Node* place, const PlaceBlink& blink) {
    place->runAction(
        act::forever(act::seq(act::tintTo(blink.half, blink.dark), act::tintTo(blink.half, blink.light))));
}

// Stops whatever runs on the place, not just the blink.
void settlePlace(Node* place, bool untint) {
    place->stopAllActions();
    if (untint) place->setColor(Color3B::white());
}

// Overwrites the piece's z-order, scale and picture, so the values flyBack needs in its Lying must
// be known apart from the piece.
void takePiece(Sprite* place, Sprite* piece, const PlaceBlink& blink, int z, const std::string& picture) {
    place->setOpacity(255);
    blinkPlace(place, blink);
    piece->setScale(1);
    piece->setLocalZOrder(z);
    piece->setPicture(picture);
}

// The two boxes are compared directly, so probe and place must share one coordinate space. A place
// centred on (200, 300) is caught by a probe box reaching the square from there to (201, 301).
bool onItsPlace(const Node* probe, const Node* place) {
    return probe->boundingBox().intersectsRect(Rect(place->boundingBox().center(), {1, 1}));
}

// Sound and flight start together. The z-order, scale and picture come back only after the
// landing, so the piece stays above the others in the air; stopping its actions midway would skip
// that step. The place's blink goes on unseen until settlePlace.
void flyBack(Sprite* place, Sprite* piece, double seconds, const char* sound, const Lying& lying) {
    place->setOpacity(0);
    const std::string file = sound;
    piece->runAction(
        act::seq(act::spawn(act::moveTo(seconds, lying.at), act::call([file] { audio().playEffect(file); })),
                 act::call([piece, lying] {
                     piece->setLocalZOrder(lying.z);
                     piece->setScale(lying.scale);
                     piece->setPicture(lying.picture);
                 })));
}

void fallingDrop(Node* parent, const char* picture, Vec2 at, double delay, Vec2 fallRaw, double seconds, const char* sound) {
    // The drop joins the parent at once and stays hidden through the delay; its own last action
    // takes it out again.
    Sprite* drop = parent->addChild(Sprite::create(picture));
    drop->setPosition(at);
    drop->setVisible(false);
    const std::string file = sound;
    drop->runAction(act::seq(act::delay(delay), act::show(), act::call([file] { audio().playEffect(file); }),
                             act::moveBy(seconds, fallRaw), act::removeSelf()));
}

// Numbering starts at 1: "foam_%d.png" with count 3 gives foam_1.png to foam_3.png, and a count of
// 0 gives an empty list.
std::vector<std::string> frames(const char* format, int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back(engine::format(format, i));
    return names;
}

// Null entries are skipped, so tools not yet made may be listed.
bool anyRunning(std::initializer_list<const Node*> nodes) {
    for (const Node* n : nodes)
        if (n && n->isRunningAnyAction()) return true;
    return false;
}

}  // namespace kit
