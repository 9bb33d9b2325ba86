// Process-wide game state, the layout scale and the per-screen hint and panel globals.
// Plain globals, shared by all screens; nothing here is stored on disk.
#pragma once

#include "engine/director/director.h"

class Hand_Indication;
class ZUB_Setting_Panal;

// ---- layout -------------------------------------------------------------------------------------------
// Both 1 with the fixed design size; every position is placed as (POSX*x, POSY*y).
inline float layoutW() { return engine::director().winSize().width; }
inline float layoutH() { return engine::director().winSize().height; }
#define POSX (layoutW() < layoutH() ? layoutW() / 768.0f : layoutW() / 1024.0f)
#define POSY (layoutW() > layoutH() ? layoutH() / 768.0f : layoutH() / 1024.0f)
inline float meanScale() { return (POSX + POSY) / 2.0f; }

// Layout constants a device-specific build may set; with these values they change nothing.
constexpr float IPHONESCALE = 1.0f;
constexpr float IPHONEHEIGHT = 0.0f;

// ---- process-wide state -----------------------------------------------------------------------------
extern bool isSound;
extern int isSelectedLevel;
extern bool View_Done_Check;
extern int open_check;
extern unsigned int Stop_SFX;
extern int Selected_Puzzle;
extern int Dressup_Maintain[10];
extern bool DressupButton;
extern float Device_Resosultion_Height;

// ---- per-screen hint and panel globals -------------------------------------------------------------
extern Hand_Indication* BV_Hand;
extern ZUB_Setting_Panal* BV_stn;
extern Hand_Indication* EV_Hand;
extern ZUB_Setting_Panal* EV_stn;
extern Hand_Indication* EVA_Hand;
extern ZUB_Setting_Panal* EVA_stn;
extern Hand_Indication* EVJ_Hand;
extern ZUB_Setting_Panal* EVJ_stn;
extern Hand_Indication* EVB_Hand;
extern ZUB_Setting_Panal* EVB_stn;
extern Hand_Indication* hnd_CareView[5];
extern ZUB_Setting_Panal* stn_CareView;
extern Hand_Indication* hnd_CV_Nail[10];
extern ZUB_Setting_Panal* stn_CV_Nail;
extern Hand_Indication* hnd_DoctoreView[5];
extern ZUB_Setting_Panal* stn_DoctoreView;
extern Hand_Indication* hnd_DoctoreJigsaw;
extern ZUB_Setting_Panal* stn_DoctoreJigsaw;
extern Hand_Indication* DV_Hand;
extern ZUB_Setting_Panal* DV_stn;
extern Hand_Indication* RCV_Hand[5];
extern ZUB_Setting_Panal* RCV_stn;
extern Hand_Indication* CP_Hand;
extern ZUB_Setting_Panal* CP_stn;
extern Hand_Indication* LP_Hand;
extern ZUB_Setting_Panal* LP_stn;
extern Hand_Indication* WP_Hand;
extern ZUB_Setting_Panal* WP_stn;
extern Hand_Indication* PVP_Hand;
extern ZUB_Setting_Panal* PVP_stn;
extern Hand_Indication* PV_Hand;
extern ZUB_Setting_Panal* PV_stn;

// Every per-screen hint or panel global that points at `layer` becomes null: a scene that goes
// leaves none of them pointing into it, however it set them (ActivityScene calls this for the
// layers it owns when it goes).
void forgetScreenLayer(const void* layer);

// Back to the values of a fresh process (tests and the monkey start from here).
void resetGameState();
