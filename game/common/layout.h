// Where things go on every screen: design points under the layout scale, the panel row lowered by
// half of IPHONEHEIGHT, the centre of a picture for its children, a child added at a point, and
// the one far point where pictures wait while not in use.
#pragma once

#include <memory>

#include "engine/base/geometry.h"
#include "engine/scene/node.h"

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
