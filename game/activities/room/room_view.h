// Room_Cleaning_View, activity 6: the baby's untidy room. The child puts seven pieces of trash in the
// dustbin and four toys on the shelf, rubs away three cobwebs, two heaps of dust and two stains, and
// mends the wire, the lamp and the window in their popups. The stage lives in the dustbin's tag; the
// room's set-up and hints are in room_view.cpp, the tools in room_tools.cpp.
#pragma once

#include <memory>
#include <optional>

#include "engine/scene/effects.h"
#include "engine/scene/sprite.h"
#include "game/activities/room/room_data.h"
#include "game/common/activity_scene.h"
#include "game/common/carried_tool.h"
#include "game/common/progress_bar.h"
#include "game/common/stage_machine.h"

class Room_Cleaning_View : public ActivityScene {
public:
    // The panel's gate (1 s) is the only one; a key listener opens the exit popup.
    Room_Cleaning_View()
        : ActivityScene({.name = "Room_Cleaning_View", .keys = ActivitySetup::Keys::Listener,
                         .gate = ActivitySetup::Gate::Panel}) {}
    static std::unique_ptr<engine::Scene> createScene();
    const char* className() const override { return "Room_Cleaning_View"; }

    // ---- the room (room_view.cpp) ----
    void Progress_In_Out(int type);
    void Tool_Indication(int type);
    void Tool_Click_Indication(int type);
    void Tap_Sound() override;

    // ---- the tools (room_tools.cpp) ----
    void Tool_Entry_Exit(int type);
    void Mob_Anim();
    void Dustbin_Tool_Done();
    void Toy_Tool_Done();
    void Web_Tool_Done(int k);
    void Mob_Tool_Done(int k);
    void Water_Mob_Tool_Done(int k);

    // ---- read by tests and the benchmark ----
    int stage() const { return stage_.stage(); }
    bool isDragging() const { return carried_.dragging(); }
    int selectedTrash() const { return selectedTrash_; }
    int selectedToy() const { return selectedToy_; }
    int logCounter() const { return logCounter_; }
    float percentage() const { return bar_.percent(); }
    engine::Sprite* dustbin() const { return dustbin_; }
    engine::Sprite* trash(int n) const { return trash_[n]; }
    engine::Sprite* toy(int n) const { return toys_[n]; }
    engine::Sprite* toyPlace(int n) const { return places_[n]; }
    engine::Sprite* spot(room::Tool t, int k) const { return spots_[t][k]; }
    engine::Sprite* tool(room::Tool t) const { return tools_[t]; }
    engine::ParticleSystem* particle(room::Tool t) const { return particles_[t]; }
    engine::Sprite* carried() const { return carried_.sprite(); }
    engine::Sprite* wire() const { return wire_; }
    engine::Sprite* lamp() const { return lamp_; }
    engine::Sprite* lightSwitch() const { return switch_; }
    engine::Sprite* window() const { return window_; }
    engine::Sprite* windowDust() const { return windowDust_; }
    engine::Sprite* progressBack() const { return bar_.back(); }

protected:
    bool Build() override;
    void Touch_Down(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Move(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Up(engine::Vec2 p, engine::Touch& t) override;

private:
    // set-up pieces
    void Build_Room();
    void Build_Trash();
    void Build_Dustbin_And_Toys();
    void Build_Tools();

    // touch down, one step per stage
    bool Room_Busy() const;
    void Take(const char* picture, std::optional<engine::Vec2> anchor = {});
    void Take_Trash();
    void Take_Toy();
    void Take_Tool(room::Tool t);
    void Open_Repairs();

    // touch move, one step per stage
    void Drop_In_Bin();
    void Put_On_Shelf();
    void Rub(room::Tool t);
    engine::Rect Probe(room::Tool t) const;
    void Spot_Done(room::Tool t, int k);

    // touch up
    void Let_Go();

    // the popups and their return steps
    void Push_Repair(std::unique_ptr<engine::Scene> popup, engine::Transition transition, engine::Sprite* on,
                     void (Room_Cleaning_View::*returned)());
    void Wire_Return();
    void Lamp_Return();
    void Window_Return();
    bool Repaired(const engine::Node* repair);

    // shared pieces
    void Sparkle(engine::Vec2 at, float delay);
    void Tap_Hint(engine::Vec2 at);
    void Tool_Leaves(room::Tool t);

    // pictures
    engine::Sprite* background_ = nullptr;
    engine::Sprite* switchBoard_ = nullptr;
    engine::Sprite* wire_ = nullptr;
    engine::Sprite* switch_ = nullptr;
    engine::Sprite* lamp_ = nullptr;
    engine::Sprite* window_ = nullptr;
    engine::Sprite* windowDust_ = nullptr;
    engine::Sprite* trash_[room::kTrashCount + 1] = {};
    engine::Sprite* dustbin_ = nullptr;
    engine::Sprite* dustbinFront_ = nullptr;
    engine::Sprite* toys_[room::kToyCount + 1] = {};
    engine::Sprite* places_[room::kToyCount + 1] = {};
    // The spots each tool cleans (1-based): web dusts, broom dusts, mop dusts.
    engine::Sprite* spots_[room::kToolCount][room::kMaxSpots + 1] = {};
    engine::Sprite* tools_[room::kToolCount] = {};
    kit::CarriedTool carried_;   // with the drag flag
    engine::ParticleSystem* particles_[room::kToolCount] = {};
    kit::ProgressBar bar_;

    // the stage, kept in the dustbin's tag as well
    kit::StageMachine stage_{"Room_Cleaning_View", room::Trash};

    // scalars
    int selectedTrash_ = 1;
    int selectedToy_ = 1;
    int logCounter_ = 1;
    engine::Vec2 touch_;
};
