// Spot lookup under a probe and the show/hide of the whole set.
#include "game/common/rub_spots.h"

#include "game/common/layout.h"


namespace kit {

// A null spot takes no index, so the spots after it move up by one.
void RubSpots::add(engine::Sprite* spot) {
    if (spot) spots_.push_back(spot);
}

// Numbers the spots held right now and replaces names they already had; spots added later stay
// unnamed.
void RubSpots::name(const std::string& prefix) {
    for (size_t i = 0; i < spots_.size(); ++i) spots_[i]->setName(prefix + "_" + std::to_string(i));
}

// Stops at the shorter of the two lists; spots without a position stay where they are.
void RubSpots::place(std::span<const engine::Vec2> positions) {
    for (size_t i = 0; i < spots_.size() && i < positions.size(); ++i) spots_[i]->setPosition(positions[i]);
}

engine::Sprite* RubSpots::make(engine::Node* parent, const char* picture, const char* prefix, const engine::ActionRef& idle) {
    engine::Sprite* s = parent->addChild(engine::Sprite::create(picture));
    // The size before the push is the new spot's index, so the third spot ends in "_2".
    s->setName(std::string(prefix) + "_" + std::to_string(spots_.size()));
    s->setVisible(false);
    if (idle) s->runAction(idle);
    // The parent owns the sprite and this list keeps a plain pointer, so the spots must not be
    // used once the parent has dropped them.
    spots_.push_back(s);
    return s;
}

void RubSpots::placeAt(std::span<const engine::Vec2> designPoints) {
    for (size_t i = 0; i < spots_.size() && i < designPoints.size(); ++i) spots_[i]->setPosition(at(designPoints[i]));
}

int RubSpots::firstUnder(const engine::Rect& probe, bool shown) const {
    for (size_t i = 0; i < spots_.size(); ++i)
        if (spots_[i]->isVisible() == shown && spots_[i]->boundingBox().intersectsRect(probe)) return static_cast<int>(i);
    return -1;
}

// Looks for spots in the opposite state and flips one per call, however many the probe covers.
// With spot 0 shown and 1 and 2 hidden under it, three calls return 1, 2 and -1.
int RubSpots::rub(const engine::Rect& probe, bool makeShown) {
    const int i = firstUnder(probe, !makeShown);
    if (i >= 0) spots_[i]->setVisible(makeShown);
    return i;
}

void RubSpots::showAll() {
    for (auto* s : spots_) s->setVisible(true);
}

void RubSpots::hideAll() {
    for (auto* s : spots_) s->setVisible(false);
}

// When a tool hides its spots, this is the number still left to do.
int RubSpots::shownCount() const {
    int n = 0;
    for (auto* s : spots_) n += s->isVisible();
    return n;
}

}  // namespace kit
