// The toy repair's fixed data: where the five broken toys and the thought bubble sit, the picture
// puzzle's seven pieces per toy (where each belongs and where it lies after the break), the
// timings and the sounds. Design units unless a name says "raw" (used without the layout scale).
#pragma once

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "game/common/motion.h"

namespace toys {

using engine::Vec2;

inline constexpr int kToyCount = 5;
inline constexpr int kPieceCount = 7;

// ---- the toy repair scene --------------------------------------------------------------------------
inline constexpr const char* kBroken = "PVP_Damage_Toy_%d.png";
inline constexpr const char* kRepaired = "PVP_Repair_Toy_%d.png";
// Toys 1 and 2 stand on the floor, lowered by IPHONEHEIGHT.
struct ToySpot {
    Vec2 at;
    bool onFloor;
};
inline constexpr ToySpot kToys[kToyCount + 1] = {
    {}, {{195, 91}, true}, {{582.16f, 140.96f}, true}, {{102.87f, 344.65f}, false},
    {{658.49f, 520.06f}, false}, {{193.42f, 715.85f}, false},
};
inline constexpr int kToyInFront = 2;             // drawn over the baby
inline constexpr Vec2 kBabyLayerRaw{-25, -60};
inline constexpr const char* kBubbleFormat = "PV_Thinking_Popup_%d.png";
inline constexpr Vec2 kBubbleAt{470.66f, 725.01f};  // its lower-left corner: it grows from there
inline constexpr double kBubbleFirstAfter = 0.3;
inline constexpr double kBubbleScaleFor = 0.4;

// Done marks: a repaired toy's tag. The bubble's tag: a toy is asked (1) or a new ask is due (-1).
inline constexpr int kBrokenTag = -1, kRepairedTag = 1;
inline constexpr int kAsking = 1, kAskDue = -1;

// The idle pulse: after 3 to 8 s, endlessly swell by 0.1 and back (1 s each way), then rest 1 to 3 s.
inline constexpr int kIdleDelayMin = 3, kIdleDelayMax = 8;
inline constexpr int kPulseRestMin = 1, kPulseRestMax = 3;
inline constexpr float kPulseSwell = 0.1f;
inline constexpr double kIdlePulseHalf = 1.0;
inline constexpr double kPressPulseHalf = 0.1;

// A tap on the asked toy: the puzzle slides in 0.3 s later; the toy hears of the result 2 s after
// the puzzle has gone.
inline constexpr double kPuzzleAfter = 0.3;
inline constexpr double kPuzzleSlide = 0.5;
inline constexpr double kReturnAfter = 2.0;
inline constexpr float kJumpHeightRaw = 30;
inline constexpr double kJumpFor = 0.5;
inline constexpr int kJumps = 3;
inline constexpr double kCheerAfter = 1.0;

inline constexpr const char* kToysLog = "Toys[%d]->setPosition(Vec2(POSX*%0.2f, POSY*%0.2f));";

// ---- the picture puzzle ------------------------------------------------------------------------------
inline constexpr const char* kPuzzleBack = "PV_Bg.png";
inline constexpr const char* kOutlineFormat = "PV_Puzzle_Shadow_%d.png";     // puzzle
inline constexpr const char* kFinishedFormat = "PV_Puzzle_Show_%d.png";      // puzzle
inline constexpr const char* kPieceFormat = "PV_Join_Part_%d_%d.png";        // (puzzle, piece)
inline constexpr const char* kLooseFormat = "PV_Shadow_Part_%d_%d.png";      // (puzzle, piece)
inline constexpr const char* kProbePicture = "EVB_Mixture_Part_5.png";
inline constexpr float kProbeScale = 0.4f;
inline constexpr int kProbeZ = 5;
inline constexpr int kCarriedZ = 2, kLyingZ = 1;
inline constexpr float kLyingScale = 0.85f;

// How a spread position's y follows IPHONEHEIGHT: lowered by it, raised by half of it, or not at all.
enum class Shift { Down, HalfUp, None };
struct Piece {
    Vec2 target;   // where it belongs in the picture
    Vec2 spread;   // where it lies after the break
    Shift shift;
};
inline constexpr Piece kPieces[kToyCount + 1][kPieceCount + 1] = {
    {},
    {{},
     {{162.431f, 501.999f}, {102.4f, 98.13f}, Shift::Down},
     {{278.482f, 581.193f}, {310.52f, 85.81f}, Shift::Down},
     {{218.585f, 447.944f}, {576.47f, 91.97f}, Shift::Down},
     {{354.464f, 478.537f}, {626.73f, 272.12f}, Shift::Down},
     {{450.117f, 548.239f}, {122.31f, 688.83f}, Shift::HalfUp},
     {{553.015f, 451.267f}, {453.21f, 718.7f}, Shift::HalfUp},
     {{614.69f, 520.218f}, {381.63f, 289.66f}, Shift::Down}},
    {{},
     {{249.36f, 575.53f}, {91.97f, 128}, Shift::Down},
     {{235.14f, 378.31f}, {72.06f, 405.81f}, Shift::Down},
     {{411.5f, 610.61f}, {77.27f, 663.7f}, Shift::HalfUp},
     {{541.39f, 549.45f}, {330.9f, 136.06f}, Shift::Down},
     {{358.4f, 464.59f}, {659.44f, 713.48f}, Shift::HalfUp},
     {{526.7f, 405.33f}, {607.29f, 146.01f}, Shift::Down},
     {{400.59f, 365.51f}, {287.76f, 801.19f}, Shift::HalfUp}},
    {{},
     {{402.01f, 356.5f}, {105.24f, 106.67f}, Shift::Down},
     {{384.47f, 450.84f}, {335.64f, 90.07f}, Shift::Down},
     {{508.68f, 449.42f}, {606.34f, 102.4f}, Shift::Down},
     {{460.33f, 524.8f}, {143.17f, 357.93f}, Shift::Down},
     {{298.19f, 505.36f}, {130.37f, 705.9f}, Shift::HalfUp},
     {{293.93f, 576.956f}, {676.03f, 679.35f}, Shift::HalfUp},
     {{449.9f, 640.47f}, {672.71f, 320.95f}, Shift::Down}},
    {{},
     {{556.09f, 401.54f}, {83.44f, 411.5f}, Shift::None},
     {{403.91f, 403.91f}, {78.22f, 222.34f}, Shift::Down},
     {{217.6f, 561.78f}, {221.39f, 129.42f}, Shift::Down},
     {{372.62f, 506.79f}, {480.71f, 112.36f}, Shift::Down},
     {{261.21f, 393.01f}, {693.57f, 237.04f}, Shift::Down},
     {{397.27f, 638.58f}, {138.43f, 750.93f}, Shift::HalfUp},
     {{512.95f, 570.31f}, {664.18f, 696.89f}, Shift::HalfUp}},
    {{},
     {{306.73f, 385.42f}, {73.48f, 331.38f}, Shift::Down},
     {{504.89f, 354.61f}, {133.69f, 94.34f}, Shift::Down},
     {{570.79f, 509.16f}, {676.98f, 754.73f}, Shift::None},
     {{531.44f, 649.96f}, {96.24f, 762.31f}, Shift::None},
     {{376.41f, 668.44f}, {410.55f, 100.5f}, Shift::Down},
     {{197.69f, 453.69f}, {660.39f, 115.2f}, Shift::Down},
     {{223.29f, 658.96f}, {672.71f, 343.23f}, Shift::Down}},
};

// The break at 0.6 s: each piece flies out in 0.3 + 0.2 r s and settles in 0.3 s each way.
inline constexpr double kBreakAfter = 0.6;
inline constexpr double kFlyBase = 0.3, kFlySpread = 0.2;
inline constexpr double kSettleHalf = 0.3;
inline constexpr double kPulseRate = 1.5;
// The hint: one piece's way home, from 1.7 s after the break until a piece is taken.
inline constexpr double kHintDelay = 1.7;
inline constexpr float kHintScale = 0.7f;
// Touches count from 3 s after the break.
inline constexpr double kTouchesAfter = 3.0;
inline constexpr int kProbeWaiting = -1, kProbeReady = 1;
inline constexpr double kFlyBackFor = 0.3;
inline constexpr kit::PlaceBlink kPlaceBlink{.dark = {50, 50, 50}};  // to dark grey and back to white
inline constexpr double kDoneAfterPlacing = 0.2;
inline constexpr double kFadeFor = 0.2;
inline constexpr double kShowDelay = 0.3, kShowHalf = 0.5;
inline constexpr int kShowPulses = 2;
inline constexpr double kPopAfter = 3.0;

inline constexpr const char* kPuzzleLog = "Spread_Part_Position[%d][%d]=Vec2(POSX*%0.2f, POSY*%0.2f);";

// ---- sounds --------------------------------------------------------------------------------------------
inline constexpr const char* kSfxClick = "button_press.mp3";
inline constexpr const char* kSfxBubble = "popup_on.mp3";
inline constexpr const char* kSfxBreak = "Puzzle_Break.mp3";
inline constexpr const char* kSfxMiss = "Tool_Exit.mp3";

}  // namespace toys
