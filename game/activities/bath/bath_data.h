// The bath's fixed data: its stages, where every foam bubble sits on the baby, the toy places, the
// hints for each tool, the timings, the progress steps and the sounds. Design units unless a name
// says "raw" (used without the layout scale).
#pragma once

#include "engine/base/geometry.h"
#include "game/common/baby_face.h"
#include "game/common/layout.h"
#include "game/common/motion.h"
#include "game/common/rub_spots.h"

namespace bath {

using engine::Vec2;

// ---- stages: the tap's tag ----------------------------------------------------------------------------
// The tag only moves forward: Tub_Empty -> Water_Running -> Toys -> Bubble_Bath -> Soap -> Shower (first
// rinse) -> Shampoo -> Rub -> Shower (last rinse) -> Finished. The shower's opacity tells the rinses apart.
enum Stage : int {
    Tub_Empty = -1,
    Water_Running = 1,
    Toys = 2,
    Bubble_Bath = 3,
    Soap = 4,
    Shower = 5,
    Shampoo = 6,
    Rub = 7,
    Finished = 10,
};
inline constexpr int kFirstRinseOpacity = 255;
inline constexpr int kLastRinseOpacity = 254;

// ---- foam on the body and the head (character layer space) -------------------------------------------
inline constexpr int kBodyBubbleCount = 45;
inline constexpr int kHeadBubbleCount = 15;

inline constexpr Vec2 kBodyBubbles[kBodyBubbleCount] = {
    {288.77f, 534.07f}, {345.09f, 525.43f}, {399.36f, 521.6f},  {450.56f, 531.19f}, {296.96f, 480.34f},
    {338.94f, 481.3f},  {393.22f, 483.21f}, {449.54f, 485.13f}, {294.91f, 435.24f}, {340.99f, 441.0f},
    {385.02f, 439.08f}, {433.15f, 441.95f}, {452.61f, 417.01f}, {404.48f, 413.17f}, {356.35f, 402.61f},
    {304.13f, 403.57f}, {318.46f, 505.28f}, {266.24f, 626.18f}, {291.84f, 600.28f}, {308.22f, 567.65f},
    {310.27f, 622.34f}, {364.54f, 640.58f}, {415.74f, 627.14f}, {462.85f, 622.34f}, {450.56f, 583.96f},
    {398.34f, 545.58f}, {371.71f, 691.43f}, {368.64f, 731.73f}, {247.81f, 677.04f}, {251.9f, 734.61f},
    {286.72f, 753.8f},  {328.7f, 755.72f},  {392.19f, 760.52f}, {425.98f, 751.88f}, {474.11f, 744.2f},
    {491.52f, 704.86f}, {496.64f, 669.36f}, {350.21f, 543.66f}, {271.36f, 515.84f}, {474.11f, 513.92f},
    {320.51f, 617.55f}, {436.22f, 591.64f}, {355.33f, 768.19f}, {240.64f, 703.9f},  {386.05f, 722.13f},
};

inline constexpr Vec2 kHeadBubbles[kHeadBubbleCount] = {
    {250.88f, 765.31f}, {264.19f, 805.61f}, {290.82f, 834.4f},  {333.82f, 846.87f}, {371.71f, 844.95f},
    {413.7f, 845.91f},  {456.7f, 825.76f},  {489.47f, 794.1f},  {501.76f, 756.68f}, {308.22f, 795.06f},
    {343.04f, 807.53f}, {384.0f, 806.57f},  {421.89f, 806.57f}, {459.78f, 786.42f}, {369.66f, 785.46f},
};

// Idle loops: each time is 0.3 + 0.7 r, r drawn afresh for every step of every sprite.
inline constexpr float kIdleBase = 0.3f, kIdleSpread = 0.7f;
inline constexpr float kPulseScale = 1.2f;
inline constexpr Vec2 kDripRaw{0, -30};
inline constexpr double kDripFade = 0.2;

// ---- the character (character layer space), in drawing order ------------------------------------------
inline constexpr kit::BabyFace::Part kBaby[] = {
    {"BV_Ch_Eyeback.png", {370.73f, 675}, "baby_eye_back"},   {"BV_Ch_Eyeball.png", {372.15f, 668.92f}, "baby_eyeballs"},
    {"BV_Character.png", {370.73f, 524.8f}, "baby_body"},     {"EV_Character_Lips_Exp_2.png", {372.15f, 586.9f}, "baby_lips"},
    {"BV_Ch_Eyebrow.png", {370.25f, 721.54f}, "baby_eyebrows"}, {"BV_Ch_EB.png", {370.73f, 677.45f}, "baby_eyelids"},
};
enum BabyPart : int { Eye_Back, Eyeballs, Body, Lips, Eyebrows, Eyelids };
// Faces: Lips_Expression(type), as every activity numbers them. The face's pictures and timings
// (happy for 1 s, idle face 4 or 5 after 8 s, a 0.15 s blink every 2.15 s) are the kit's defaults.
using kit::Attentive;
using kit::Delighted;
using kit::Happy;
using kit::Idle;

// ---- the set-up's pictures, with their node names (parents in bath_view.cpp) --------------------------------
using P = kit::Picture;
inline constexpr P kBackground{.file = "BV_Bg.png", .name = "background", .at = {384, 512}};
inline constexpr float kTubBackRawY = 372;   // the tub back: x scaled, y not
inline constexpr P kBackBubbles{.file = "", .name = "back_bubbles", .at = {382.98f, 578.21f}, .opacity = 0};
inline constexpr P kWaterBack{.file = "BV_Tub_Water_Back.png", .name = "water_back", .at = {384.47f, 95.81f}, .raw = true, .scaleX = 0.85f};
inline constexpr P kWaterFront{.file = "BV_Tub_Water_Front.png", .name = "water_front", .at = {384.47f, 95.81f}, .raw = true};
inline constexpr P kTap{.file = "BV_Tap_Off.png", .name = "tap", .at = {687.41f, 628.15f}, .raw = true};
inline constexpr P kFrontBubbles{.file = "", .name = "front_bubbles", .at = {384, 344.08f}, .opacity = 0};
inline constexpr P kPanel{.file = "BV_Panel.png", .name = "bottom_panel", .at = {384, 512}, .low = true};
inline constexpr P kSpread{.file = "BV_Shampoo_Spread.png", .name = "shampoo_spread", .at = {372.74f, 821.93f}, .scale = 0};
// Toy k (1..3): its picture in the water and its shadow on the panel.
inline constexpr P kWaterToy{.file = "BV_Water_Toy_%d.png", .name = "water_toy_%d", .opacity = 150, .visible = false};
inline constexpr P kToyShadow{.file = "BV_Toy_Shadow_%d.png", .name = "toy_shadow_%d", .low = true, .scale = 0};
// The tools wait on the panel at one spot, anchored at their foot, at scale 0 until they pop in.
inline constexpr P kTool{.file = "", .name = "", .at = {386.05f, 92.69f}, .low = true, .scale = 0, .anchor = {0.5f, 0}};

// ---- the tub (tub back space; raw where marked) ----------------------------------------------------------
inline constexpr Vec2 kWaterRiseRaw{0, 310};
inline constexpr double kWaterRiseDelay = 0.5, kWaterRiseTime = 5.0;
inline constexpr kit::Effect kTapWater{.plist = "Bath_Tap_Water_Particle.plist", .name = "tap_water", .at = {32, 65}, .raw = true, .z = -1};
inline constexpr kit::Effect kTubBubbles{.plist = "Bv_Tub_Bubble_Particle.plist", .name = "tub_bubbles", .at = {384, 344.08f}, .duration = 3};

// Water waves on both grid nodes: 5 s, 15 x 10 grid, 5 waves of amplitude 5, horizontal only.
struct WaveSpec {
    double seconds = 5;
    int gridW = 15, gridH = 10, waves = 5;
    float amplitude = 5;
};
inline constexpr WaveSpec kWaves{};

// ---- toys (1..3; index 0 unused so the toy number is the index) -------------------------------------------
inline constexpr int kToyCount = 3;
inline constexpr Vec2 kWaterToys[kToyCount + 1] = {{}, {780, 240}, {260.96f, 230.85f}, {500, 100.67f}};
inline constexpr Vec2 kToyShadowsAt[kToyCount + 1] = {{}, {133.12f, 176.17f}, {382.98f, 156.02f}, {634.88f, 188.64f}};
inline constexpr double kShadowPopDelay[kToyCount + 1] = {0, 0.34, 0.58, 0.82};
inline constexpr int kPlaced = 1;   // a shadow's tag once its toy is in the water
// A carried toy's place in the water blinks between two greys.
inline constexpr kit::PlaceBlink kToyPlaceBlink{.dark = {50, 50, 50}, .light = {80, 80, 80}};

// ---- tools on the panel and their pictures ----------------------------------------------------------------
inline constexpr Vec2 kToolAnchor{0.5f, 0};
inline constexpr Vec2 kShowerAnchor{0.5f, 1};
// The progress bar comes in from (1500, 500) to (700, 500) in 0.4 s: the kit's defaults.

inline constexpr const char* kToyPictures[kToyCount + 1] = {"", "BV_Toy_1.png", "BV_Toy_2.png", "BV_Toy_3.png"};
inline constexpr const char* kBottleUse = "BV_Bubble_Bottle_Use.png";
inline constexpr const char* kSoapUse = "BV_Soap_Use.png";
inline constexpr const char* kShowerUse = "BV_Shower_Use.png";
inline constexpr const char* kShampooUse1 = "BV_Shampoo_Use_1.png";
inline constexpr const char* kShampooUse2 = "BV_Shampoo_Use_2.png";
inline constexpr const char* kRubHand = "BV_Rub_Hand.png";
inline constexpr const char* kTapOn = "BV_Tap_On.png";
inline constexpr const char* kTapOff = "BV_Tap_Off.png";
inline constexpr const char* kDropPicture = "BV_Bubble_Bottle_Drop.png";

// Particles riding on the carried tool (raw, in its own space), each offset by half the soap
// particle's content size.
inline constexpr kit::Effect kSoapSpray{.plist = "Soap_Particle.plist", .name = "soap_particle", .at = {150, 140}, .raw = true,
                                        .z = -1, .rotation = 90, .scale = 1.2f, .duration = 1.3f, .grouped = true, .halfOffset = true};
inline constexpr kit::Effect kShowerSpray{.plist = "Shower_Particle.plist", .name = "shower_particle", .at = {20, 1550}, .raw = true,
                                          .grouped = true};

// ---- gestures ----------------------------------------------------------------------------------------------
inline constexpr engine::Rect kPourRectRaw{389, 630, 5, 5};       // scene space, never scaled
inline constexpr float kShowerSideOnlyRawY = 950;                  // above it the shower only slides sideways
// The spray strip beside the shower head, from the carried sprite's bounding box.
inline constexpr float kSprayLeft = -70, kSprayBelowTop = -200, kSprayW = 50, kSprayH = 180;
// The soap's and the rub hand's probe: 10 x 10, its corner 3 left of and 3 below the tool's centre;
// the toy's: the one point at its centre.
inline constexpr Vec2 kProbeCorner{-3, -3};
inline constexpr engine::Size kProbeSize{10, 10};
inline constexpr Vec2 kToyPointCorner{-1, -1};
inline constexpr engine::Size kToyPointSize{1, 1};
inline constexpr double kRubSoundEvery = 1.28;   // the bottom panel's delay throttles the rub sound

// Bubble bath: the bottle tilts over the tub, ten drops fall, then it leaves.
inline constexpr float kPourScale = 0.6f;
inline constexpr Vec2 kPourAt{500, 589.72f};
inline constexpr float kTilt = 80;
inline constexpr double kTiltTime = 0.5, kPourTime = 3.5;
inline constexpr Vec2 kLeaveRaw{1000, 0};
inline constexpr double kLeaveTime = 1.0;
inline constexpr int kPourDrops = 10;
inline constexpr Vec2 kPourDropAt{322.56f, 606.99f};
inline constexpr Vec2 kPourDropFallRaw{0, -300};
inline constexpr double kDropFallTime = 0.5;
inline constexpr double kFoamHeapsAfter = 1.0;
inline constexpr double kBackBubbleFrame_s = 0.75, kFrontBubbleFrame_s = 0.8;
inline constexpr double kHeapFade = 1.0, kHeapStay = 3.0;

// Shampoo: the bottle goes to the head, tilts, sprays one drop; the spread grows on the hair.
inline constexpr Vec2 kSprayAt{598.5f, 921.87f};
inline constexpr double kToHeadTime = 0.2, kToHeadRate = 0.2, kSprayHold = 1.0;
inline constexpr Vec2 kShampooDropAt{376.83f, 917.13f};
inline constexpr Vec2 kShampooDropFallRaw{0, -100};
inline constexpr double kShampooDropDelay = 0.5;
inline constexpr double kSpreadDelay = 1.0, kSpreadGrow = 0.3;

// ---- the foam tools: a row each, played by one path (bath_tools.cpp) -------------------------------------
// The soap and the rub put foam on, a spot a move under their probe, with the rub sound; the shower
// washes it off under its spray strip and each spot's drop starts dripping. A spot moves the cleaning
// counter by 1 and the bar by the foam's step. A tool ends when the counter reaches its mark exactly
// (the counter is then set to it) or the bar its percentage (the bar stops at 100: 101 never ends
// one); it leaves the screen and hands over to the next stage, whose number is also the next hint.
enum Foam : int { Body_Foam, Head_Foam };
inline constexpr float kFoamStep[] = {2.2f, 6.66f};  // percent per body bubble, per head bubble
struct Leave {
    Vec2 byRaw;
    double seconds;
};
inline constexpr Leave kSoapLeaves{kLeaveRaw, 0.7}, kShowerLeaves{{700, 0}, 0.5};
inline constexpr double kStandShrink = 0.5, kStandShrinkRate = 0.5;  // the soap's stand, when it is done
struct FoamTool {
    Stage stage;
    int rinse;  // the shower's opacity that tells this rinse (0: not a rinse)
    Foam foam;
    bool spray;
    kit::DoneRule done;
    Stage next;
    Leave leave;
    bool barIn = true;  // the next tool works on foam too
};
inline constexpr FoamTool kFoamTools[] = {
    {Soap, 0, Body_Foam, false, {45, 95}, Shower, kSoapLeaves},
    {Shower, kFirstRinseOpacity, Body_Foam, true, {90, 96}, Shampoo, kShowerLeaves, false},
    {Rub, 0, Head_Foam, false, {105, 96}, Shower, kShowerLeaves},
    {Shower, kLastRinseOpacity, Head_Foam, true, {120, 101}, Finished, kShowerLeaves, false},
};

// ---- hints and celebrations -----------------------------------------------------------------------------------
inline constexpr Vec2 kTapHint{699.39f, 600.28f};
inline constexpr float kHintDelay = 1.0f, kHintScale = 0.7f;
inline constexpr int kEndless = -1;
// Where the hand slides a tool to, by hint type 3..6 (bottle, soap, shower, shampoo).
inline constexpr Vec2 kToolHintTarget[7] = {{}, {}, {}, {400, 465.94f}, {400, 485.94f}, {400, 485.94f}, {400, 850}};
inline constexpr Vec2 kRubHintFrom{277.5f, 802.73f}, kRubHintTo{461.82f, 810.41f};
inline constexpr float kRubHintDelay = 0.2f;
inline constexpr Vec2 kHeadSparkle{382.98f, 823.84f};
inline constexpr double kToyDoneAfter = 0.11, kNextToyHintAfter = 0.1;
inline constexpr double kViewDoneAfter = 1.0;

// ---- sounds -------------------------------------------------------------------------------------------------------
inline constexpr const char* kSfxTubFill = "Tub_Water_Fill.mp3";
inline constexpr const char* kSfxShadowPop = "Button_Scale.mp3";
inline constexpr const char* kSfxBubbling = "Bubbling_sfx.mp3";
inline constexpr const char* kSfxDrop = "Water_Drop.mp3";
inline constexpr const char* kSfxRub = "Sponge_rub.mp3";
inline constexpr const char* kSfxShower = "Shower_SFX.mp3";
inline constexpr const char* kSfxSpray = "spray.mp3";

// The debug line printed on every touch up.
inline constexpr const char* kTouchUpLog = "Body_Bubble[%d]->setPosition(Vec2(POSX*%0.2f,POSY*%0.2f));";

}  // namespace bath
