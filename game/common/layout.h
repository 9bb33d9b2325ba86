// Where things go on every screen: design points under the layout scale, the panel row lowered by
// half of IPHONEHEIGHT, the centre of a picture for its children, a child added at a point, and
// the one far point where pictures wait while not in use.
#pragma once

#include <memory>

#include "engine/base/geometry.h"
#include "engine/scene/effects.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite.h"

namespace kit {

using engine::Vec2;

// The parking point (absolute, never scaled) for every picture of an activity that waits.
inline constexpr Vec2 kPark{100000000, 100000000};

Vec2 at(Vec2 design);                    // (POSX·x, POSY·y)
Vec2 at(float x, float y);
Vec2 low(Vec2 design);                   // as at(), lowered by ½ IPHONEHEIGHT (the tool row)
Vec2 centreOf(const engine::Node* n);    // the middle of n's content: where a child sits centred
// Where `n`'s position lies in `space` (through the world): a picture inside another picture, seen
// from the scene.
Vec2 inSpaceOf(const engine::Node* space, const engine::Node* n);

// One picture of a screen's set-up table: what it shows, its node name, where it sits and how it
// starts. Positions are design units (under the layout scale) unless `raw`; `low` lowers the
// point by half of IPHONEHEIGHT as the tool row is.
struct Picture {
    const char* file;          // "" for an empty sprite (a frame animation's host)
    const char* name;
    Vec2 at;
    bool raw = false;
    bool low = false;
    int z = 0;
    float scale = 1, scaleX = 0;   // scaleX 0: as scale
    int opacity = 255;
    bool visible = true;
    Vec2 anchor{0.5f, 0.5f};
    // The same row at another point (toy 1, 2, 3 ...), or showing another file (tools that all
    // wait at one spot).
    constexpr Picture movedTo(Vec2 p) const {
        Picture c = *this;
        c.at = p;
        return c;
    }
    constexpr Picture showing(const char* otherFile, const char* otherName) const {
        Picture c = *this;
        c.file = otherFile;
        c.name = otherName;
        return c;
    }
};
// A particle effect of a set-up table, stopped until a step starts it.
struct Effect {
    const char* plist;
    const char* name;
    Vec2 at;                   // design units unless raw
    bool raw = false;
    int z = 0;
    float rotation = 0, scale = 1;
    float duration = 0;        // 0: the file's own
    bool grouped = false;      // particles move with the node (a tool's spray)
    bool halfOffset = false;   // `at` is moved by half the effect's content size
    constexpr Effect movedTo(Vec2 p) const {
        Effect c = *this;
        c.at = p;
        return c;
    }
};
engine::ParticleSystem* addEffect(engine::Node* parent, const Effect& e);

// Adds the picture of `p` to `parent` (the name may carry one %d, filled with `n`).
engine::Sprite* addPicture(engine::Node* parent, const Picture& p, int n = 0);

// A `size` rectangle centred on `centre`: a picture's unscaled box around a converted position.
engine::Rect boxAround(Vec2 centre, engine::Size size);

// Adds `child` to `parent` at `position` (z-order `z`) and hands back the plain pointer.
template <class T>
T* addAt(engine::Node* parent, std::unique_ptr<T> child, Vec2 position, int z = 0) {
    T* raw = parent->addChild(std::move(child), z);
    raw->setPosition(position);
    return raw;
}
// The same with a node name, for scripts (@name:NAME) and tests.
template <class T>
T* addNamed(engine::Node* parent, std::unique_ptr<T> child, const char* name, Vec2 position, int z = 0) {
    T* raw = addAt(parent, std::move(child), position, z);
    raw->setName(name);
    return raw;
}

}  // namespace kit
