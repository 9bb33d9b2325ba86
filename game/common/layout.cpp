// Layout helpers over the layout scale of game/app/state.h.
#include "game/common/layout.h"

#include "engine/base/log.h"
#include "game/app/state.h"

namespace kit {

Vec2 at(Vec2 p) { return {POSX * p.x, POSY * p.y}; }
Vec2 at(float x, float y) { return at(Vec2{x, y}); }
// The half of IPHONEHEIGHT is taken off after scaling, so POSY does not multiply it: with POSY 2
// and IPHONEHEIGHT 100, a design y of 300 lands at 600 - 50 = 550.
Vec2 low(Vec2 p) { return {POSX * p.x, POSY * p.y - 0.5f * IPHONEHEIGHT}; }
Vec2 centreOf(const engine::Node* n) { return {n->contentSize().width / 2, n->contentSize().height / 2}; }

// A node without a parent counts as standing in world space already. Only the position is carried
// over, not the node's own scale or rotation; neither pointer may be null.
Vec2 inSpaceOf(const engine::Node* space, const engine::Node* n) {
    const engine::Node* parent = n->parent();
    const Vec2 world = parent ? parent->convertToWorldSpace(n->position()) : n->position();
    return space->convertToNodeSpace(world);
}

engine::Rect boxAround(Vec2 c, engine::Size size) {
    return {c.x - size.width / 2, c.y - size.height / 2, size.width, size.height};
}

engine::Sprite* addPicture(engine::Node* parent, const Picture& p, int n) {
    const std::string file = engine::format(p.file, n), name = engine::format(p.name, n);
    // `raw` is asked first, so a picture marked both raw and low is not lowered.
    engine::Sprite* s = addNamed(parent, file.empty() ? engine::Sprite::create() : engine::Sprite::create(file), name.c_str(),
                                 p.raw ? p.at : p.low ? low(p.at) : at(p.at), p.z);
    s->setScale(p.scale);
    // Has to follow setScale, which would overwrite it: scale 0.5 with scaleX 2 ends 2 wide and
    // 0.5 high.
    if (p.scaleX != 0) s->setScaleX(p.scaleX);
    s->setOpacity(p.opacity);
    s->setVisible(p.visible);
    s->setAnchorPoint(p.anchor);
    return s;
}

engine::ParticleSystem* addEffect(engine::Node* parent, const Effect& e) {
    engine::ParticleSystem* p = addNamed(parent, engine::ParticleSystem::create(e.plist), e.name, e.raw ? e.at : at(e.at), e.z);
    // Half the content size is added after the layout scale, so this shift itself stays unscaled.
    if (e.halfOffset) p->setPosition(p->position() + centreOf(p));
    if (e.rotation != 0) p->setRotation(e.rotation);
    if (e.scale != 1) p->setScale(e.scale);
    if (e.duration != 0) p->setDuration(e.duration);
    if (e.grouped) p->setPositionType(engine::PositionType::Grouped);
    p->stopSystem();
    return p;
}

}  // namespace kit
