// The fixed data of the room's three repair popups: the window (cleaned by spray and sponge), the
// lamp (four pieces put back) and the wire (three cables joined). Design units unless a name says
// "raw" (used without the layout scale).
#pragma once

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "game/common/motion.h"

namespace roompop {

using engine::Vec2;

inline constexpr Vec2 kScreenCentre{384, 512};   // (W/2, H/2) of the design space
// The invisible picture every popup measures its touch areas and probes with.
inline constexpr const char* kProbePicture = "EVB_Mixture_Part_5.png";

// Progress bar, as in every activity: off to the right, slides in to (700, 500).
inline constexpr Vec2 kProgressOut{1500, 500};
inline constexpr Vec2 kProgressIn{700, 500};
inline constexpr double kProgressSlide = 0.4;

}  // namespace roompop

// ---- the window -----------------------------------------------------------------------------------------
namespace window {

using engine::Vec2;

enum Tool : int { None = 0, Spray = 1, Soap = 2 };

// A check point's opacity is its state.
inline constexpr int kUntouched = 255, kSprayed = 254, kWiped = 253;
inline constexpr int kCheckPointCount = 30;
inline constexpr Vec2 kCheckPoints[kCheckPointCount] = {
    {136.53f, 707.32f}, {224.24f, 708.74f}, {315.26f, 710.16f}, {407.7f, 712.53f},  {502.52f, 713.48f},
    {595.91f, 715.38f}, {140.8f, 617.72f},  {231.82f, 621.99f}, {329.48f, 621.04f}, {428.09f, 624.83f},
    {522.9f, 621.04f},  {621.99f, 623.41f}, {141.75f, 525.75f}, {237.99f, 530.01f}, {348.44f, 528.59f},
    {454.64f, 530.96f}, {549.93f, 534.28f}, {583.11f, 443.73f}, {242.73f, 431.88f}, {151.23f, 424.77f},
    {350.81f, 435.2f},  {466.49f, 437.1f},  {539.97f, 348.92f}, {646.16f, 528.59f}, {281.13f, 658.01f},
    {563.67f, 663.23f}, {470.28f, 667.02f}, {580.27f, 579.79f}, {286.81f, 573.63f}, {286.81f, 573.63f},
};
inline constexpr int kSprayPassEnd = 30, kSoapPassEnd = 60;   // point count at each pass's end
inline constexpr float kPercentPerPoint = 3.1f;

// The dust and water layers sit a little above the window (raw offsets).
inline constexpr float kDustRaiseRaw = 10, kWaterRaiseRaw = 6;

// Both tools rest at one home (raw) and wait 500 units to its left before they come in.
inline constexpr Vec2 kToolHomeRaw{123, 160};
inline constexpr Vec2 kToolInRaw{500, 0};
inline constexpr Vec2 kToolOutRaw{-1000, 0};
inline constexpr double kToolSlideIn = 1.0, kToolEnterAfter = 0.5;
inline constexpr double kToolFlyHome = 0.2, kToolLeave = 1.0, kSoapAfterSpray = 1.0;
inline constexpr Vec2 kSprayParticleRaw{165, 300};
inline constexpr Vec2 kSoapParticleRaw{90, 100};
inline constexpr float kSoapParticleScale = 1.15f, kSoapParticleRotation = 35;

// The hint: from just under the tool's home to the window's upper left.
inline constexpr Vec2 kHintFromOffsetRaw{0, -30};
inline constexpr Vec2 kHintTo{278, 650};
inline constexpr float kHintScale = 0.7f;
inline constexpr double kHintFirst = 1.0, kHintAgain = 0.3;

// The wipe probe (the brush's catch area) per tool, and where the spray's mist lands (raw, from
// the finger: up and to the right of the nozzle).
inline constexpr float kSprayProbeScaleX = 2, kSprayProbeScaleY = 0.5f;
inline constexpr float kSoapProbeScaleX = 1.3f, kSoapProbeScaleY = 2.5f;
inline constexpr Vec2 kMistOffsetRaw{150, 140};
// The eraser stamped along a stroke, one stamp per unit of length so that strokes leave no gaps.
inline constexpr const char* kBrushPicture = "EVB_Mixture_Part_5.png";

// Spray puffing while held.
inline constexpr const char* kSprayIdle = "CP_Spray_1.png";
inline constexpr const char* kSprayPuff = "CP_Spray_2.png";
inline constexpr double kPuffFor = 0.2, kPuffPause = 0.43;

inline constexpr const char* kSfxSpray = "spray.mp3";
inline constexpr const char* kSfxRub = "Sponge_rub.mp3";

inline constexpr double kCheerAfter = 1.0, kPopAfterCheer = 2.0;
inline constexpr double kSparkleDelay = 0.2;

}  // namespace window

