// The spots a tool works on one by one: foam to put on, foam or dirt to wash off, each a picture
// that shows (done) or hides. A move tests the tool's probe against them in order and handles the
// first that is not done yet; the screen counts them and ends the tool by its done rule.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/action/action.h"
#include "engine/base/geometry.h"
#include "engine/scene/sprite.h"

namespace kit {

class RubSpots {
public:
    // Adds spots made elsewhere (the screen decides their creation order and idle loops). Each
    // gets the node name "<prefix>_<index>" when a prefix is given, for scripts and tests.
    void add(engine::Sprite* spot);
    void name(const std::string& prefix);
    // A new hidden spot on `parent` showing `picture`, named "<prefix>_<index>", running `idle`
    // (may be null) from now on.
    engine::Sprite* make(engine::Node* parent, const char* picture, const char* prefix, const engine::ActionRef& idle);
    // Places spot i at positions[i] (already in its parent's space), or at design point i.
    void place(std::span<const engine::Vec2> positions);
    void placeAt(std::span<const engine::Vec2> designPoints);

    // The first spot (in order) whose visibility is `shown` and whose box meets `probe`; -1 if none.
    // The probe and the boxes are compared as they are (the screens lay their spots out for that).
    int firstUnder(const engine::Rect& probe, bool shown = false) const;
    // firstUnder, then that spot flips (shown <-> hidden). Returns its index or -1.
    int rub(const engine::Rect& probe, bool makeShown = true);

    void showAll();
    void hideAll();
    int shownCount() const;
    size_t size() const { return spots_.size(); }
    engine::Sprite* operator[](size_t i) const { return spots_[i]; }
    std::span<engine::Sprite* const> all() const { return spots_; }

private:
    std::vector<engine::Sprite*> spots_;
};

// When a tool is done: its spot count reached exactly, or the bar at or past a percentage.
struct DoneRule {
    int count;
    float percent;
    bool reached(int counter, float barPercent) const { return counter == count || barPercent >= percent; }
};

}  // namespace kit
