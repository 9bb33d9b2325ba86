// The dress-up's baby with its six clothing layers, as the dress-up scene and the toy repair scene
// both show it: the same parts at the same places, each layer wearing the item given for its
// category (0: nothing).
#pragma once

#include <string>

#include "engine/action/action.h"
#include "engine/base/geometry.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "game/activities/dressup/dressup_data.h"

struct Dressed_Baby {
    engine::Layer* layer = nullptr;
    engine::Sprite* eyeBack = nullptr;
    engine::Sprite* eyeballs = nullptr;
    engine::Sprite* body = nullptr;
    engine::Sprite* face = nullptr;
    engine::Sprite* nappy = nullptr;   // hidden
    engine::Sprite* lips = nullptr;
    engine::Sprite* eyelashes = nullptr;
    engine::Sprite* eyelids = nullptr;
    engine::Sprite* clothes[dressup::kCategoryCount + 1] = {};   // by category, 1 to 6
};

// "DV_Ch_<category>_<item>.png"; an item outside 0 to 7 wears nothing.
std::string Clothing_Picture(int category, int item);

// A new plain layer of `parent` at `layerAtRaw` (unscaled) holding the baby, the clothing layers
// added from category 6 down to 1, category c wearing worn[c].
Dressed_Baby Build_Dressed_Baby(engine::Node& parent, engine::Vec2 layerAtRaw, const char* lipsPicture,
                                const int* worn);
// The eyelids' endless blink: hidden (eyes open) 2 s, shown 0.15 s.
engine::ActionRef Blink_Loop();
