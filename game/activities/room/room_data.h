// The room's fixed data: its stages, where every picture of the untidy room sits, the tool homes,
// the hit rectangles, the rub counts and bar steps, the tools' entries and exits, the hints and the
// sounds. Design units unless a name says "raw" (used without the layout scale).
#pragma once

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "game/common/motion.h"

namespace room {

using engine::Vec2;

// ---- stages: the dustbin's tag ----------------------------------------------------------------------
// Only forward: trash -> toys -> cobwebs -> floor dust -> stains -> wire -> lamp -> window -> finished.
enum Stage : int {
    Trash = -1,
    Toys = 1,
    Cobwebs = 2,
    Floor_Dust = 3,
    Stains = 4,
    Wire = 5,
    Lamp = 6,
    Window = 7,
    Finished = 8,
};
inline constexpr int kDone = 1;   // the tag of a trash object, toy or dust spot that is finished

// ---- the room (scene space) -----------------------------------------------------------------------------
inline constexpr Vec2 kSwitchBoard{492.6f, 639.53f};
inline constexpr Vec2 kWire{481.53f, 623.88f};
inline constexpr Vec2 kSwitch{507.24f, 639.05f};
inline constexpr Vec2 kLamp{440.41f, 599.23f};
inline constexpr Vec2 kWindow{634.79f, 794.55f};

inline constexpr const char* kBackground = "RCV_BG.png";
inline constexpr const char* kSwitchBoardPicture = "RCV_Switch_Board.png";
inline constexpr const char* kCrackWire = "RCV_Crack_Wire.png";
inline constexpr const char* kRepairWire = "RCV_Repair_Wire.png";
inline constexpr const char* kSwitchOff = "RCV_Switch_Off.png";
inline constexpr const char* kSwitchOn = "RCV_Switch_On.png";
inline constexpr const char* kLampBroken = "RCV_Lamp_Broken.png";
inline constexpr const char* kLampMended = "RCV_Lamp.png";
inline constexpr const char* kWindowPicture = "RCV_Window.png";
inline constexpr const char* kWindowDust = "RCV_Window_Dust.png";

// ---- trash (1..7) and toys (1..4); index 0 unused so the number is the index ----------------------------
inline constexpr int kTrashCount = 7;
inline constexpr Vec2 kTrash[kTrashCount + 1] = {
    {}, {313.36f, 327.11f}, {494.46f, 548.5f}, {192.95f, 363.61f}, {64, 445.16f},
    {608.24f, 457.96f}, {418.13f, 161.19f}, {290.61f, 435.74f},
};
inline constexpr const char* kTrashPictureFormat = "RCV_Trash_Object_%d.png";
inline constexpr double kTrashPopEvery = 0.24;   // trash n pops up after 0.24 n s
inline constexpr double kTrashPopTime = 0.24;

inline constexpr int kToyCount = 4;
inline constexpr Vec2 kToys[kToyCount + 1] = {{}, {458.9f, 416.71f}, {682.67f, 363.61f}, {626.25f, 85.81f},
                                              {700.79f, 568.89f}};
inline constexpr float kToyRotation[kToyCount + 1] = {0, 0, 0, 0, -60};
inline constexpr Vec2 kToyPlaces[kToyCount + 1] = {{}, {211.44f, 615.82f}, {209.54f, 764.68f}, {74.43f, 766.58f},
                                                   {77.75f, 617.24f}};
inline constexpr const char* kToyPictureFormat = "RCV_Toy_%d.png";
inline constexpr int kToyPlaceOpacity = 150;
// A carried toy's place blinks as a dark outline.
inline constexpr engine::Color3B kPlaceDark{10, 10, 10}, kPlaceDim{50, 50, 50};
inline constexpr kit::PlaceBlink kPlaceBlink{.dark = kPlaceDark, .light = kPlaceDim};
// A placed toy settles: after 0.1 s it shrinks to 0.9 and grows back, 1 s each.
inline constexpr double kToySettleDelay = 0.1, kToySettleHalf = 1.0;
inline constexpr float kToySettleScale = 0.9f;

// ---- the dustbin -------------------------------------------------------------------------------------------
inline constexpr Vec2 kDustbin{109.99f, 127.53f};
inline constexpr float kDustbinOffRaw = 500;   // it starts this far left of its place
inline constexpr const char* kDustbinBack = "RCV_Dustbin_Back.png";
inline constexpr const char* kDustbinFront = "RCV_Dustbin_Front.png";
// The opening: (min x, mid y + 30, 150, 50) of the dustbin's box.
inline constexpr float kOpeningAboveMid = 30, kOpeningW = 150, kOpeningH = 50;
// A dropped piece lands at (a, 250) in the dustbin's space, a in 50..100, and falls b in 30..100
// while it turns once, in 0.2 s.
inline constexpr float kBinDropY = 250;
inline constexpr int kBinDropXMin = 50, kBinDropXMax = 100;
inline constexpr int kBinFallMin = 30, kBinFallMax = 100;
inline constexpr double kBinFallTime = 0.2;
inline constexpr float kBinTumble = 360;

// ---- dust spots ------------------------------------------------------------------------------------------------
inline constexpr int kWebCount = 3, kBroomDustCount = 2, kMopDustCount = 2;
inline constexpr int kMaxSpots = 3;
inline constexpr Vec2 kWebDusts[kWebCount + 1] = {{}, {541.39f, 844.33f}, {284.92f, 794.07f}, {561.78f, 587.85f}};
inline constexpr const char* kWebDustFormat = "RCV_Web_Dust_%d.png";
inline constexpr Vec2 kBroomDusts[kBroomDustCount + 1] = {{}, {152.65f, 394.43f}, {200.06f, 242.25f}};
inline constexpr const char* kBroomDust = "RCV_Broom_Dust.png";
inline constexpr Vec2 kMopDusts[kMopDustCount + 1] = {{}, {429.51f, 293.93f}, {320.95f, 68.74f}};
inline constexpr const char* kMopDust = "RCV_Water_Mob_Dust.png";
// The stains drift to and fro by these (raw), each way in 1 + r s, r drawn once per stain and way.
inline constexpr Vec2 kMopDriftRaw[kMopDustCount + 1] = {{}, {5, -5}, {10, -10}};

// Rubbing: every move over a spot lowers its opacity by 2; at 5 or less it is clean (125 moves).
inline constexpr int kRubStep = 2;
inline constexpr int kCleanAt = 5;
inline constexpr int kUntouched = 255;

// ---- the tools -------------------------------------------------------------------------------------------------
enum Tool : int { Web_Tool = 0, Broom = 1, Water_Mob = 2 };
inline constexpr int kToolCount = 3;
inline constexpr Vec2 kToolHomeRaw[kToolCount] = {{150, 200}, {150, 370}, {270, 430}};
inline constexpr float kToolOffRaw = 500;   // each tool waits this far left of its home
inline constexpr int kSpotCount[kToolCount] = {kWebCount, kBroomDustCount, kMopDustCount};
// The stage in which each tool is used, its main hint, and the hand-over that sends it away.
inline constexpr int kToolStage[kToolCount] = {Cobwebs, Floor_Dust, Stains};
inline constexpr int kToolHint[kToolCount] = {3, 4, 5};
inline constexpr int kToolExit[kToolCount] = {4, 6, 8};
inline constexpr const char* kWebToolPicture = "RCV_Web_Tool.png";
inline constexpr const char* kBroom1 = "RCV_Broom_1.png";
inline constexpr const char* kBroom2 = "RCV_Broom_2.png";
inline constexpr const char* kWaterMobPicture = "RCV_Water_Mob.png";
inline constexpr Vec2 kToolAnchor[kToolCount] = {{0.5f, 0}, {0.5f, 1}, {1, 1}};
// The wobble of the web tool and the mop while carried: to +a and -a, 0.2 s each, eased in.
inline constexpr float kWobble[kToolCount] = {10, 0, 5};
inline constexpr double kWobbleHalf = 0.2;
inline constexpr double kBroomSwap = 0.2;   // Mob_Anim: each picture for 0.2 s

// Particles riding on the carried sprite (raw, in its space).
inline constexpr const char* kWebParticle = "web_dust_particles.plist";
inline constexpr const char* kBroomParticle = "Mob_Dust_Particle.plist";
inline constexpr const char* kMopParticle = "Water_Mob_Particle.plist";
inline constexpr Vec2 kWebParticleRaw{50, 250};
inline constexpr Vec2 kFloorParticleRaw{85, 30};
inline constexpr float kMopParticleRotation = -25;

// Each tool's test rectangle, from B, the carried sprite's box: (left, bottom, w, h) offsets.
//   web tool: (B mid x, B mid y + 50, 30, 25); broom: (B min x, B min y, 15, 10);
//   mop: (B min x + 15, B min y + 20, 1, 1).
inline constexpr float kWebProbeAbove = 50, kWebProbeW = 30, kWebProbeH = 25;
inline constexpr float kBroomProbeW = 15, kBroomProbeH = 10;
inline constexpr float kMopProbeRight = 15, kMopProbeUp = 20, kMopProbeSize = 1;
// The toy's test: a 6 x 6 square at B's centre.
inline constexpr float kToyProbeHalf = 3;

// Per tool: the particle restart and its sound at most every so often, the bar's step per rub.
struct RubRule {
    const char* sound;
    double restartEvery;
    float barStep;
};
inline constexpr RubRule kRub[kToolCount] = {
    {"Web_Sfx.mp3", 0.7, 0.26f},
    {"Web_Sfx.mp3", 0.7, 0.39f},
    {"Water_Mob.mp3", 0.72, 0.39f},
};

// ---- moves --------------------------------------------------------------------------------------------------------
inline constexpr double kFlyHome = 0.3;
inline constexpr double kEntryDelay = 0.5;
inline constexpr double kSlide = 1.0;
inline constexpr Vec2 kSlideInRaw{500, 0};
inline constexpr Vec2 kSlideOutRaw{-500, 0};   // the dustbin leaves
inline constexpr Vec2 kToolOutRaw{-1000, 0};   // a finished tool leaves, still carried
inline constexpr double kTrailingWait = 1.0;   // keeps touches out until the hand-over is over
inline constexpr double kNextHintAfter = 1.0;  // after a drop, the next hint
inline constexpr double kPopupReturnAfter = 1.0;
inline constexpr double kPopupTransition = 0.5;

// ---- the progress bar ---------------------------------------------------------------------------------------------
inline constexpr Vec2 kProgressOut{1500, 500}, kProgressIn{700, 500};
inline constexpr double kProgressSlide = 0.4;

// ---- hints ----------------------------------------------------------------------------------------------------------
inline constexpr int kEndless = -1;
inline constexpr float kSlideHintDelay = 0.5f, kHintScale = 0.7f;
inline constexpr float kTapHintDelay = 1.0f;
inline constexpr Vec2 kSpotHintAbove{0, 35};
inline constexpr float kSpotHintScale = 0.6f;
inline constexpr int kSpotHintRotation = 180;
inline constexpr float kSparkleDelay = 0.2f;
inline constexpr float kCheerDelay = 0.1f;
inline constexpr int kMainHint = 4;   // the hint layer of the main hint, the sparkles and the cheer

// ---- sounds ----------------------------------------------------------------------------------------------------------
inline constexpr const char* kSfxMended = "Cable_Join.mp3";

// The debug line printed on every touch up.
inline constexpr const char* kTouchUpLog = "Mob_Dust[%d]->setPosition(Vec2(POSX*%0.2f,POSY*%0.2f));";

}  // namespace room
