// The meal's fixed data: the ten foods and the tool that serves each, the five tools with their
// table items and pieces, where everything stands, the order of the first five requests, the
// timings and the sounds. Design units unless a name says "raw" (used without the layout scale).
#pragma once

#include <array>

#include "engine/base/geometry.h"
#include "engine/base/random.h"

namespace eating {

using engine::Vec2;

// ---- the foods ------------------------------------------------------------------------------------
// Item n (1..10): its name, compared as text with the icons' and side slots' names, and its tool.
inline constexpr int kItemCount = 10;
struct Item {
    const char* name;
    int tool;
};
inline constexpr Item kItems[kItemCount + 1] = {
    {"", 0},          {"Cookie", 1},     {"Jalebi", 1},     {"Biscuit", 1},    {"Milk", 2},  {"Banana_Milk", 3},
    {"IceCream_1", 4}, {"IceCream_2", 4}, {"IceCream_3", 4}, {"IceCream_4", 4}, {"Apple", 5},
};
inline bool isItem(int n) { return n >= 1 && n <= kItemCount; }
// The tool of item n, 0 for anything that is not an item (nothing serves it).
inline int toolOf(int n) { return isItem(n) ? kItems[n].tool : 0; }
inline const char* nameOf(int n) { return isItem(n) ? kItems[n].name : ""; }
inline constexpr const char* kItemPicture = "EV_Item_%d.png";   // bubble item and side slots

// ---- the five tools ------------------------------------------------------------------------------
enum Tool : int { Plate_Food = 1, Milk_Bottle = 2, Banana_Milk_Bottle = 3, Ice_Cream = 4, Apple_Plate = 5 };
inline constexpr int kToolCount = 5;
inline constexpr int kMaxPieces = 7;   // piece slots per tool; those beyond a tool's count stay empty

struct Piece {
    const char* picture;
    Vec2 raw;          // in the table item's own space; (-1, -1): the item's centre
    int z;
};
inline constexpr Vec2 kAtCentre{-1, -1};
struct ToolData {
    const char* tableItem;   // the object shown on the table
    Vec2 show;               // where it stands while served
    int pieceCount;
    Piece pieces[4];
    const char* iconName;    // the main panel icon's node name ("" for the two matched by tool)
};
inline constexpr ToolData kTools[kToolCount + 1] = {
    {},
    {"EV_Plate.png", {368, 280}, 3,
     {{"EV_Table_Item_1.png", {80, 90}, 0}, {"EV_Table_Item_1.png", {180, 90}, 0}, {"EV_Table_Item_1.png", {130, 60}, 0}},
     ""},
    {"EV_Milk.png", {368, 320}, 1, {{"EV_Bottle_Shadow.png", kAtCentre, -1}}, "Milk"},
    {"EV_Banana_Milk.png", {368, 320}, 1, {{"EV_Bottle_Shadow.png", kAtCentre, -1}}, "Banana_Milk"},
    {"EV_Cup_Back.png", {368, 310}, 2, {{"EV_Table_Item_6_1.png", kAtCentre, 0}, {"EV_Cup_Front.png", kAtCentre, 0}}, ""},
    {"EV_Plate.png", {368, 280}, 4,
     {{"EV_Apple_Slice.png", {50, 95}, 0},
      {"EV_Apple_Slice.png", {100, 75}, 0},
      {"EV_Apple_Slice.png", {150, 75}, 0},
      {"EV_Apple_Slice.png", {200, 95}, 0}},
     "Apple"},
};
inline bool isTool(int t) { return t >= 1 && t <= kToolCount; }

// ---- the order of requests -----------------------------------------------------------------------
// The first five requests are one plate food, the milk, the banana milk, one ice cream and the
// apple, in that order; from the sixth on any item, a repeat of the last one included. The ask
// index counts requests from 1; the order keeps its five entries in slots 0..4, so request n reads
// slot n - 1 (the fifth request, the apple, is the last slot, never one past it).
inline constexpr int kFixedRequests = 5;
struct Ask_Order {
    std::array<int, kFixedRequests> entries{};
    // Drawn once at set-up.
    static Ask_Order draw(engine::Random& r) {
        Ask_Order o;
        o.entries = {r.range(1, 3), 4, 5, r.range(6, 9), 10};
        return o;
    }
    // The item of request `askIndex` (1-based); random from the sixth on.
    int itemFor(int askIndex, engine::Random& r) const {
        if (askIndex >= 1 && askIndex <= kFixedRequests) return entries[static_cast<size_t>(askIndex - 1)];
        return r.range(1, kItemCount);
    }
};

// ---- the scene's pictures and where they stand ---------------------------------------------------------
inline constexpr Vec2 kChair{358, 309};
inline constexpr Vec2 kTable{366, 236};
inline constexpr Vec2 kBubble{530, 710};
inline constexpr Vec2 kBubbleItemRaw{5, 25};   // from the bubble's centre
inline constexpr Vec2 kSpoon{553, 262};
inline constexpr Vec2 kSpoonCream{0, 40};     // in the drag holder
inline constexpr Vec2 kTissueOut{-150, 310};
inline constexpr Vec2 kTissueIn{150, 310};
inline constexpr Vec2 kProgressOut{1500, 500};
inline constexpr Vec2 kProgressIn{700, 500};
inline constexpr float kPanelOutRawY = -500;

struct Part {
    const char* picture;
    Vec2 at;
};
inline constexpr Part kEyeWhites{"EV_Character_EyeWhitePart.png", {362, 609}};
inline constexpr Part kRightEye{"EV_Character_Eye_R.png", {295, 602}};
inline constexpr Part kLeftEye{"EV_Character_Eye_L.png", {429, 602}};
inline constexpr Part kBody{"EV_Character_Body.png", {360, 446}};
inline constexpr Part kBlink{"EV_Character_EyeBlink.png", {363, 609}};
inline constexpr Part kEyebrows{"EV_Character_Eyebrow.png", {364, 655}};
inline constexpr Part kLips{"EV_Character_Lips_Exp_1.png", {364, 516}};
inline constexpr Vec2 kFaceDirt{363, 530};
// Node names that scripts steer by (nothing in the game compares them).
inline constexpr const char* kLipsName = "lips";
inline constexpr const char* kPieceName = "piece_%d";
inline constexpr double kEyesOpenFor = 2.0, kEyesShutFor = 0.15;

// Main panel: its background and five icons, x growing by 138 raw points from the scaled 105.
inline constexpr Vec2 kMainPanelBg{384, 100};
inline constexpr float kIconX = 105, kIconStepRaw = 138, kIconY = 97;
inline constexpr const char* kIconPicture = "EV_Main_Icon_%d.png";
// Side panel: background at scale 0.8 and four slots. The plate foods stand 185 raw apart from the
// scaled 200, the ice creams 140 apart from the scaled 175.
inline constexpr Vec2 kSidePanelBg{384, 280};
inline constexpr float kSidePanelBgScale = 0.8f;
inline constexpr int kSideSlots = 4;
inline constexpr float kSideY = 277;
inline constexpr float kSideFoodX = 200, kSideFoodStepRaw = 185;
inline constexpr float kSideIceX = 175, kSideIceStepRaw = 140;
inline constexpr int kFirstIceCream = 6;
inline constexpr const char* kSideNames[kToolCount + 1][kSideSlots] = {
    {}, {"Cookie", "Jalebi", "Biscuit", nullptr}, {}, {}, {"IceCream_1", "IceCream_2", "IceCream_3", "IceCream_4"}, {}};

// ---- pictures chosen while serving ------------------------------------------------------------------
inline constexpr const char* kPlateFoodPicture = "EV_Table_Item_%d.png";        // item 1..3
inline constexpr const char* kIceCreamPicture = "EV_Table_Item_%d_%d.png";      // item 6..9, level 1..3
inline constexpr const char* kSpoonCreamPicture = "EV_Spoon_Cream_%d.png";      // item 6..9
inline constexpr const char* kFaceDirtPicture = "EV_Character_Face_Dirt_%d.png";
inline constexpr const char* kDragApple = "EV_Apple_Slice.png";
inline constexpr const char* kDragMilk = "EV_Milk.png";
inline constexpr const char* kDragBananaMilk = "EV_Banana_Milk.png";
inline constexpr const char* kDragSpoon = "EV_Spoon.png";
inline constexpr const char* kDragTissue = "EV_Tissue_Use.png";
inline constexpr const char* kDrinkFrames = "EV_Banana_Milk_Bottle_%d.png";     // 1..5, both bottles
inline constexpr int kDrinkFrameCount = 5;
inline constexpr double kDrinkFrame = 0.2;
inline constexpr const char* kLipsFormat = "EV_Character_Lips_Exp_%d.png";
inline constexpr int kLipsRest = 1, kLipsChewShut = 2, kLipsOpen = 3, kLipsRefuseFirst = 4, kLipsRefuseLast = 5;

// Lips_Expression kinds.
enum Face : int { Refuse = 1, Chew = 2, Drink = 3 };
inline constexpr double kRefuseFor = 1.5;
inline constexpr double kChewFrame = 0.13;
inline constexpr unsigned kChewLoops = 7;
inline constexpr double kChewRest = 0.1;
inline constexpr double kDrinkFor = 1.0;

// ---- the phases of one request, traced as "stage" events ------------------------------------------
// Waiting (before the first request) -> Asked (the bubble shows the food) -> Preparing (a tool was
// chosen: its side panel or popup) -> Feeding (the food on the table) -> Wiping (the tissue) ->
// Asked again. A refused choice or a popup left without its task done stays where it was.
enum Meal_Stage : int { Waiting = -1, Asked = 1, Preparing = 2, Feeding = 3, Wiping = 4 };

// ---- states kept in tags ------------------------------------------------------------------------------
inline constexpr int kPanelOpen = -1, kPanelServing = 1;     // main panel: icons take taps / a tool is served
inline constexpr int kFirstHintPending = -1, kFirstHintShown = 1;   // background
inline constexpr int kNoTissue = -1, kTissueRub = 1;          // tissue
enum Spoon_State : int { Spoon_Empty = -1, Spoon_Full = 1, Spoon_Fed = 2, Cup_Finished = 3 };

// ---- timings --------------------------------------------------------------------------------------------
inline constexpr double kMainPanelAfter = 0.2;
inline constexpr double kFirstRequestAt = 2.3;
inline constexpr double kPanelIn = 0.5, kSidePanelOut = 0.6;
inline constexpr double kPopDelayBase = 0.5, kPopDelayStep = 0.24, kPopIn = 0.24;
inline constexpr double kSideInputAfter = 1.5;
inline constexpr double kSideEntryAfterExit = 0.65;
inline constexpr double kSideExitAfter = 0.2;
inline constexpr double kBubbleIn = 0.5, kBubbleOut = 0.5;
inline constexpr double kRequestInputAfter = 0.6;
inline constexpr double kTissueAfterBubble = 0.6;
inline constexpr double kPopupCheckAfter = 1.0;        // the chair's wait
inline constexpr double kServedSparkleAfter = 1.0;
inline constexpr double kPlateBiteShrink = 0.5;
inline constexpr double kPlateDoneAfter = 0.65;
inline constexpr double kCupDoneAfter = 0.53;
inline constexpr double kDrinkDoneAfter = 1.1;
inline constexpr double kDirtFadeIn = 1.0;
inline constexpr double kNextScoopAfter = 0.5;
inline constexpr double kSpoonTurn = 0.2;
inline constexpr float kSpoonTilt = -30;
inline constexpr double kCreamShrink = 0.2;
inline constexpr double kShakeStep = 0.09;
inline constexpr float kShakeAngle = 15;
inline constexpr unsigned kShakes = 7;
inline constexpr double kTissueSlide = 0.4, kProgressSlide = 0.4;
inline constexpr double kTissueInputAfter = 1.0;
inline constexpr double kTissueLift = 0.2, kTissueAway = 1.0;
inline constexpr double kNextRequestAfter = 0.6;
inline constexpr double kRubSoundEvery = 0.79;
inline constexpr float kCheerDelay = 0.1f;

// ---- touch geometry (raw) --------------------------------------------------------------------------------
inline constexpr float kSpoonProbe = 30;                 // at the drag holder's lower-left corner
inline constexpr engine::Size kScoopArea{80, 60};        // from the cup's (min x, mid y)
inline constexpr Vec2 kScoopHoldRaw{425, 375};
inline constexpr Vec2 kFeedSpoonRaw{450, 520};
inline constexpr float kDrinkBelowLipsRaw = 65;
inline constexpr Vec2 kTissueLiftRaw{0, 50};

// ---- rubbing the face clean ---------------------------------------------------------------------------
inline constexpr int kDirtPerRub = 2;
inline constexpr float kBarPerRub = 0.78f;
inline constexpr int kCleanAt = 2;            // opacity at or below which the face counts as clean
inline constexpr int kDirtFull = 255;
inline constexpr int kCupBites = 3;
inline constexpr int kCupBiteDirt = 85;

// ---- hints -----------------------------------------------------------------------------------------------
inline constexpr int kEndless = -1;
inline constexpr Vec2 kHintOffset{30, -30};    // from the item (or the cup) and from the lips
inline constexpr int kHintRotation = -30;
inline constexpr float kHintScale = 0.6f;
inline constexpr float kSpoonHintBelow = 40;
inline constexpr float kTapHintAbove = 50;
inline constexpr float kTapHintDelay = 0.2f, kTapHintScale = 0.7f;
inline constexpr int kTapHintRotation = -180;
inline constexpr Vec2 kServedSparkle{370, 300};

// ---- sounds -------------------------------------------------------------------------------------------
inline constexpr const char* kSfxClick = "button_press.mp3";
inline constexpr const char* kSfxWrong = "Wronge_SFX.mp3";
inline constexpr const char* kSfxPanelIn = "Panel_Entry.mp3";
inline constexpr const char* kSfxPanelOut = "Popup_close.mp3";
inline constexpr const char* kSfxPop = "Button_Scale.mp3";
inline constexpr const char* kSfxBubbleIn = "popup_on.mp3";
inline constexpr const char* kSfxBubbleOut = "Tool_Exit.mp3";
inline constexpr const char* kSfxSparkle = "Sparkle_SFx.mp3";
inline constexpr const char* kSfxEat = "Eat.mp3";
inline constexpr const char* kSfxDrink = "Drink.mp3";
inline constexpr const char* kSfxScoop = "Spoon_in_Cup.mp3";
inline constexpr const char* kSfxTissue = "Tissue_SFX.mp3";

// The developer's touch-up line.
inline constexpr const char* kTouchUpLog = "X=%0.2f,Y=%0.2f";

}  // namespace eating
