// Definitions of the process-wide game state.
#include "game/app/state.h"

#include <algorithm>

// Holds one definition of each global that the screens share, plus the two ways of clearing them.
// The hint and panel pointers are borrowed: nothing here creates or deletes a layer. When a scene
// goes, its destructor passes its layers to forgetScreenLayer, which nulls the matching slots and
// leaves the rest alone. resetGameState clears everything at once, whoever set it.
bool isSound = true;
int isSelectedLevel = 1;
// Carries a popup's result: Push_Popup clears it, Popup_Done sets it, and the return callback
// reads it and clears it again.
bool View_Done_Check = false;
// While this is non-zero, ActivityScene ignores drags and key releases and holds back the end of a
// touch.
int open_check = 0;
unsigned int Stop_SFX = 0;
int Selected_Puzzle = 0;
int Dressup_Maintain[10] = {};
bool DressupButton = false;
float Device_Resosultion_Height = 0;

Hand_Indication* BV_Hand = nullptr;
ZUB_Setting_Panal* BV_stn = nullptr;
Hand_Indication* EV_Hand = nullptr;
ZUB_Setting_Panal* EV_stn = nullptr;
Hand_Indication* EVA_Hand = nullptr;
ZUB_Setting_Panal* EVA_stn = nullptr;
Hand_Indication* EVJ_Hand = nullptr;
ZUB_Setting_Panal* EVJ_stn = nullptr;
Hand_Indication* EVB_Hand = nullptr;
ZUB_Setting_Panal* EVB_stn = nullptr;
Hand_Indication* hnd_CareView[5] = {};
ZUB_Setting_Panal* stn_CareView = nullptr;
Hand_Indication* hnd_CV_Nail[10] = {};
ZUB_Setting_Panal* stn_CV_Nail = nullptr;
Hand_Indication* hnd_DoctoreView[5] = {};
ZUB_Setting_Panal* stn_DoctoreView = nullptr;
Hand_Indication* hnd_DoctoreJigsaw = nullptr;
ZUB_Setting_Panal* stn_DoctoreJigsaw = nullptr;
Hand_Indication* DV_Hand = nullptr;
ZUB_Setting_Panal* DV_stn = nullptr;
Hand_Indication* RCV_Hand[5] = {};
ZUB_Setting_Panal* RCV_stn = nullptr;
Hand_Indication* CP_Hand = nullptr;
ZUB_Setting_Panal* CP_stn = nullptr;
Hand_Indication* LP_Hand = nullptr;
ZUB_Setting_Panal* LP_stn = nullptr;
Hand_Indication* WP_Hand = nullptr;
ZUB_Setting_Panal* WP_stn = nullptr;
Hand_Indication* PVP_Hand = nullptr;
ZUB_Setting_Panal* PVP_stn = nullptr;
Hand_Indication* PV_Hand = nullptr;
ZUB_Setting_Panal* PV_stn = nullptr;

namespace {
// The array is taken by reference so that N is deduced and the real slots are written, not copies
// of them.
template <class T, size_t N>
void forgetIn(T* (&globals)[N], const void* layer) {
    for (T*& g : globals)
        if (g == layer) g = nullptr;
}
template <class T>
void forgetIn(T*& global, const void* layer) {
    if (global == layer) global = nullptr;
}
}  // namespace

// Compares addresses only and never looks inside the layer. A new per-screen global must be added
// here and in resetGameState.
void forgetScreenLayer(const void* layer) {
    // A scene whose Build added no panel passes null here.
    if (!layer) return;
    // The list holds addresses of the globals because an initializer list copies its elements;
    // nulling copied pointers would leave the globals unchanged.
    for (Hand_Indication** g : {&BV_Hand, &EV_Hand, &EVA_Hand, &EVJ_Hand, &EVB_Hand, &hnd_DoctoreJigsaw, &DV_Hand, &CP_Hand,
                                &LP_Hand, &WP_Hand, &PVP_Hand, &PV_Hand})
        forgetIn(*g, layer);
    for (ZUB_Setting_Panal** g : {&BV_stn, &EV_stn, &EVA_stn, &EVJ_stn, &EVB_stn, &stn_CareView, &stn_CV_Nail, &stn_DoctoreView,
                                  &stn_DoctoreJigsaw, &DV_stn, &RCV_stn, &CP_stn, &LP_stn, &WP_stn, &PVP_stn, &PV_stn})
        forgetIn(*g, layer);
    forgetIn(hnd_CareView, layer);
    forgetIn(hnd_CV_Nail, layer);
    forgetIn(hnd_DoctoreView, layer);
    forgetIn(RCV_Hand, layer);
}

// These values must match the initializers at the top; note that isSound and isSelectedLevel do
// not start at zero. Layers are not destroyed, only forgotten.
void resetGameState() {
    isSound = true;
    isSelectedLevel = 1;
    View_Done_Check = false;
    open_check = 0;
    Stop_SFX = 0;
    Selected_Puzzle = 0;
    std::fill(std::begin(Dressup_Maintain), std::end(Dressup_Maintain), 0);
    DressupButton = false;
    Device_Resosultion_Height = 0;
    BV_Hand = EV_Hand = EVA_Hand = EVJ_Hand = EVB_Hand = nullptr;
    BV_stn = EV_stn = EVA_stn = EVJ_stn = EVB_stn = nullptr;
    std::fill(std::begin(hnd_CareView), std::end(hnd_CareView), nullptr);
    std::fill(std::begin(hnd_CV_Nail), std::end(hnd_CV_Nail), nullptr);
    std::fill(std::begin(hnd_DoctoreView), std::end(hnd_DoctoreView), nullptr);
    std::fill(std::begin(RCV_Hand), std::end(RCV_Hand), nullptr);
    stn_CareView = stn_CV_Nail = stn_DoctoreView = stn_DoctoreJigsaw = nullptr;
    hnd_DoctoreJigsaw = DV_Hand = CP_Hand = LP_Hand = WP_Hand = PVP_Hand = PV_Hand = nullptr;
    DV_stn = RCV_stn = CP_stn = LP_stn = WP_stn = PVP_stn = PV_stn = nullptr;
}
