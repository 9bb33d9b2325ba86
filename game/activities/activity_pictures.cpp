// Each activity's pictures, one block per activity in chooser order (each activity's developer
// owns its block). The order is the order of first use: the scene's own set-up first, so that its
// build finds the first pictures done while the workers are at the later ones.
#include "game/activities/activity_pictures.h"

#include <iterator>

#include "game/common/exit_popup.h"

namespace {

// ---- 1 bath ----
constexpr const char* kBath[] = {
    "Hand_Indication.png", "Round_indication.png", "arrow.png", "ZUB_btn_level.png", "ZUB_btn_moregames.png",
    "ZUB_btn_next.png", "BV_Bg.png", "BV_Tub_Back.png", "BV_Tub_Water_Back.png", "BV_Ch_Eyeback.png",
    "BV_Ch_Eyeball.png", "BV_Character.png", "EV_Character_Lips_Exp_2.png", "BV_Ch_Eyebrow.png",
    "BV_Ch_EB.png", "BV_Soap_Bubble.png", "BV_Water_Drop.png", "BV_Shampoo_Bubble.png",
    "BV_Tub_Water_Front.png", "BV_Water_Toy_1.png", "BV_Water_Toy_2.png", "BV_Water_Toy_3.png",
    "BV_Tap_Off.png", "BV_Tub_Front.png", "BV_Panel.png", "BV_Toy_Shadow_1.png", "BV_Toy_Shadow_2.png",
    "BV_Toy_Shadow_3.png", "EV_Progress_Back.png", "EV_Progress_Front.png", "BV_Bubble_Bottle_Panel.png",
    "BV_Soap_Stand.png", "BV_Shower.png", "BV_Soap_Use.png", "BV_Shampoo.png", "BV_Shampoo_Spread.png",
    "BV_Tap_On.png", "BV_Toy_1.png", "EV_Character_Lips_Exp_1.png", "BV_Toy_2.png", "BV_Toy_3.png",
    "BV_Bubble_Bottle_Use.png", "BV_Bubble_Bottle_Drop.png", "BV_Back_Bubble_1.png", "BV_Front_Bubble_1.png",
    "BV_Back_Bubble_2.png", "BV_Front_Bubble_2.png", "BV_Back_Bubble_3.png", "BV_Front_Bubble_3.png",
    "BV_Back_Bubble_4.png", "BV_Front_Bubble_4.png", "BV_Shower_Use.png", "BV_Shampoo_Use_1.png",
    "BV_Shampoo_Use_2.png", "BV_Rub_Hand.png",
    nullptr,
};

// ---- 2 eating ----
constexpr const char* kEating[] = {
    "Hand_Indication.png", "Round_indication.png", "arrow.png", "ZUB_btn_level.png", "ZUB_btn_moregames.png",
    "ZUB_btn_next.png", "EV_Bg.png", "EV_Chair.png", "EV_Character_EyeWhitePart.png",
    "EV_Character_Eye_R.png", "EV_Character_Eye_L.png", "EV_Character_Body.png", "EV_Character_EyeBlink.png",
    "EV_Character_Eyebrow.png", "EV_Character_Lips_Exp_1.png", "EV_Table.png", "EV_Think_Popup.png",
    "EV_Plate.png", "EV_Table_Item_1.png", "EV_Milk.png", "EV_Bottle_Shadow.png", "EV_Banana_Milk.png",
    "EV_Cup_Back.png", "EV_Table_Item_6_1.png", "EV_Cup_Front.png", "EV_Apple_Slice.png", "EV_Main_Panel.png",
    "EV_Spoon_With_Shadow.png", "EV_Spoon_Cream_6.png", "EV_Tissue_Thumb.png", "EV_Progress_Back.png",
    "EV_Progress_Front.png", "EV_Main_Icon_1.png", "EV_Main_Icon_2.png", "EV_Main_Icon_3.png",
    "EV_Main_Icon_4.png", "EV_Main_Icon_5.png", "EV_Item_1.png", "EV_Item_2.png", "EV_Item_3.png",
    "EV_Character_Face_Dirt_1.png", "EV_Character_Lips_Exp_3.png", "EV_Character_Lips_Exp_2.png",
    "EV_Tissue_Use.png", "EV_Item_4.png", "EVJ_Popup_Bg.png", "EVJ_Popup.png", "EVJ_Milk_Bottle_Back.png",
    "EVJ_Milk_Bottle_Shadow.png", "EVJ_Milk_Powder.png", "EVJ_Milk.png", "EVJ_Milk_Bottle_Front.png",
    "EVJ_Milk_Bottle_Cap.png", "EVJ_Milk_Powder_Tool.png", "EVJ_Milk_Packet.png",
    "EVJ_Milk_Powder_Tool_Use.png", "EVJ_Milk_Packet_Use.png", "EV_Character_Face_Dirt_4.png",
    "EV_Banana_Milk_Bottle_1.png", "EV_Banana_Milk_Bottle_2.png", "EV_Banana_Milk_Bottle_3.png",
    "EV_Banana_Milk_Bottle_4.png", "EV_Banana_Milk_Bottle_5.png", "EV_Item_5.png", "EVA_Slice_Table.png",
    "EVB_Banana_Part_4.png", "EVB_Banana_Part_3.png", "EVB_Banana_Part_2.png", "EVB_Banana_Part_1.png",
    "EVA_Knife_1.png", "EVB_Line.png", "EVA_Plate.png", "EVB_Total_Part.png", "EVB_Mixture_Part_1.png",
    "EVB_Mixture_Part_2.png", "EVB_Mixture_Part_3.png", "EVB_Mixture_Part_4.png", "EVB_Mixture_Part_5.png",
    "EVB_Mixture_Milk_Progress.png", "EVB_Milk.png", "EVB_Mixture_Part_5_1.png", "EVB_Mixture_Liquid_1.png",
    "EVB_Mixture_Liquid_2.png", "EVB_Mixture_Liquid_3.png", "EVB_Mixture_Liquid_Jug_1.png",
    "EVB_Mixture_Liquid_Jug_2.png", "EVB_Mixture_Liquid_Jug_3.png", "EVB_Mixture_Liquid_Jug_4.png",
    "EVB_Mixture_Liquid_Jug_5.png", "EV_Character_Face_Dirt_5.png", "EV_Item_6.png", "EV_Item_7.png",
    "EV_Item_8.png", "EV_Item_9.png", "EV_Character_Face_Dirt_6.png", "EV_Spoon.png", "EV_Table_Item_6_2.png",
    "EV_Table_Item_6_3.png", "EV_Item_10.png", "EVA_Apple_Part_6.png", "EVA_Apple_Part_5.png",
    "EVA_Apple_Part_4.png", "EVA_Apple_Part_3.png", "EVA_Apple_Part_2.png", "EVA_Line.png",
    "EVA_Plate_Apple.png", "EVA_Knife_2.png", "EVA_Apple_Part_7.png", "EVA_Apple_Part_8.png",
    "EVA_Knife_3.png", "EV_Character_Face_Dirt_10.png",
    // The dishes, the dirt and the faces the autoplay does not come to.
    "EV_Character_Face_Dirt_2.png", "EV_Character_Face_Dirt_3.png", "EV_Character_Face_Dirt_7.png",
    "EV_Character_Face_Dirt_8.png", "EV_Character_Face_Dirt_9.png", "EV_Character_Lips_Exp_4.png",
    "EV_Character_Lips_Exp_5.png", "EV_Spoon_Cream_7.png", "EV_Spoon_Cream_8.png", "EV_Spoon_Cream_9.png",
    "EV_Table_Item_2.png", "EV_Table_Item_3.png", "EV_Table_Item_7_1.png", "EV_Table_Item_7_2.png",
    "EV_Table_Item_7_3.png", "EV_Table_Item_8_1.png", "EV_Table_Item_8_2.png", "EV_Table_Item_8_3.png",
    "EV_Table_Item_9_1.png", "EV_Table_Item_9_2.png", "EV_Table_Item_9_3.png",
    nullptr,
};

// ---- 3 care ----
constexpr const char* kCare[] = {
    "Hand_Indication.png", "Round_indication.png", "arrow.png", "ZUB_btn_level.png", "ZUB_btn_moregames.png",
    "ZUB_btn_next.png", "Care_BG.png", "Care_BG_bed.png", "Care_BG_table.png", "Care_DustBin.png",
    "Care_Bin_dyper.png", "Care_Bin_drityobject.png", "Care_Dust_Front.png", "Care_Char_Body.png",
    "Care_Char_EyeBall.png", "Care_Char_EyeBlink.png", "Care_Char_EyeBro.png", "Care_Char_Lips_1.png",
    "Care_Char_DryHeir.png", "Care_BodyDrop.png", "Care_Char_oil.png", "Care_Char_Drop.png",
    "Care_Char_Leaf_Dirt.png", "Care_Char_Dirt.png", "Care_Dyper_Dirty.png", "Care_Heir_Water.png",
    "CloseNormal.png", "EV_Progress_Back.png", "EV_Progress_Front.png", "Care_Panal_Tool_1.png",
    "Care_Panal_Tool_2.png", "Care_Panal_Tool_3.png", "Care_Panal_Tool_4.png", "Care_Panal_Tool_5.png",
    "Care_Panal_Tool_6.png", "Care_Panal_Tool_7.png", "Care_Panal_Tool_8.png", "Care_Panal_Tool_2_1.png",
    "Care_UseTool_1.png", "Care_UseTool_2.png", "Care_UseTool_3.png", "Care_UseTool_4.png",
    "Care_UseTool_5.png", "Care_UseTool_6.png", "Care_UseTool_7.png", "Care_UseTool_8.png",
    "Care_UseTool_2_2.png", "Care_oil_drop.png", "Care_UseTool_6_1.png", "Hand.png", "Common_Tranferent.png",
    "Care_clock.png", "Care_Kanto_2.png", "Care_Kanto_1.png", "Care_round_1.png", "Doctor_Char_Lips_1.png",
    "Doctor_Char_Lips_2.png", "Care_Dyper_1.png", "Care_Dyper_2.png", "Care_Dyper_3.png", "Care_Dyper_4.png",
    "Care_Nail_popup.png", "Care_NailCut_hand.png", "Care_NailCut_Nail_1.png", "Care_NailCut_Nail_2.png",
    "Care_NailCut_Nail_3.png", "Care_NailCut_Nail_4.png", "Care_NailCut_Nail_5.png",
    "Care_NailCutter_Thumb.png", "Care_NailCutterUse_1.png", "Care_NailCut_NailCut_4.png",
    "Care_Nail_particls.png", "Care_NailCutterUse_2.png", "Care_NailCut_NailCut_1.png",
    "Care_NailCut_NailCut_2.png", "Care_NailCut_NailCut_3.png", "Care_NailCut_NailCut_5.png",
    nullptr,
};

// ---- 4 doctor ----
constexpr const char* kDoctor[] = {
    "Hand_Indication.png", "Round_indication.png", "arrow.png", "ZUB_btn_level.png", "ZUB_btn_moregames.png",
    "ZUB_btn_next.png", "Doctore_BG.png", "Doctor_Char_Shadow.png", "Doctore_UseTool_7_1.png",
    "Doctor_Char_Skeletone_1.png", "Doctor_Char_WhitePart.png", "Doctor_Char_Lips_EyeBall.png",
    "Doctor_Char_Kids.png", "Doctor_Char_Eyelash.png", "Doctor_Char_EyeBlink2.png", "Doctor_Char_Lips_2.png",
    "Doctor_Char_Injury_1.png", "Doctor_Char_Injury_2.png", "Doctor_Char_Injury_3.png",
    "Doctor_Char_Cream_1.png", "Doctor_Char_Cream_2.png", "Doctor_Char_Cream_3.png",
    "Doctor_Char_NoseDirt.png", "Doscore_sthescop_Display1.png", "Doscore_sthescop_part.png",
    "Doscore_sthescop_Heart_1.png", "Doscore_sthescop_Line_2.png", "CloseNormal.png", "Doctore_Tray.png",
    "Doctore_Panal_Tool_1.png", "Doctore_Panal_Tool_2.png", "Doctore_Panal_Tool_3.png",
    "Doctore_Panal_Tool_4.png", "Doctore_Panal_Tool_5.png", "Doctore_Panal_Tool_6.png",
    "Doctore_Panal_Tool_7.png", "Doctore_Panal_Tool_8.png", "Doctore_UseTool_1.png", "Doctore_UseTool_2.png",
    "Doctore_UseTool_3.png", "Doctore_UseTool_4.png", "Doctore_UseTool_5.png", "Doctore_UseTool_6.png",
    "Doctore_UseTool_7.png", "Doctore_UseTool_8.png", "Hand.png", "Doctor_Injection_Red.png",
    "Docore_Circle.png", "Doctore_UseTool_8_1.png", "Doctore_Spoon.png", "Doctore_Spoone_Liquid.png",
    "Doctore_SpooneUp.png", "Doctore_Liqiud.png", "EV_Progress_Back.png", "EV_Progress_Front.png",
    "Doscore_sthescop_Heart_2.png", "Doctor_Char_Lips_1.png", "Doctore_UseTool_4_1.png",
    "Doctor_Char_Lips_4.png", "Doctore_UseTool_5_1.png", "Doctore_UseTool_5_2.png", "Doctore_UseTool_5_3.png",
    "Doctore_UseTool_5_4.png", "Common_Tranferent.png", "Doctore_PopUpBG.png", "Doctore_Bone_Shadow.png",
    "Doctore_Bone_Set_Part_1.png", "Doctore_Bone_Set_Part_2.png", "Doctore_Bone_Set_Part_3.png",
    "Doctore_Bone_Set_Part_4.png", "Doctore_Bone_Set_Part_5.png", "Doctore_Bone_Set_Part_6.png",
    "Doctore_Bone_Set_Part_7.png", "Doctor_Char_Skeletone_2.png", "Doctor_Char_Lips_3.png",
    nullptr,
};

// ---- 5 dress-up ----
constexpr const char* kDressup[] = {
    "Hand_Indication.png", "Round_indication.png", "arrow.png", "ZUB_btn_level.png", "ZUB_btn_moregames.png",
    "ZUB_btn_next.png", "DV_BG.png", "EV_Main_Panel.png", "DV_MainPanel_Icon_1.png",
    "DV_MainPanel_Icon_2.png", "DV_MainPanel_Icon_3.png", "DV_MainPanel_Icon_4.png",
    "DV_MainPanel_Icon_5.png", "DV_MainPanel_Icon_6.png", "DV_Ch_EYE_Back.png", "DV_Ch_EYEBALL.png",
    "DV_Ch_Body.png", "DV_Ch_Face.png", "DV_Ch_Dyper.png", "EV_Character_Lips_Exp_1.png", "DV_Ch_EYELash.png",
    "DV_Ch_EB.png", "DV_Ch_6_0.png", "DV_Ch_5_0.png", "DV_Ch_4_0.png", "DV_Ch_3_0.png", "DV_Ch_2_0.png",
    "DV_Ch_1_0.png", "DV_SidePanel_Icon_1_1.png", "DV_SidePanel_Icon_1_2.png", "DV_SidePanel_Icon_1_3.png",
    "DV_SidePanel_Icon_1_4.png", "DV_SidePanel_Icon_1_5.png", "DV_SidePanel_Icon_1_6.png",
    "DV_SidePanel_Icon_1_7.png", "EV_Character_Lips_Exp_2.png", "DV_Ch_1_3.png", "Common_Tranferent.png",
    "Exit_pop.png", "ZUB_btn_yes.png", "ZUB_btn_no.png", "DV_SidePanel_Icon_2_1.png",
    "DV_SidePanel_Icon_2_2.png", "DV_SidePanel_Icon_2_3.png", "DV_SidePanel_Icon_2_4.png",
    "DV_SidePanel_Icon_2_5.png", "DV_SidePanel_Icon_2_6.png", "DV_SidePanel_Icon_2_7.png", "DV_Ch_2_2.png",
    "DV_SidePanel_Icon_3_1.png", "DV_SidePanel_Icon_3_2.png", "DV_SidePanel_Icon_3_3.png",
    "DV_SidePanel_Icon_3_4.png", "DV_SidePanel_Icon_3_5.png", "DV_SidePanel_Icon_3_6.png",
    "DV_SidePanel_Icon_3_7.png", "DV_Ch_3_4.png", "DV_SidePanel_Icon_4_1.png", "DV_SidePanel_Icon_4_2.png",
    "DV_SidePanel_Icon_4_3.png", "DV_SidePanel_Icon_4_4.png", "DV_SidePanel_Icon_4_5.png",
    "DV_SidePanel_Icon_4_6.png", "DV_SidePanel_Icon_4_7.png", "DV_Ch_4_1.png", "DV_SidePanel_Icon_5_1.png",
    "DV_SidePanel_Icon_5_2.png", "DV_SidePanel_Icon_5_3.png", "DV_SidePanel_Icon_5_4.png",
    "DV_SidePanel_Icon_5_5.png", "DV_SidePanel_Icon_5_6.png", "DV_SidePanel_Icon_5_7.png", "DV_Ch_5_5.png",
    "DV_SidePanel_Icon_6_1.png", "DV_SidePanel_Icon_6_2.png", "DV_SidePanel_Icon_6_3.png",
    "DV_SidePanel_Icon_6_4.png", "DV_SidePanel_Icon_6_5.png", "DV_SidePanel_Icon_6_6.png",
    "DV_SidePanel_Icon_6_7.png", "DV_Ch_6_2.png",
    // The clothes the autoplay does not pick.
    "DV_Ch_1_1.png", "DV_Ch_1_2.png", "DV_Ch_1_4.png", "DV_Ch_1_5.png", "DV_Ch_1_6.png", "DV_Ch_1_7.png",
    "DV_Ch_2_1.png", "DV_Ch_2_3.png", "DV_Ch_2_4.png", "DV_Ch_2_5.png", "DV_Ch_2_6.png", "DV_Ch_2_7.png",
    "DV_Ch_3_1.png", "DV_Ch_3_2.png", "DV_Ch_3_3.png", "DV_Ch_3_5.png", "DV_Ch_3_6.png", "DV_Ch_3_7.png",
    "DV_Ch_4_2.png", "DV_Ch_4_3.png", "DV_Ch_4_4.png", "DV_Ch_4_5.png", "DV_Ch_4_6.png", "DV_Ch_4_7.png",
    "DV_Ch_5_1.png", "DV_Ch_5_2.png", "DV_Ch_5_3.png", "DV_Ch_5_4.png", "DV_Ch_5_6.png", "DV_Ch_5_7.png",
    "DV_Ch_6_1.png", "DV_Ch_6_3.png", "DV_Ch_6_4.png", "DV_Ch_6_5.png", "DV_Ch_6_6.png", "DV_Ch_6_7.png",
    nullptr,
};

// ---- 6 room ----
constexpr const char* kRoom[] = {
    "Hand_Indication.png", "Round_indication.png", "arrow.png", "ZUB_btn_level.png", "ZUB_btn_moregames.png",
    "ZUB_btn_next.png", "RCV_BG.png", "RCV_Switch_Board.png", "RCV_Crack_Wire.png", "RCV_Switch_Off.png",
    "RCV_Lamp_Broken.png", "RCV_Window.png", "RCV_Window_Dust.png", "RCV_Broom_Dust.png",
    "RCV_Water_Mob_Dust.png", "RCV_Trash_Object_1.png", "RCV_Trash_Object_2.png", "RCV_Trash_Object_3.png",
    "RCV_Trash_Object_4.png", "RCV_Trash_Object_5.png", "RCV_Trash_Object_6.png", "RCV_Trash_Object_7.png",
    "RCV_Dustbin_Back.png", "RCV_Dustbin_Front.png", "RCV_Toy_1.png", "RCV_Toy_2.png", "RCV_Toy_3.png",
    "RCV_Toy_4.png", "RCV_Web_Dust_1.png", "RCV_Web_Dust_2.png", "RCV_Web_Dust_3.png", "RCV_Web_Tool.png",
    "RCV_Broom_1.png", "RCV_Water_Mob.png", "EV_Progress_Back.png", "EV_Progress_Front.png",
    "RCV_Broom_2.png", "WP_Bg.png", "WP_Popup.png", "WP_Top_Part_1.png", "WP_Bottom_Part_1.png",
    "WP_Full_Part_1.png", "EVB_Mixture_Part_5.png", "WP_Top_Part_2.png", "WP_Bottom_Part_2.png",
    "WP_Full_Part_2.png", "WP_Top_Part_3.png", "WP_Bottom_Part_3.png", "WP_Full_Part_3.png",
    "RCV_Repair_Wire.png", "LP_Popup.png", "LP_Shadow.png", "LP_Show_Picture_1.png",
    "LP_Shadow_Picture_1.png", "LP_Show_Picture_2.png", "LP_Shadow_Picture_2.png", "LP_Show_Picture_3.png",
    "LP_Shadow_Picture_3.png", "LP_Show_Picture_4.png", "LP_Shadow_Picture_4.png", "RCV_Lamp.png",
    "RCV_Switch_On.png", "CP_Bg.png", "CP_Window_Shadow.png", "CP_Window.png", "CP_Dust.png", "CP_Water.png",
    "CP_Spray_1.png", "CP_Soap.png", "CP_Spray_2.png",
    nullptr,
};

// ---- 7 toys ----
constexpr const char* kToys[] = {
    "Hand_Indication.png", "Round_indication.png", "arrow.png", "ZUB_btn_level.png", "ZUB_btn_moregames.png",
    "ZUB_btn_next.png", "PVP_Bg.png", "PVP_Damage_Toy_1.png", "PVP_Damage_Toy_2.png", "PVP_Damage_Toy_3.png",
    "PVP_Damage_Toy_4.png", "PVP_Damage_Toy_5.png", "DV_Ch_EYE_Back.png", "DV_Ch_EYEBALL.png",
    "DV_Ch_Body.png", "DV_Ch_Face.png", "DV_Ch_Dyper.png", "EV_Character_Lips_Exp_2.png", "DV_Ch_EYELash.png",
    "DV_Ch_EB.png", "DV_Ch_6_0.png", "DV_Ch_5_0.png", "DV_Ch_4_0.png", "DV_Ch_3_0.png", "DV_Ch_2_0.png",
    "DV_Ch_1_0.png", "PV_Thinking_Popup_5.png", "PV_Bg.png", "PV_Puzzle_Shadow_5.png", "PV_Puzzle_Show_5.png",
    "PV_Join_Part_5_1.png", "PV_Shadow_Part_5_1.png", "PV_Join_Part_5_2.png", "PV_Shadow_Part_5_2.png",
    "PV_Join_Part_5_3.png", "PV_Shadow_Part_5_3.png", "PV_Join_Part_5_4.png", "PV_Shadow_Part_5_4.png",
    "PV_Join_Part_5_5.png", "PV_Shadow_Part_5_5.png", "PV_Join_Part_5_6.png", "PV_Shadow_Part_5_6.png",
    "PV_Join_Part_5_7.png", "PV_Shadow_Part_5_7.png", "EVB_Mixture_Part_5.png", "PVP_Repair_Toy_5.png",
    "EV_Character_Lips_Exp_1.png", "PV_Thinking_Popup_4.png", "PV_Puzzle_Shadow_4.png",
    "PV_Puzzle_Show_4.png", "PV_Join_Part_4_1.png", "PV_Shadow_Part_4_1.png", "PV_Join_Part_4_2.png",
    "PV_Shadow_Part_4_2.png", "PV_Join_Part_4_3.png", "PV_Shadow_Part_4_3.png", "PV_Join_Part_4_4.png",
    "PV_Shadow_Part_4_4.png", "PV_Join_Part_4_5.png", "PV_Shadow_Part_4_5.png", "PV_Join_Part_4_6.png",
    "PV_Shadow_Part_4_6.png", "PV_Join_Part_4_7.png", "PV_Shadow_Part_4_7.png", "PVP_Repair_Toy_4.png",
    "PV_Thinking_Popup_2.png", "PV_Puzzle_Shadow_2.png", "PV_Puzzle_Show_2.png", "PV_Join_Part_2_1.png",
    "PV_Shadow_Part_2_1.png", "PV_Join_Part_2_2.png", "PV_Shadow_Part_2_2.png", "PV_Join_Part_2_3.png",
    "PV_Shadow_Part_2_3.png", "PV_Join_Part_2_4.png", "PV_Shadow_Part_2_4.png", "PV_Join_Part_2_5.png",
    "PV_Shadow_Part_2_5.png", "PV_Join_Part_2_6.png", "PV_Shadow_Part_2_6.png", "PV_Join_Part_2_7.png",
    "PV_Shadow_Part_2_7.png", "PVP_Repair_Toy_2.png", "PV_Thinking_Popup_3.png", "PV_Puzzle_Shadow_3.png",
    "PV_Puzzle_Show_3.png", "PV_Join_Part_3_1.png", "PV_Shadow_Part_3_1.png", "PV_Join_Part_3_2.png",
    "PV_Shadow_Part_3_2.png", "PV_Join_Part_3_3.png", "PV_Shadow_Part_3_3.png", "PV_Join_Part_3_4.png",
    "PV_Shadow_Part_3_4.png", "PV_Join_Part_3_5.png", "PV_Shadow_Part_3_5.png", "PV_Join_Part_3_6.png",
    "PV_Shadow_Part_3_6.png", "PV_Join_Part_3_7.png", "PV_Shadow_Part_3_7.png", "PVP_Repair_Toy_3.png",
    "PV_Thinking_Popup_1.png", "PV_Puzzle_Shadow_1.png", "PV_Puzzle_Show_1.png", "PV_Join_Part_1_1.png",
    "PV_Shadow_Part_1_1.png", "PV_Join_Part_1_2.png", "PV_Shadow_Part_1_2.png", "PV_Join_Part_1_3.png",
    "PV_Shadow_Part_1_3.png", "PV_Join_Part_1_4.png", "PV_Shadow_Part_1_4.png", "PV_Join_Part_1_5.png",
    "PV_Shadow_Part_1_5.png", "PV_Join_Part_1_6.png", "PV_Shadow_Part_1_6.png", "PV_Join_Part_1_7.png",
    "PV_Shadow_Part_1_7.png", "PVP_Repair_Toy_1.png",
    nullptr,
};

// Row n - 1 is activity n; each list's last entry is the end marker.
constexpr PictureList kLists[] = {
    {kBath, std::size(kBath) - 1},     {kEating, std::size(kEating) - 1}, {kCare, std::size(kCare) - 1},
    {kDoctor, std::size(kDoctor) - 1}, {kDressup, std::size(kDressup) - 1}, {kRoom, std::size(kRoom) - 1},
    {kToys, std::size(kToys) - 1},
};

}  // namespace