// ---- the lamp -------------------------------------------------------------------------------------------
namespace lamp {

using engine::Vec2;

inline constexpr int kPieceCount = 4;
// [0] unused: pieces are numbered 1 to 4.
inline constexpr Vec2 kTargets[kPieceCount + 1] = {
    {}, {409.6f, 658.49f}, {383.53f, 633.36f}, {382.58f, 483.56f}, {383.05f, 356.98f}};
inline constexpr Vec2 kSpread[kPieceCount + 1] = {{}, {560, 770}, {560, 250}, {200, 770}, {200, 250}};

inline constexpr const char* kPlacedFormat = "LP_Show_Picture_%d.png";
inline constexpr const char* kLooseFormat = "LP_Shadow_Picture_%d.png";

inline constexpr float kLooseScale = 0.85f;          // a loose piece lying in its corner
inline constexpr float kProbeScale = 0.4f;
inline constexpr int kProbeZ = 5, kCarriedZ = 2, kLooseZ = 1;
inline constexpr int kProbeArmed = 1;                // the drop probe's tag once touches count

inline constexpr double kBreakAfter = 0.6;          // Enter_Effect after set-up
inline constexpr double kFlyBase = 0.3, kFlySpread = 0.2;
inline constexpr double kSettle = 0.3;
inline constexpr double kHintDelay = 1.7;
inline constexpr float kHintScale = 0.7f;
inline constexpr double kArmAfter = 2.0;            // after the break: touches count from 2.6 s
inline constexpr double kFlyBack = 0.3;
inline constexpr double kDoneCheckAfter = 0.2;
inline constexpr kit::PlaceBlink kPlaceBlink{.dark = {50, 50, 50}};  // to dark grey and back to white

inline constexpr double kJumpFor = 1.0;
inline constexpr float kJumpHeight = 50;
inline constexpr int kJumps = 3;
inline constexpr double kPopAfter = 3.0;

inline constexpr const char* kSfxBreak = "Puzzle_Break.mp3";

}  // namespace lamp

// ---- the wire -------------------------------------------------------------------------------------------
namespace wire {

using engine::Vec2;

inline constexpr int kCableCount = 3;
// Every cable picture covers the whole board and draws its part where it belongs.
inline constexpr Vec2 kCablePictures{387.79f, 505.84f};
inline constexpr Vec2 kUpperEnds[kCableCount + 1] = {{}, {392.06f, 751.41f}, {301.04f, 743.82f}, {461.27f, 770.84f}};
inline constexpr Vec2 kLowerEnds[kCableCount + 1] = {{}, {328.06f, 255.53f}, {398.7f, 250.79f}, {462.7f, 254.1f}};

inline constexpr const char* kUpperFormat = "WP_Top_Part_%d.png";
inline constexpr const char* kLowerFormat = "WP_Bottom_Part_%d.png";
inline constexpr const char* kWholeFormat = "WP_Full_Part_%d.png";
inline constexpr const char* kSparksFormat = "Wire_Particle_%d.plist";

inline constexpr float kEndScale = 0.5f;
inline constexpr int kSparksZ = 1;
inline constexpr double kHintDelay = 1.0;
inline constexpr float kHintScale = 0.7f;

inline constexpr const char* kSfxWire = "wire_sfx.mp3";
inline constexpr const char* kSfxJoin = "Cable_Join.mp3";

inline constexpr double kCheerAfter = 1.0, kPopAfterCheer = 2.0;

}  // namespace wire
