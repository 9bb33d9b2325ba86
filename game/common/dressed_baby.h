// The dress-up's baby with its six clothing layers, as the dress-up scene and the toy repair scene
// both show it: the same parts at the same places, each layer wearing the item given for its
// category (0: nothing).
#pragma once

#include <string>

#include "engine/action/action.h"
#include "engine/base/geometry.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"

namespace baby {

using engine::Vec2;

inline constexpr int kCategoryCount = 6;
inline constexpr int kItemCount = 7;

// ---- the clothing on the baby (character layer space) ---------------------------------------------
inline constexpr const char* kClothingFormat = "DV_Ch_%d_%d.png";   // (category, item); item 0: nothing
struct Clothing {
    Vec2 at;
    int z;
};
inline constexpr Clothing kClothing[kCategoryCount + 1] = {
    {},
    {{252.68f, 588.33f}, 1},
    {{427.585f, 525.403f}, 0},
    {{427.35f, 419.852f}, 0},
    {{431.88f, 793.6f}, 1},
    {{427.367f, 349.108f}, 0},
    {{427.182f, 709.222f}, 1},
};

// ---- the baby ---------------------------------------------------------------------------------------
struct Part {
    const char* picture;
    Vec2 at;
    int z;
};
inline constexpr Part kEyeBack{"DV_Ch_EYE_Back.png", {423.35f, 712.06f}, 0};
inline constexpr Part kEyeballs{"DV_Ch_EYEBALL.png", {427, 707}, 0};
inline constexpr Part kBody{"DV_Ch_Body.png", {430.5f, 475.02f}, 0};
inline constexpr Part kFace{"DV_Ch_Face.png", {426, 730}, 1};
inline constexpr Part kNappy{"DV_Ch_Dyper.png", {428, 432}, 0};
inline constexpr Vec2 kLipsAt{427, 640};
inline constexpr int kLipsZ = 1;
inline constexpr float kLipsScale = 0.752f;
inline constexpr Part kEyelashes{"DV_Ch_EYELash.png", {425.24f, 712.53f}, 1};
inline constexpr Part kEyelids{"DV_Ch_EB.png", {425.24f, 712.53f}, 1};
inline constexpr double kEyesOpenFor = 2.0, kEyesShutFor = 0.15;

// Faces: Lips_Expression(type).
enum Face : int { Idle = 1, Happy = 2, Attentive = 3 };
inline constexpr const char* kLipsSmile = "EV_Character_Lips_Exp_1.png";
inline constexpr const char* kLipsOpen = "EV_Character_Lips_Exp_2.png";
inline constexpr const char* kLipsIdleFormat = "EV_Character_Lips_Exp_%d.png";   // %d from {4, 5}
inline constexpr int kLipsIdleFirst = 4, kLipsIdleLast = 5;
inline constexpr double kIdleFaceAfter = 8.0;
inline constexpr double kHappyFaceFor = 1.0;

}  // namespace baby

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
    engine::Sprite* clothes[baby::kCategoryCount + 1] = {};   // by category, 1 to 6
};

// "DV_Ch_<category>_<item>.png"; an item outside 0 to 7 wears nothing.
std::string Clothing_Picture(int category, int item);

// A new plain layer of `parent` at `layerAtRaw` (unscaled) holding the baby, the clothing layers
// added from category 6 down to 1, category c wearing worn[c].
Dressed_Baby Build_Dressed_Baby(engine::Node& parent, engine::Vec2 layerAtRaw, const char* lipsPicture,
                                const int* worn);
// The eyelids' endless blink: hidden (eyes open) 2 s, shown 0.15 s.
engine::ActionRef Blink_Loop();
