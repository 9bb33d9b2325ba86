// The dress-up's fixed data: the six categories of clothing and their seven items, where the icons,
// the item strip and the clothing sit, the strip's layout per category, the timings and sounds.
// Design units unless a name says "raw" (used without the layout scale).
#pragma once

#include "engine/base/geometry.h"

namespace dressup {

using engine::Vec2;

inline constexpr int kCategoryCount = 6;
inline constexpr int kItemCount = 7;

// ---- the category icons (main panel layer) ------------------------------------------------------
inline constexpr const char* kIconFormat = "DV_MainPanel_Icon_%d.png";   // %d = category
inline constexpr float kIconX = 90;            // scaled
inline constexpr float kIconTopY = 830;        // scaled, icon 1
inline constexpr float kIconStepRaw = 110;     // down from one icon to the next, raw
// Icon k pops in after 0.24 k + 0.5 s, in 0.24 s: one after another from 0.74 s to 1.94 s.
inline constexpr double kIconPopStep = 0.24, kIconPopBase = 0.5, kIconPopFor = 0.24;
inline constexpr double kIconPulseHalf = 0.5;  // the chosen icon's endless pulse

// ---- the item strip (side panel layer) -------------------------------------------------------------
inline constexpr const char* kStripBack = "EV_Main_Panel.png";
inline constexpr Vec2 kStripBackAt{384, 100};
inline constexpr engine::Size kStripViewRaw{680, 150};
inline constexpr Vec2 kStripViewRaw0{45, 18};
inline constexpr Vec2 kStripBarCornerRaw{4, 4};
// The side panel layer's y (raw): below the screen until the first icon, then in or out.
inline constexpr float kPanelHiddenRawY = -500;   // minus IPHONEHEIGHT, at set-up
inline constexpr float kPanelOutRawY = -500;
inline constexpr float kPanelInRawY = 0;          // minus IPHONEHEIGHT
inline constexpr double kPanelSlide = 0.5;        // in or out
inline constexpr double kStripScrollLeft = 2.0;   // the strip shows its first items after coming in

inline constexpr const char* kItemFormat = "DV_SidePanel_Icon_%d_%d.png";   // (category, item)
inline constexpr float kItemX0 = 80;        // scaled
inline constexpr float kItemY = 80;         // scaled
// Per category: the raw gap between the strip's buttons and how many button widths the strip's
// container has beyond the seven.
struct StripLayout {
    float gap;
    float extra;
};
inline constexpr StripLayout kStripLayout[kCategoryCount + 1] = {
    {0, 0}, {0, 0}, {30, 2}, {30, 1.3f}, {30, 1}, {30, 1.3f}, {30, 1.3f},
};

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

// ---- a tap on an item ------------------------------------------------------------------------------
inline constexpr double kItemPulseHalf = 0.1;
inline constexpr double kInputAfterTap = 0.2;      // input shut after every item tap
inline constexpr double kCheerDelay = 0.1;

// ---- sounds and the log -------------------------------------------------------------------------------
inline constexpr const char* kSfxClick = "button_press.mp3";
inline constexpr const char* kSfxIconPop = "Button_Scale.mp3";
inline constexpr const char* kSfxPanelIn = "Panel_Entry.mp3";
inline constexpr const char* kSfxPanelOut = "Popup_close.mp3";
inline constexpr const char* kTouchUpLog = "X=%0.2f,Y=%0.2f";

}  // namespace dressup
