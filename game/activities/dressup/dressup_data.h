// The dress-up's fixed data: the six categories of clothing and their seven items, where the icons,
// the item strip and the clothing sit, the strip's layout per category, the timings and sounds.
// Design units unless a name says "raw" (used without the layout scale).
#pragma once

#include "engine/base/geometry.h"
#include "game/common/dressed_baby.h"

namespace dressup {

using engine::Vec2;

// The baby, its clothing layers and faces are shared with the toy repair (game/common/dressed_baby.h).
using namespace ::baby;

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