// Looks up the pictures of one activity by the chooser's number, the one kept in
// ActivityEntry::number, and not by the loading screen's. The two differ for 2 and 3:
// loadingActivity(2) returns the care row, whose number is 3, and 3 finds kCare here. Passing the
// loading screen's own 2 would find kEating, the pictures of another scene. The result refers to
// the constant arrays above, which live as long as the program, so it may be kept and handed to
// other threads.
PictureList activityPictures(int number) {
    // Numbers outside the table give an empty list, not an error: 0 and 8 both end here, while 1
    // and 7 pass. The upper bound comes from the rows of kLists and not from kActivityCount, so a
    // new activity needs its row here as well as in the activity table; without it the scene would
    // still be built, but with no pictures of its own named ahead. The cast keeps the comparison
    // between signed numbers, as std::size gives an unsigned one.
    if (number < 1 || number > static_cast<int>(std::size(kLists))) return {};
    // Numbers start at 1 and rows at 0, so 1 gives kBath and 7 gives kToys. Only the position ties
    // a list to its activity, so the rows of kLists must stay in chooser order; swapping two would
    // compile and quietly name the wrong pictures. The count in each row leaves out the closing
    // nullptr, so a reader that goes by the count never meets it, and a list that lost its nullptr
    // would lose its last picture instead.
    return kLists[number - 1];
}

// Names the pictures an activity will need before its scene asks for them. buildActivity calls
// this just before the scene's factory, and that order is the point: called after the factory, it
// could no longer help the set-up, which would already have asked for its first pictures. It
// returns nothing, so a caller cannot tell from it whether a picture was found or decoded. An
// activity's popups have no lists of their own in this lookup, so a picture that only a popup uses
// belongs in the list of the activity that pushes it.
void decodeActivityAhead(int number) {
    // The exit popup may open over any of them.
    decodeAhead({activityPictures(number), Exit_PopUp_Ad_View::pictures()});
}
