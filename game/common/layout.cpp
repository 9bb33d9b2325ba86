// Layout helpers over the layout scale of game/app/state.h.
#include "game/common/layout.h"

#include "game/app/state.h"

namespace kit {

Vec2 at(Vec2 p) { return {POSX * p.x, POSY * p.y}; }
Vec2 at(float x, float y) { return at(Vec2{x, y}); }
Vec2 low(Vec2 p) { return {POSX * p.x, POSY * p.y - 0.5f * IPHONEHEIGHT}; }
Vec2 centreOf(const engine::Node* n) { return {n->contentSize().width / 2, n->contentSize().height / 2}; }

Vec2 inSpaceOf(const engine::Node* space, const engine::Node* n) {
    const engine::Node* parent = n->parent();
    const Vec2 world = parent ? parent->convertToWorldSpace(n->position()) : n->position();
    return space->convertToNodeSpace(world);
}

}  // namespace kit
