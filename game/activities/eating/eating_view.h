// Eating_View, activity 2: the meal. The baby sits behind the table and a thought bubble shows the
// food it wants; the child picks the tool on the main panel (and the food on the side panel), has
// the drinks and the apple prepared in their popups, feeds it and wipes the baby's mouth. The set-up,
// the panels, the bubble and the face are in eating_view.cpp; the feeding in eating_tools.cpp.
#pragma once

#include <memory>

#include "engine/scene/effects.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "game/activities/eating/eating_data.h"
#include "game/common/activity_scene.h"
#include "game/common/stage_machine.h"

// Holds the state of one meal and declares the steps that change it. That state is spread out: the
// stage machine, the asked and current tool numbers, the done flags and counters are fields, while
// the spoon and the tissue keep theirs in their node tags. Touches come in through the three
// protected overrides, and the private helpers are grouped by the touch phase they belong to. The
// sprite pointers start null and the class declares no destructor, so it never deletes them
// itself.
class Eating_View : public ActivityScene {
public:
    // Input stays off after set-up until the settings panel's gate (1 s); a key listener opens the
    // exit popup.
    Eating_View() : ActivityScene({.name = "Eating_View", .keys = ActivitySetup::Keys::Listener,
                                   .gate = ActivitySetup::Gate::Later}) {}
    // The caller owns the returned scene through the unique_ptr.
    static std::unique_ptr<engine::Scene> createScene();
    const char* className() const override { return "Eating_View"; }

    // ---- the scene (eating_view.cpp) ----
    void Character_Create();
    void Table_Item_Create();
    void Side_Panel_Create();
    void Main_Panel_Create();
    void Main_Panel_Entry();
    void Thinking_Item_Generate();
    void Thinking_Popup_Exit();
    void Side_Panel_Entry();
    void Side_Panel_Exit();
    void Lips_Expression(int kind);

    // ---- the feeding (eating_tools.cpp) ----
    void Main_Panel_Tool_Click_Action();
    void Side_Panel_Tool_Click_Action();
    void Plate_Show(float delay);
    void Reset_Ice_Cream();
    void Bottle_Frame_Animaton(engine::Sprite* sprite);
    void Tool_End();
    void Tissue_Come();
    void Tissue_Done();
    void View_Complete();

