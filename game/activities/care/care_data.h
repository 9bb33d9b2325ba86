// The care activity's fixed data: its stages, where each picture sits, the tool places, the hit
// areas and counters of the eight tools, the timings and the sounds, and the nail popup's nail
// places. Design units unless a name says "Raw" (used without the layout scale).
#pragma once

#include "engine/base/geometry.h"

namespace care {

using engine::Vec2;

// ---- stages ---------------------------------------------------------------------------------------
// 1..8 a table tool; the follow-up steps 11, 12, 13 and 16 come after tools 1, 2, 3 and 6 (the tool
// has gone back under the table but its work goes on); 9 once everything is done. In play order:
// 1 -> 11 -> 2 -> 12 -> 3 -> 13 -> 4 -> 5 -> 6 -> 16 -> 7 -> 8 -> 9.
enum Stage : int {
    Towel = 1,
    Tissue = 2,
    Fresh_Nappy = 3,
    Dryer = 4,
    Comb = 5,
    Oil = 6,
    Powder = 7,
    Nail = 8,
    Finished = 9,
    Nappy_To_Bin = 11,
    Tissue_To_Bin = 12,
    Folding = 13,
    Oil_Rub = 16,
};
inline constexpr int kToolCount = 8;
// Where Tool_Out leads from stage k (1..8).
inline constexpr int kAfterTool[kToolCount + 1] = {0, Nappy_To_Bin, Tissue_To_Bin, Folding, Comb, Oil, Oil_Rub, Nail, Finished};

// ---- the scene ------------------------------------------------------------------------------------------
inline constexpr int kHintZ = 100, kPanelZ = 100;
inline constexpr int kTargetZ = -10;     // every "CloseNormal.png" target hides under the background
inline constexpr int kUseToolZ = 5, kOilDropZ = 5, kRubHandZ = 10, kClockZ = 20;
inline constexpr const char* kTarget = "CloseNormal.png";

inline constexpr Vec2 kDustBinOut{-370, 705}, kDustBinIn{70, 705};
inline constexpr Vec2 kInBinRaw{82, 205}, kInBinDownRaw{82, 155};   // the nappy and the tissue inside
inline constexpr Vec2 kIntoBin{85, 718};
inline constexpr double kBinSlide = 0.2, kBinInAfter = 0.5, kBinOutAfter = 1.0;

inline constexpr Vec2 kHairWater{416, 798};
inline constexpr float kOilTargetX = 542, kOilTargetY = 731;         // then -61, -93 unscaled
inline constexpr Vec2 kOilTargetShiftRaw{-61, -93};
inline constexpr Vec2 kFoldTargets[4] = {{}, {412, 276}, {311, 489}, {532, 488}};
inline constexpr float kFoldTargetScale = 1.2f;
inline constexpr int kFolds = 3;

inline constexpr Vec2 kProgressOut{1500, 683}, kProgressIn{701, 683};
inline constexpr double kBarSlide = 0.2, kBarOutAfter = 1.0;

// Where table tool k rests and use tool k returns, k = 1..8.
inline constexpr Vec2 kToolPlaces[kToolCount + 1] = {{},         {362, 122}, {380, 139}, {402, 112}, {397, 120},
                                                     {400, 89},  {404, 169}, {403, 168}, {422, 123}};
inline constexpr float kTableToolBelowRaw = -500;   // table tools wait below the screen
inline constexpr Vec2 kUseToolAway{388, -1000};
inline constexpr Vec2 kUseToolAnchors[kToolCount + 1] = {{},           {0.5f, 0},    {0.5f, 0},   {0.5f, 0.5f}, {0.8f, 0.2f},
                                                         {0.8f, 0.3f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.2f}};
inline constexpr Vec2 kDryerParticleRaw{4, 120};
inline constexpr float kDryerParticleRotation = -150;
inline constexpr Vec2 kPowderParticleRaw{43, 66};
inline constexpr Vec2 kOilDrop{433, 660};                            // then -93 unscaled in y
inline constexpr Vec2 kHandTargets[3] = {{}, {241, 623}, {590, 624}};
inline constexpr int kHandToDo = 255;                                // a hand target's opacity until its nails are cut
inline constexpr Vec2 kColliderAway{380, -400};

// ---- the baby ---------------------------------------------------------------------------------------------
inline constexpr Vec2 kBaby{416, 555};
inline constexpr Vec2 kOilShine{430, 525}, kOilOnBody{424, 531};
inline constexpr Vec2 kLeaf{420, 389};
inline constexpr Vec2 kNappy{416, 366};
inline constexpr int kDropCount = 15;
inline constexpr Vec2 kDrops[kDropCount] = {{418, 754}, {343, 660}, {385, 624}, {448, 626}, {474, 661},
                                            {362, 567}, {418, 577}, {460, 554}, {467, 509}, {438, 478},
                                            {382, 493}, {370, 516}, {415, 524}, {512, 569}, {317, 581}};
inline constexpr Vec2 kDripRaw{0, -10};
inline constexpr double kDripTime = 1.0;
inline constexpr int kDripRestMin = 1, kDripRestMax = 2;             // whole seconds, drawn per drop
inline constexpr double kBlinkEvery = 1.0, kBlinkFor = 0.2;
inline constexpr const char* kLipsNormal = "Doctor_Char_Lips_2.png";
inline constexpr const char* kLipsHappy = "Doctor_Char_Lips_1.png";
inline constexpr double kHappyFor = 2.0;

// ---- the clock ----------------------------------------------------------------------------------------------
inline constexpr Vec2 kClockOut{1418, 515}, kClockIn{418, 515};
inline constexpr Vec2 kFixedHandRaw{160, 151}, kTurningHandRaw{160, 145}, kCentreCapRaw{160, 157};
inline constexpr double kClockSlide = 0.5, kClockStay = 3.5;
inline constexpr double kClockTickAfter = 0.5, kClockTurn = 3.0, kClockStopAfter = 0.5;
inline constexpr double kClockSparkleAfter = 4.5;

// ---- timings shared by the tools ------------------------------------------------------------------------------
inline constexpr double kToolSlide = 0.5;          // Tool_Come / Tool_Out
inline constexpr double kToolLock = 0.7;           // the table's delay: no pick while it runs
inline constexpr float kPulseLow = 0.9f;
inline constexpr double kPulseHalf = 0.5;
inline constexpr double kToolHome = 0.2;           // Tool_End: back to the table
inline constexpr double kTouchPauseAfterTool = 0.7, kTouchPauseAfterDrop = 0.2;
inline constexpr double kOutAfter = 0.5, kComeAfter = 1.0;

// ---- hints and celebrations ----------------------------------------------------------------------------------
inline constexpr int kEndless = -1;
inline constexpr float kHintDelay = 0.1f, kHintScale = 0.8f;
inline constexpr int kHintTilt = -30;
inline constexpr float kFoldHintDelay = 0.2f;
inline constexpr Vec2 kRubHintFrom{366, 523}, kRubHintTo{498, 517};
inline constexpr float kRubHintDelay = 1.8f;
inline constexpr Vec2 kTowelSparkle{415, 521};
inline constexpr Vec2 kBinSparkle{80, 725};
inline constexpr float kCheerDelay = 0.2f;
inline constexpr Vec2 kCheerAtRaw{384, 512};

// ---- the tools' hit areas and counters -----------------------------------------------------------------------
// The collider sits at the finger plus these offsets; its box is the tool's working spot.
inline constexpr Vec2 kTowelReachRaw{0, 100};
inline constexpr Vec2 kTissueReachRaw{0, 50};
inline constexpr Vec2 kDryerReach{-227, 96};
inline constexpr Vec2 kCombReach{-127, 56};
inline constexpr Vec2 kPowderReach{-175, -27};
inline constexpr float kNailReachY = 150;          // scaled by POSY

inline constexpr float kTowelStep = 6;             // percent per dried drop
inline constexpr int kDirtFrom = 255, kDirtStep = 2, kDirtMin = 10, kDirtDone = 15;
inline constexpr int kHairStep = 2, kHairMin = 20, kHairDone = 50;
inline constexpr int kOilStep = 2, kOilMax = 240, kOilDone = 200;
inline constexpr int kPowderStrokes = 100;
inline constexpr int kUsedBottle = 252;            // the oil bottle once it has poured
inline constexpr int kNailHands = 2;

// Oil_Drop_Put's pour, all from the touch on the standing bottle.
inline constexpr Vec2 kCapUpRaw{0, 100}, kCapAwayRaw{1200, 0};
inline constexpr double kCapUp = 0.2, kCapWait = 0.2, kCapAway = 0.5;
inline constexpr double kPourAfter = 0.7, kTilt = 0.5, kPourHold = 1.5;
inline constexpr float kPourAngle = -130;
inline constexpr Vec2 kBottleAway{1200, 731};
inline constexpr double kBottleAwayTime = 0.5;
inline constexpr double kDropAfter = 1.2, kDropShow = 0.1, kDropFall = 0.5;
inline constexpr double kShineAfter = 1.8, kShineShow = 0.1;

// The nail tool's press before the popup opens.
inline constexpr double kNailPress = 0.2;
inline constexpr int kNailPresses = 2;
inline constexpr double kNailBackAfter = 1.0;
inline constexpr double kNailSparkleAfter = 2.5, kLevelCompleteAfter = 3.0;
inline constexpr double kNailPopupFade = 1.0;

// ---- sounds ----------------------------------------------------------------------------------------------------
inline constexpr const char* kSfxClick = "button_press.mp3";
inline constexpr const char* kSfxToolIn = "Panel_Entry.mp3";
inline constexpr const char* kSfxToolOut = "Tool_Exit.mp3";
inline constexpr const char* kSfxTowel = "MP_towel rub.mp3";
inline constexpr double kTowelSoundFor = 0.79;
inline constexpr const char* kSfxFold = "close.mp3";
inline constexpr const char* kSfxDryer = "dryer.mp3";
inline constexpr const char* kSfxComb = "comb.mp3";
inline constexpr double kCombSoundFor = 0.47;
inline constexpr const char* kSfxBottle = "bubble_pop.mp3";
inline constexpr const char* kSfxOilDrop = "drop2.mp3";
inline constexpr const char* kSfxOilRub = "MP_Mask Spread.mp3";
inline constexpr double kOilSoundFor = 1.1;
inline constexpr const char* kSfxClock = "Clock Timer.mp3";
inline constexpr const char* kSfxPowder = "spray.mp3";
inline constexpr const char* kSfxNailTool = "magic_wand_success.mp3";

// ---- the nail popup ----------------------------------------------------------------------------------------------
namespace nail {
inline constexpr int kNails = 5;
// The centres of the nail tips, 1..5 (index 0 unused).
inline constexpr Vec2 kPlaces[kNails + 1] = {{}, {578, 524}, {467, 635}, {358, 655}, {246, 621}, {130, 337}};
inline constexpr int kHintZ = 100, kPanelZ = 3, kClippingZ = 2, kColliderZ = -10;
inline constexpr Vec2 kFrame{380, 468}, kHand{385, 464}, kTray{187, 749};
inline constexpr float kTargetScale = 0.5f;
inline constexpr int kUncut = 255, kCut = 252, kTrayDone = 252;
inline constexpr float kBladesBelowRaw = 100;   // the clipper's blades sit under the finger
inline constexpr double kTrayPulseHalf = 0.5;
inline constexpr double kSnap = 0.2;            // the closed clipper: no second cut meanwhile
inline constexpr Vec2 kClippingFallRaw{0, -400};
inline constexpr float kClippingJump = 200;
inline constexpr double kClippingTime = 0.5;
inline constexpr double kBackAfterLast = 1.0, kTrayGoneAfter = 1.2, kPopAfter = 2.5;
inline constexpr double kToTray = 0.2, kTrayBackAfter = 0.2;
inline constexpr double kTouchAfter = 1.0, kKeysAfter = 2.0, kTouchPause = 0.7;
inline constexpr float kRingDelay = 0.1f;
inline constexpr const char* kHandPicture = "Care_NailCut_hand.png";
inline constexpr const char* kNailFormat = "Care_NailCut_Nail_%d.png";
inline constexpr const char* kCutNailFormat = "Care_NailCut_NailCut_%d.png";
inline constexpr const char* kTrayPicture = "Care_NailCutter_Thumb.png";
inline constexpr const char* kClipperOpen = "Care_NailCutterUse_1.png";
inline constexpr const char* kClipperShut = "Care_NailCutterUse_2.png";
inline constexpr const char* kClipping = "Care_Nail_particls.png";
inline constexpr const char* kSfxCut = "nail_clipper.mp3";
}  // namespace nail

}  // namespace care
