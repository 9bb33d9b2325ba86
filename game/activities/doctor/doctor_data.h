// The doctor's fixed data: its steps, where every picture and target sits, how each tray tool is
// held and where its hit point lies, the timings, the counters of the rubbing tools and the sounds.
// Design units unless a name says "Raw" (used without the layout scale).
#pragma once

#include "engine/base/geometry.h"

namespace doctor {

using engine::Vec2;

// ---- steps ------------------------------------------------------------------------------------------
// 1..8: the tray tool in use; 9..11: the syrup (bottle placed, cap off, poured); 12: finished.
enum Step : int {
    Towel = 1,
    Cream = 2,
    Stethoscope = 3,
    Machine = 4,
    Syringe = 5,
    IcePack = 6,
    Xray = 7,
    Bottle = 8,
    Open_Bottle = 9,
    Pour_Syrup = 10,
    Feed_Syrup = 11,
    Finished = 12,
};
inline constexpr int kTrayToolCount = 8;
inline constexpr int kCreamCount = 3;

// ---- the baby -------------------------------------------------------------------------------------
// Every face picture is as big as the body and sits on the same point.
inline constexpr Vec2 kCharacterAt{390, 556};
inline constexpr const char* kShadow = "Doctor_Char_Shadow.png";
inline constexpr const char* kFilm = "Doctore_UseTool_7_1.png";
inline constexpr const char* kSkeleton = "Doctor_Char_Skeletone_1.png";
inline constexpr const char* kSkeletonSet = "Doctor_Char_Skeletone_2.png";
inline constexpr const char* kWhitePart = "Doctor_Char_WhitePart.png";
inline constexpr const char* kEyeballs = "Doctor_Char_Lips_EyeBall.png";
inline constexpr const char* kBody = "Doctor_Char_Kids.png";
inline constexpr const char* kEyelashes = "Doctor_Char_Eyelash.png";
inline constexpr const char* kClosedEyes = "Doctor_Char_EyeBlink2.png";
inline constexpr double kEyesOpenFor = 1.0, kEyesShutFor = 0.2;

inline constexpr const char* kLipsNormal = "Doctor_Char_Lips_2.png";
inline constexpr const char* kLipsHappy = "Doctor_Char_Lips_1.png";
inline constexpr const char* kLipsOpen = "Doctor_Char_Lips_3.png";   // the syrup goes in
inline constexpr const char* kLipsHurt = "Doctor_Char_Lips_4.png";   // the injection
inline constexpr double kHappyFor = 2.0;

// The lens of the x-ray window: the inner stencil is cut where its alpha is above this.
inline constexpr float kLensAlphaThreshold = 0.05f;
inline constexpr int kLensPictureZ = 5;

// ---- injuries, creams, nose ------------------------------------------------------------------------------
inline constexpr Vec2 kInjury[kCreamCount + 1] = {{}, {290, 548}, {358, 526}, {438, 580}};
inline constexpr const char* kInjuryFormat = "Doctor_Char_Injury_%d.png";
inline constexpr const char* kCreamFormat = "Doctor_Char_Cream_%d.png";
inline constexpr float kCreamUsed = 1;          // a cream's rotation once it has been put on
inline constexpr double kCreamFade = 0.2;
inline constexpr Vec2 kNoseDirtAt{388, 665};
inline constexpr Vec2 kNoseDirtAnchor{1, 1};
inline constexpr double kDirtPulseHalf = 0.2;
inline constexpr float kDirtPulseLow = 0.8f;

// The towel and the rubbing hand wear their pictures down by opacity.
inline constexpr int kRubStep = 5;              // opacity taken per move
inline constexpr int kRubbableFrom = 6;         // below this nothing is left to rub
inline constexpr int kDirtGoneAt = 49;          // 255 - 5 x 42 = 45: the 42nd move cleans the nose
inline constexpr int kCreamRubbedAt = 99;       // 255 - 5 x 32 = 95: the 32nd move rubs a cream in
inline constexpr float kDirtPercentStep = 2;    // the bar shows 84 % after 42 moves, then 100 %
inline constexpr float kCreamPercentStep = 1;

// ---- stethoscope screen and machine -------------------------------------------------------------------------
inline constexpr Vec2 kScreenOut{1200, 626}, kScreenIn{649, 626};
inline constexpr const char* kScreen = "Doscore_sthescop_Display1.png";
inline constexpr const char* kScreenFrame = "Doscore_sthescop_part.png";
inline constexpr const char* kHeart1 = "Doscore_sthescop_Heart_1.png";
inline constexpr const char* kHeart2 = "Doscore_sthescop_Heart_2.png";
inline constexpr double kHeartFrame = 0.2;
inline constexpr const char* kHeartLine = "Doscore_sthescop_Line_2.png";
inline constexpr Vec2 kHeartLineRaw{120, 121};
inline constexpr double kHeartLineDelay = 0.2, kHeartLineFill = 3.0;
inline constexpr double kScreenSlide = 0.2, kScreenShows = 3.0;

inline constexpr const char* kReadingFont = "fonts/debussy.ttf";
inline constexpr float kReadingSize = 16;
inline constexpr Vec2 kReadingRaw{196, 21};
inline constexpr int kFirstReadingLow = 60, kFirstReadingHigh = 80;
inline constexpr int kSecondReadingLow = 90, kSecondReadingHigh = 100;
inline constexpr double kFirstReadingAfter = 0.2, kSecondReadingAfter = 1.0;
inline constexpr const char* kMachineReading = "Doctore_UseTool_4_1.png";
inline constexpr const char* kMachineIdle = "Doctore_UseTool_4.png";
inline constexpr double kMachineMeasures = 2.0;

// ---- targets (never seen: only their places and boxes count) ----------------------------------------------------
inline constexpr const char* kTargetPicture = "CloseNormal.png";
inline constexpr int kTargetZ = -2;
inline constexpr Vec2 kTarget3{424, 563}, kTarget4{316, 536}, kTarget5{491, 544}, kTarget6{388, 826};
inline constexpr Vec2 kTarget8{268, 433}, kMouthTarget{390, 635};

// ---- tray and tools ---------------------------------------------------------------------------------------------------
inline constexpr const char* kTray = "Doctore_Tray.png";
inline constexpr const char* kTrayToolFormat = "Doctore_Panal_Tool_%d.png";
inline constexpr const char* kHandToolFormat = "Doctore_UseTool_%d.png";
inline constexpr Vec2 kTrayOut{380, -400}, kTrayIn{380, 146};
inline constexpr Vec2 kTrayToolOut{388, -400}, kTrayToolIn{388, 158}, kLastTrayToolIn{388, 198};
inline constexpr Vec2 kHandToolPark{388, -1000};
inline constexpr Vec2 kHandToolHome{388, 158};   // where a let-go tool flies before it goes
inline constexpr double kTraySlide = 0.5, kTrayComeAgain = 0.6, kTrayFirstComes = 1.0;
inline constexpr double kTrayToolPulseHalf = 0.5;
inline constexpr float kTrayToolPulseLow = 0.9f;
inline constexpr int kTrayZ = 2, kHandToolZ = 5, kProbeZ = -10, kRubbingHandZ = 10;

// How each hand tool hangs from the finger (index = tool number; tools 5, 7, 8 keep the centre).
inline constexpr Vec2 kHandToolAnchor[kTrayToolCount + 1] = {
    {}, {0.5f, 0}, {0.8f, 0.5f}, {0.2f, 0.9f}, {0.8f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.9f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
inline constexpr float kSyringeTurn = 30;

// The probe, an unseen box that follows the finger: where it sits from the finger, per tool.
inline constexpr const char* kProbePicture = "CloseNormal.png";
inline constexpr Vec2 kProbeStart{380, -400};   // the probe and the rubbing hand wait below the screen
inline constexpr Vec2 kTowelProbeRaw{0, 100};
inline constexpr Vec2 kCreamProbeRaw{-145, 0};
inline constexpr Vec2 kStethoscopeProbe{-10, 100};
inline constexpr Vec2 kMachineProbe{-200, 0};
inline constexpr Vec2 kSyringeProbe{-72, -104};
inline constexpr Vec2 kIcePackProbe{0, -50};
inline constexpr Vec2 kSpoonProbe{-80, 0};

inline constexpr const char* kRubbingHand = "Hand.png";

// Snap tools: where each goes on its target, and what it does there.
inline constexpr double kSnap = 0.2;
inline constexpr Vec2 kStethoscopeOnChest{439, 468};
inline constexpr Vec2 kMachineOnArm{517, 538}, kMachineAway{617, 538};
inline constexpr Vec2 kSyringeIn{554, 663};
inline constexpr const char* kInjectionFrameFormat = "Doctore_UseTool_5_%d.png";   // 1..4
inline constexpr int kInjectionFrames = 4;
inline constexpr double kInjectionFrame = 0.2, kInjectionHold = 1.2;
inline constexpr const char* kSyringeLiquid = "Doctor_Injection_Red.png";
inline constexpr Vec2 kIcePackOnHead{394, 875};
inline constexpr double kIceHops = 5.0;
inline constexpr float kIceHopHeight = 50;
inline constexpr int kIceHopCount = 5;
inline constexpr double kIceSparkleAfter = 5.2;
inline constexpr double kTrayOutAfterTool = 0.5;
inline constexpr double kTrayOutAfterTowel = 0.3;

// Let go off the target: the tool flies home, input waits.
inline constexpr double kFlyHome = 0.2;
inline constexpr double kInputClosedAfterDrop = 0.7;

// ---- the x-ray ------------------------------------------------------------------------------------------------------------
inline constexpr const char* kXraySpot = "Docore_Circle.png";
inline constexpr Vec2 kXraySpotAt{307, 566};
inline constexpr int kXraySpotZ = 1;
inline constexpr float kXraySpotPulseLow = 0.9f;
inline constexpr double kJigsawAfter = 2.0, kJigsawFade = 1.0;
inline constexpr double kBoneSetAfter = 3.0, kXrayDoneAfter = 2.0;

// ---- the syrup ----------------------------------------------------------------------------------------------------------------
inline constexpr const char* kBottleCap = "Doctore_UseTool_8_1.png";
inline constexpr double kBottleToTarget = 0.4;
inline constexpr float kBottleHintLowerRaw = 50;
inline constexpr Vec2 kCapUpRaw{0, 100}, kCapAwayRaw{-1000, 0};
inline constexpr double kCapUp = 0.2, kCapAway = 0.5;
inline constexpr const char* kSpoon = "Doctore_Spoon.png";
inline constexpr const char* kSpoonSyrup = "Doctore_Spoone_Liquid.png";
inline constexpr const char* kSpoonRim = "Doctore_SpooneUp.png";
inline constexpr Vec2 kSpoonOut{1444, 404}, kSpoonRest{444, 404};
inline constexpr double kSpoonInAfter = 0.2, kSpoonIn = 0.4, kSpoonBack = 0.2;
inline constexpr int kSpoonZ = 3;
inline constexpr const char* kSyrupStream = "Doctore_Liqiud.png";
inline constexpr Vec2 kSyrupStreamAt{360, 483};
inline constexpr Vec2 kSyrupStreamAnchor{0, 1};
inline constexpr int kSyrupStreamZ = 5;
// The pour: the bottle tips over the spoon, holds, rights itself and leaves.
inline constexpr float kPourTurn = 90;
inline constexpr Vec2 kPourAt{280, 497};
inline constexpr double kPourTip = 0.5, kPourHold = 1.5, kPourRight = 0.2, kPourLeave = 0.5;
inline constexpr Vec2 kBottleLeavesRaw{-500, 0};
inline constexpr double kStreamAfter = 0.6, kStreamGrow = 0.2, kStreamFlows = 1.0, kStreamShrink = 0.2;
inline constexpr double kSpoonFillAfter = 0.8, kSpoonFill = 1.0;
inline constexpr Vec2 kPourSparkleAt{391, 409};
inline constexpr double kPourSparkleAfter = 1.6;
// The drink: the spoon at the mouth, turned, then away.
inline constexpr Vec2 kSpoonAtMouth{462, 645};
inline constexpr float kSpoonTurn = -20;
inline constexpr double kSpoonToMouth = 0.2, kSpoonAtMouthFor = 1.5, kSpoonAway = 0.2;
inline constexpr Vec2 kSpoonAwayBy{500, 0};
inline constexpr double kDrinkAfter = 0.2, kDrinkFade = 1.0, kDrinkSparkleAfter = 1.2;

// ---- the progress frame ------------------------------------------------------------------------------------------------------
inline constexpr Vec2 kProgressOut{1500, 683}, kProgressIn{701, 683};
inline constexpr double kFrameSlide = 0.2, kFrameLeavesAfter = 1.0;

// ---- hints and celebrations -------------------------------------------------------------------------------------------------
inline constexpr int kHintLayers = 3;   // slots 1..3 of hnd_DoctoreView
inline constexpr int kHintZ = 100, kPanelZ = 3;
inline constexpr int kEndless = -1;
inline constexpr float kHintDelay = 0.1f;
inline constexpr float kHintScale = 0.6f, kWideHintScale = 0.8f;
inline constexpr int kHintTurn = -30;
// The rubbing hand's hint: over the three creams and back.
inline constexpr Vec2 kRubHintA{366, 579}, kRubHintB{524, 573};
inline constexpr float kRubHintDelay = 0.3f;
inline constexpr float kSpoonHintDelay = 1.6f;
inline constexpr float kCapHintDelay = 0.8f;
inline constexpr float kSparkleDelay = 0.1f, kLateSparkleDelay = 0.2f;
inline constexpr Vec2 kCheerAtRaw{384, 512};
inline constexpr float kCheerDelay = 0.1f;

// Rubbing sounds restart at most this often.
inline constexpr double kTowelSoundEvery = 0.79, kCreamSoundEvery = 1.1;

// ---- sounds ---------------------------------------------------------------------------------------------------------------------
inline constexpr const char* kSfxClick = "button_press.mp3";
inline constexpr const char* kSfxTrayIn = "Panel_Entry.mp3";
inline constexpr const char* kSfxTrayOut = "Tool_Exit.mp3";
inline constexpr const char* kSfxXray = "x-ray.mp3";
inline constexpr const char* kSfxTowel = "MP_towel rub.mp3";
inline constexpr const char* kSfxCream = "Cream_Sound.mp3";
inline constexpr const char* kSfxRubIn = "MP_Mask Spread.mp3";
inline constexpr const char* kSfxSnap = "bubble_pop.mp3";
inline constexpr const char* kSfxHeart = "heart_beat_eft.mp3";
inline constexpr const char* kSfxMachine = "machine_button.mp3";
inline constexpr const char* kSfxOuch = "ouch.mp3";
inline constexpr const char* kSfxIce = "ice_on_head.mp3";
inline constexpr const char* kSfxPour = "pour_oil.mp3";
inline constexpr const char* kSfxDrink = "Char_drink.mp3";

// ---- the bone jigsaw ------------------------------------------------------------------------------------------------------------
namespace jigsaw {
inline constexpr int kPieces = 7;
inline constexpr Vec2 kStart[kPieces + 1] = {{},         {140, 276}, {612, 362}, {365, 237},
                                             {203, 142}, {544, 163}, {442, 441}, {218, 403}};
inline constexpr Vec2 kTarget[kPieces + 1] = {{},         {185, 688}, {191, 572}, {238, 622},
                                              {415, 634}, {551, 655}, {575, 562}, {450, 601}};
inline constexpr const char* kPieceFormat = "Doctore_Bone_Set_Part_%d.png";
inline constexpr const char* kBackground = "Doctore_BG.png";
inline constexpr const char* kBackdrop = "Common_Tranferent.png";
inline constexpr const char* kBoard = "Doctore_PopUpBG.png";
inline constexpr Vec2 kBoardAt{380, 469};
inline constexpr const char* kOutline = "Doctore_Bone_Shadow.png";
inline constexpr Vec2 kOutlineAt{389, 623};
inline constexpr int kHintZ = 100, kPanelZ = 3;
inline constexpr double kPiecesAfter = 1.0, kInputAfter = 2.0, kKeysAfter = 2.0;
inline constexpr double kFirstPop = 0.1, kPopEvery = 0.2, kPopGrow = 0.2;
inline constexpr float kHintDelay = 1.7f, kHintScale = 0.8f;
inline constexpr int kHintTurn = -30;
inline constexpr float kHeldAboveRaw = 30;
inline constexpr int kHeldZ = 5, kDroppedZ = 2;
inline constexpr double kInputClosedAfterDrop = 0.2, kFlyBack = 0.2;
inline constexpr double kPlace = 0.2, kPlacedFadeAfter = 0.2, kPlacedFade = 0.2;
inline constexpr float kSparkleDelay = 0.4f;
inline constexpr double kPopAfter = 0.6;
inline constexpr const char* kSfxPop = "Button_Scale.mp3";
inline constexpr const char* kSfxClick = "button_press.mp3";
inline constexpr const char* kSfxBack = "Tool_Exit.mp3";
}  // namespace jigsaw

}  // namespace doctor