    // ---- read by tests, the benchmark and the debug overlay ----
    int askedItem() const { return askedItem_; }
    int currentTool() const { return currentTool_; }
    int sideChoice() const { return sideChoice_; }
    int sideItemCount() const { return sideCount_; }
    int pickedPiece() const { return pickedPiece_; }
    bool isDragging() const { return dragging_; }
    int scoopStep() const { return scoopStep_; }
    int biteCount() const { return biteCount_; }
    // The && stops at isTool(), so the array is read only for an accepted number; any other number
    // gives false instead of an out-of-range read.
    bool toolDone(int tool) const { return eating::isTool(tool) && toolDone_[tool]; }
    // A flag of its own, not worked out from toolDone_, so code that finishes the meal has to set
    // it as well.
    bool isCompleted() const { return completed_; }
    int askIndex() const { return askIndex_; }
    int mealStage() const { return meal_.stage(); }
    // Returns a reference to the member, so it shows later changes and must not outlive the view.
    const eating::Ask_Order& askOrder() const { return askOrder_; }
    // Reads the tag through spoon_ without a null test, so call it only once the spoon has been
    // created; tissueState() has the same precondition.
    int spoonState() const { return spoon_->tag(); }
    int tissueState() const { return tissue_->tag(); }
    engine::Vec2 touchPoint() const { return touch_; }
    // These getters are const but hand out non-const pointers, so a caller can still move or hide
    // the picture. The result is null until the sprite has been assigned.
    engine::Sprite* background() const { return background_; }
    engine::Sprite* chair() const { return chair_; }
    engine::Sprite* table() const { return table_; }
    engine::Sprite* bubble() const { return bubble_; }
    engine::Sprite* bubbleItem() const { return bubbleItem_; }
    // Null has two meanings here: the number is not a tool, or its sprite has not been assigned
    // yet.
    engine::Sprite* tableItem(int tool) const { return eating::isTool(tool) ? tableItems_[tool] : nullptr; }
    engine::Sprite* piece(int tool, int i) const;
    engine::Layer* mainPanel() const { return mainPanel_; }
    // Icons count from 1. With i = 0 the result is null although icons_[0] exists, and i =
    // kToolCount is the last one accepted.
    engine::Sprite* icon(int i) const { return (i >= 1 && i <= eating::kToolCount) ? icons_[i] : nullptr; }
    engine::Layer* sidePanel() const { return sidePanel_; }
    // Side slots count from 0, unlike the icons, so i = kSideSlots is the first number refused.
    engine::Sprite* sideSlot(int i) const { return (i >= 0 && i < eating::kSideSlots) ? slots_[i] : nullptr; }
    engine::Sprite* dragHolder() const { return holder_; }
    engine::Sprite* spoon() const { return spoon_; }
    engine::Sprite* spoonCream() const { return cream_; }
    engine::Sprite* tissue() const { return tissue_; }
    engine::Sprite* progressBack() const { return progressBack_; }
    engine::ProgressTimer* progressBar() const { return bar_; }
    engine::ParticleSystem* toolSparkle() const { return sparkle_; }
    engine::Sprite* lips() const { return lips_; }
    engine::Sprite* faceDirt() const { return faceDirt_; }
    engine::Sprite* blink() const { return blink_; }

protected:
    bool Build() override;
    void Touch_Down(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Move(engine::Vec2 p, engine::Touch& t) override;
    void Touch_Up(engine::Vec2 p, engine::Touch& t) override;
    void Tap_Sound() override;

private:
    // touch down, in its order
    bool Busy() const;
    bool Choose_Icon(engine::Vec2 inPanel);
    bool Choose_Side_Food(engine::Vec2 inPanel);
    void Take_Piece();
    void Take_Tool();
    void Wrong_Choice(engine::Node* choice);

    // touch move
    void Rub_Face();
    void Stop_Rubbing();
    void Spoon_Move();
    void Feed_Item();

    // hints
    void Item_Hint();
    void Spoon_Hint();
    void Tissue_Hint();

    // shared pieces of the steps
    void Take(const char* picture);
    void Park(engine::Node* n);
    // Looked up on every call, so it follows currentTool_ at once. It goes through the checked
    // getter, so callers must allow for null.
    engine::Sprite* Current_Table_Item() const { return tableItem(currentTool_); }
    // An alias for piece 0 of the ice cream, so there is no second pointer to keep in step with
    // the pieces.
    engine::Sprite* Ice_Cream_In_Cup() const { return piece(eating::Ice_Cream, 0); }
    void Show_Face_Dirt(int more);
    void Push_Food_Popup(int tool);

    // pictures
    engine::Sprite* background_ = nullptr;
    engine::Sprite* chair_ = nullptr;
    engine::Layer* character_ = nullptr;
    engine::Sprite* table_ = nullptr;
    engine::Sprite* bubble_ = nullptr;
    engine::Sprite* bubbleItem_ = nullptr;
    // One entry more than there are tools, so that the number kToolCount is itself a valid index
    // and nobody has to subtract 1.
    engine::Sprite* tableItems_[eating::kToolCount + 1] = {};
    // The row is the tool number and the column the piece. Every row has kMaxPieces columns, and
    // entries that are not filled stay null, so a loop over a row must test each pointer.
    engine::Sprite* pieces_[eating::kToolCount + 1][eating::kMaxPieces] = {};
    engine::Layer* sidePanel_ = nullptr;
    engine::Sprite* slots_[eating::kSideSlots] = {};
    engine::Sprite* holder_ = nullptr;
    engine::Sprite* spoon_ = nullptr;
    engine::Sprite* cream_ = nullptr;
    engine::Sprite* tissue_ = nullptr;
    engine::Sprite* progressBack_ = nullptr;
    engine::ProgressTimer* bar_ = nullptr;
    engine::ParticleSystem* sparkle_ = nullptr;
    engine::Layer* mainPanel_ = nullptr;
    engine::Sprite* icons_[eating::kToolCount + 1] = {};

    // the baby
    engine::Sprite* eyeWhites_ = nullptr;
    engine::Sprite* rightEye_ = nullptr;
    engine::Sprite* leftEye_ = nullptr;
    engine::Sprite* body_ = nullptr;
    engine::Sprite* blink_ = nullptr;
    engine::Sprite* eyebrows_ = nullptr;
    engine::Sprite* lips_ = nullptr;
    engine::Sprite* faceDirt_ = nullptr;

    // state
    kit::StageMachine meal_{"Eating_View", eating::Waiting};
    eating::Ask_Order askOrder_;
    int askIndex_ = 1;
    int askedItem_ = 0;
    int currentTool_ = 0;
    int sideChoice_ = 0;
    int sideCount_ = 0;
    int pickedPiece_ = 0;
    bool dragging_ = false;
    // Starts at 2 while the other counts around it start at 0, so a reset must not assume zero.
    int scoopStep_ = 2;
    int biteCount_ = 0;
    unsigned int rubSoundId_ = 0;
    bool toolDone_[eating::kToolCount + 1] = {};
    bool completed_ = false;
    engine::Vec2 touch_;
};
