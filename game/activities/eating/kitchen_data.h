// The fixed data of the meal's three kitchen popups: the apple board, the milk bottle and the banana
// blender. Design units unless a name says "raw" (used as a plain point, without the layout scale).
// Each popup keeps its phase in a node's tag or opacity; the values those take are named here.
#pragma once

#include "engine/base/geometry.h"
#include "game/common/motion.h"

namespace kitchen {

using engine::Vec2;

// ---- shared by the three popups ------------------------------------------------------------------------
inline constexpr Vec2 kPopupFrame{386, 463};
inline constexpr Vec2 kSlicingBoard{382, 362};
inline constexpr Vec2 kKnifeHome{575, 385};
inline constexpr Vec2 kKnifeHintRaw{582, 303};
inline constexpr Vec2 kPlateWaitingRaw{1550, 714};
inline constexpr Vec2 kPlateUp{550, 714};
inline constexpr Vec2 kPlateGone{1050, 714};
inline constexpr Vec2 kPowderToolHome{608, 350};
inline constexpr Vec2 kPacketHome{608, 370};
inline constexpr Vec2 kToolsAwayRaw{500, 0};   // a used tool leaves the picture to the right

inline constexpr double kStartAfter = 0.2;
inline constexpr double kPopIn = 0.5;
inline constexpr double kHalfOpenTime = 0.5;   // caps and lids, back-in-out
inline constexpr float kTapHintScale = 0.7f;
inline constexpr int kEndless = -1;

// Tipping a tool over the bottle or the blender: tilt, hold while it pours, tilt back.
inline constexpr float kPourTilt = -60;
inline constexpr double kTiltTime = 0.3;
inline constexpr double kPourHold = 2;
inline constexpr double kBackHomeTime = 0.3;
inline constexpr double kRestAfterPour = 1;
inline constexpr double kToolLeavesAfter = 2.9;
inline constexpr double kToolLeaveTime = 0.3;
inline constexpr double kStreamAfter = 0.3;
inline constexpr double kLiquidStreamAfter = 0.31;
inline constexpr double kLevelAfter = 0.3;
inline constexpr double kLevelRise = 2;
inline constexpr double kPacketPulseAfter = 3.1;

inline constexpr const char* kSfxClick = kit::sfx::kClick;
inline constexpr const char* kSfxPopIn = kit::sfx::kToolIn;
inline constexpr const char* kSfxPulse = "Popup_close.mp3";
inline constexpr const char* kSfxKnife = "Knife_Move.mp3";
inline constexpr const char* kSfxLid = kit::sfx::kToolExit;
inline constexpr const char* kSfxPowder = "Sugar_Put.mp3";
inline constexpr const char* kSfxLiquid = "Pour_water.mp3";

inline constexpr const char* kTouchUpLog = "X=%0.2f,Y=%0.2f";

// ---- Apple_Popup ---------------------------------------------------------------------------------------
namespace apple {

// The knife's opacity is the phase of the board.
inline constexpr int kCutting = 255;        // the knife can be taken
inline constexpr int kPiecesReady = 254;    // the two pieces of a half can be taken
inline constexpr int kHalfArriving = 253;   // the next half slides in: nothing can be taken

inline constexpr Vec2 kPart2{321, 530};
inline constexpr Vec2 kParts34{337, 238};   // anchor (0.5, 0)
inline constexpr Vec2 kPart5{373, 400};
inline constexpr Vec2 kPart6{372, 400.5f};
inline constexpr float kWaitingLeftRaw = 1000;   // parts 5 and 6 wait this far left of their place

inline constexpr int kSliceCount = 4;
inline constexpr Vec2 kPlateSlicesRaw[kSliceCount] = {{100, 120}, {200, 120}, {100, 70}, {200, 70}};
inline constexpr Vec2 kPickAreaRaw{200, 200};

// One row per knife tag at the moment the knife is taken (-1, 0, 1).
struct CutRow {
    const char* knifePicture;
    float lineRotation;
    Vec2 lineRaw;
    Vec2 strokeFrom, strokeTo;
    double holdAfter;   // the holder waits this long after the stroke (touches stay shut)
};
inline constexpr CutRow kCuts[3] = {
    {"EVA_Knife_2.png", 90, {352, 492}, {316, 466}, {617, 466}, 0},
    {"EVA_Knife_1.png", 0, {341, 414}, {392, 457}, {392, 145}, 3},
    {"EVA_Knife_3.png", 90, {350, 420}, {262, 448}, {600, 448}, 0},
};
inline constexpr double kStrokeTime = 0.5;
inline constexpr Vec2 kStrokeSparkle{345, 435};

// The parts' reactions to a stroke.
inline constexpr double kReactAfter = 0.4;
inline constexpr Vec2 kPart2Falls{330, 140};
inline constexpr double kPart2FallTime = 0.3;
inline constexpr float kPart2Turn = 360;
inline constexpr float kBodyTilt = 3;
inline constexpr double kBodyTiltTime = 0.3;
inline constexpr double kBodyRest = 1;
inline constexpr Vec2 kBodyLeavesRaw{-1000, 0};
inline constexpr double kBodyLeaveTime = 0.5;
inline constexpr double kHalfArrivesAfter = 2.4;
inline constexpr double kHalfSlideTime = 0.5;
inline constexpr Vec2 kPiecesApartRaw{0, 5};
inline constexpr double kPiecesApartTime = 0.3;

inline constexpr double kPlateEnterTime = 0.5;
inline constexpr double kPlateExitAfter = 0.2;
inline constexpr double kPlateExitTime = 1;
inline constexpr double kNextHalfAfterExit = 0.5;
inline constexpr double kPlateToCentreAfter = 1;
inline constexpr Vec2 kPlateCentre{371, 380};
inline constexpr double kPlateToCentreTime = 0.5;
inline constexpr double kDoneAfter = 2.5;

inline constexpr float kPieceHintScale = 0.5f;
inline constexpr float kPieceHintDelay = 1;
inline constexpr float kKnifeHintDelay = 0.6f;

}  // namespace apple

// ---- Juice_Popup ---------------------------------------------------------------------------------------
namespace juice {

// The background's tag is the step of the bottle.
enum Step : int {
    Cap_On = -1,
    Cap_Off = 1,           // the powder is next
    Powder_In = 2,         // the liquid is next
    Liquid_In = 3,         // the cap is next
    Closed = 4,            // shake it twice
};
inline constexpr int kShakesToFinish = 2;

inline constexpr Vec2 kBottle{180, 452};
inline constexpr Vec2 kCapHome{120, 300};   // in the bottle's space, under the layout scale
inline constexpr Vec2 kCapOff{250, 0};
inline constexpr Vec2 kPowderLevelRaw{130, 20};
inline constexpr Vec2 kMilkLevelOffsetRaw{10, -80};
inline constexpr Vec2 kPowderStreamRaw{215, 425};
inline constexpr Vec2 kLiquidStreamRaw{203, 437};
inline constexpr Vec2 kPowderPours{404, 700};
inline constexpr Vec2 kLiquidPours{380, 720};

inline constexpr Vec2 kCapHintRaw{188, 516};
inline constexpr Vec2 kShakeHintRaw{196, 354};
inline constexpr Vec2 kCloseHintRaw{324, 260};
inline constexpr float kTapHintDelay = 0.6f;
inline constexpr float kToolHintDelay = 1.2f;

inline constexpr double kShakeTime = 0.7;
inline constexpr float kShakeHeight = 150;
inline constexpr int kShakeJumps = 3;
inline constexpr double kShadowBackAfter = 0.5;
inline constexpr double kDoneAfter = 1;
inline constexpr double kPowderPulseAfter = 0.5;

inline constexpr const char* kSfxShake = "bottle_shake.mp3";

}  // namespace juice

// ---- Banana_Juice --------------------------------------------------------------------------------------
namespace banana {

// The background's tag is the step of the blender and the bottle.
enum Step : int {
    Start = -1,
    Blender_Open = 1,       // the banana goes in next
    Banana_In = 2,          // the powder next
    Powder_In = 3,          // the liquid next
    Liquid_In = 4,          // close the blender (also after the jug was emptied)
    Blender_Closed = 5,     // switch it on
    Blending = 6,
    Switched_Off = 7,       // open the bottle
    Bottle_Open = 8,        // open the blender
    Ready_To_Pour = 9,      // pour the jug into the bottle
    Poured = 10,            // close the bottle (once the blender is closed)
    Done = 11,
};

// The knife's opacity: the phase of the board.
inline constexpr int kCutting = 255;
inline constexpr int kPiecesCut = 254;
inline constexpr int kPiecesOnPlate = 253;
// The slicing board's opacity: whether the jug was emptied into the bottle.
inline constexpr int kNotPoured = 255;
inline constexpr int kJugEmptied = 254;

inline constexpr int kCuts = 3;
inline constexpr Vec2 kBananaParts{330, 385};
inline constexpr Vec2 kCutPieces{361, 396};
inline constexpr Vec2 kPlatePiecesRaw{150, 70};

// One row per knife tag at the moment the knife is taken (-1, 0, 1).
struct CutRow {
    Vec2 lineRaw;
    Vec2 strokeFrom;   // then a move by kStrokeRaw
    int partNudged;
    float nudgeRaw;
};
inline constexpr CutRow kCutTable[kCuts] = {
    {{224, 358}, {267, 305}, 4, -20},
    {{324, 364}, {367, 305}, 3, -15},
    {{424, 358}, {467, 305}, 2, -10},
};
inline constexpr Vec2 kStrokeRaw{10, -100};
inline constexpr double kStrokeTime = 0.5;
inline constexpr double kNudgeAfter = 0.25;
inline constexpr double kNudgeTime = 0.2;
inline constexpr Vec2 kKnifeAsideRaw{350, 0};
inline constexpr double kKnifeAsideTime = 0.2;
inline constexpr double kPartsGoAfter = 0.5;
inline constexpr double kPartsFade = 0.2;

// The blender ("mixture"), its base anchored at the bottom.
inline constexpr Vec2 kBlenderPlace{230, 219};
inline constexpr float kBlenderWaitsLeftRaw = 500;
inline constexpr Vec2 kSwitchOffsetRaw{-13, -130};
inline constexpr Vec2 kLidOpenRaw{280, -130};
inline constexpr Vec2 kBlenderPowderStreamRaw{230, 584};
inline constexpr Vec2 kBlenderLiquidStreamRaw{213, 575};
inline constexpr float kStreamLifeVariance = 0.35f;
inline constexpr Vec2 kBlenderPiecesRaw{170, 470};
inline constexpr float kBlenderPiecesScale = 0.75f;
inline constexpr Vec2 kBlenderPowderRaw{170, 220};
inline constexpr Vec2 kBlenderMilkOffsetRaw{-20, 50};
// Where the lid is touched (from its left edge and 50 above its middle) and where the jug is taken.
inline constexpr Vec2 kLidAreaRaw{200, 250};
inline constexpr float kLidAreaAboveMidRaw = 50;
inline constexpr Vec2 kJugAreaRaw{200, 230};
// Where a tool pours into the open blender: from its left edge, this far above its middle.
inline constexpr Vec2 kBlenderMouthRaw{200, 100};
inline constexpr float kPlateMouthAboveMidRaw = 170;
inline constexpr float kToolMouthAboveMidRaw = 150;

// The milk bottle.
inline constexpr Vec2 kBottle{600, 452};
inline constexpr Vec2 kCapHome{120, 300};   // bottle space, under the layout scale
inline constexpr Vec2 kCapOff{0, 0};
inline constexpr Vec2 kPourStreamRaw{50, 380};

inline constexpr Vec2 kPlateWithPieces{540, 320};
inline constexpr Vec2 kPlateTipsRaw{350, 760};
inline constexpr float kPlateTipPiecesScale = 0.75f;
inline constexpr float kPlateTip = -30;
inline constexpr double kPlateTipTime = 0.2;
inline constexpr double kPlateTipHold = 0.4;
inline constexpr Vec2 kPiecesSlideRaw{-50, -20};
inline constexpr Vec2 kBlenderPiecesFallRaw{0, -200};
inline constexpr double kPlateLeavesAfterTip = 0.81;
inline constexpr double kPlateEnterTime = 0.5;
inline constexpr double kPlateExitTime = 0.5;
inline constexpr Vec2 kPlateParked{1050, 320};
inline constexpr double kPlateAfterPieces = 0.5;

inline constexpr Vec2 kPowderPours{404, 810};
inline constexpr Vec2 kLiquidPours{380, 810};
inline constexpr Vec2 kJugPours{390, 670};
inline constexpr float kJugTilt = 60;
inline constexpr double kJugTiltTime = 0.2;
inline constexpr double kJugHold = 2;

inline constexpr double kBlenderInTime = 0.5;
inline constexpr Vec2 kBoardLeaves{850, 0};
inline constexpr Vec2 kBlenderComes{500, 0};
inline constexpr double kBlendPulse = 0.1;
inline constexpr float kBlendSquash = 0.85f;
inline constexpr double kSwitchOffAfter = 3;
inline constexpr double kLiquidFrame = 0.1;
inline constexpr double kFadeIn = 0.3;
inline constexpr double kDoneAfter = 2.5;

// Hints (raw points).
inline constexpr Vec2 kLidHintRaw{214, 625};
inline constexpr Vec2 kPiecesHintToRaw{545, 701};
inline constexpr Vec2 kPlateHintFromRaw{515, 315};
inline constexpr Vec2 kPlateHintToRaw{223, 623};
inline constexpr Vec2 kToolHintToRaw{223, 617};
inline constexpr Vec2 kCloseHintRaw{319, 230};
inline constexpr Vec2 kSwitchHintRaw{219, 290};
inline constexpr Vec2 kCapHintRaw{510, 256};
inline constexpr Vec2 kBottleCapHintRaw{606, 480};
inline constexpr Vec2 kJugHintFromRaw{200, 617};
inline constexpr Vec2 kJugHintToRaw{597, 469};
inline constexpr Vec2 kSparkleRaw{203, 528};

inline constexpr const char* kSfxSwitch = "mixer_on_off.mp3";
inline constexpr const char* kSfxBlender = "mixer_sound.mp3";

}  // namespace banana

}  // namespace kitchen
