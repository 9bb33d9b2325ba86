// How the care scene and its nail popup place their pictures: almost every one is stretched with
// the layout (x by POSX, y by POSY), and the full-screen ones sit at the window's centre, in points.
#pragma once

#include <string>

#include "engine/director/director.h"
#include "engine/scene/sprite.h"
#include "game/app/state.h"

namespace care {

inline engine::Vec2 windowCentre() {
    const engine::Size w = engine::director().winSize();
    return {w.width / 2, w.height / 2};
}

inline engine::Sprite* addStretched(engine::Node* parent, const std::string& picture, engine::Vec2 position, int z = 0) {
    engine::Sprite* s = parent->addChild(engine::Sprite::create(picture), z);
    s->setPosition(position);
    s->setScale(POSX, POSY);
    return s;
}

}  // namespace care
