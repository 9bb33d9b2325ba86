// What every kitchen popup does the same way over the meal: the pause dialog opens from it at any
// time, no resumes it where it was and yes leaves for the chooser with nothing left behind, and
// the host's background and foreground leave it where it was.
#include <string>

#include "engine/director/director.h"
#include "game/activities/eating/apple_popup.h"
#include "game/activities/eating/banana_juice.h"
#include "game/activities/eating/juice_popup.h"
#include "tests/game/activities/eating/kitchen_popup_fixture.h"

namespace kitchentest {
namespace {

template <class Popup> struct Script;
template <> struct Script<Apple_Popup> { static constexpr const char* file = "apple_popup.script"; };
template <> struct Script<Juice_Popup> { static constexpr const char* file = "juice_popup.script"; };
template <> struct Script<Banana_Juice> { static constexpr const char* file = "banana_juice.script"; };

template <class Popup>
class EveryKitchenPopup : public KitchenPopupTest<Popup> {};
using Popups = ::testing::Types<Apple_Popup, Juice_Popup, Banana_Juice>;
TYPED_TEST_SUITE(EveryKitchenPopup, Popups);

TYPED_TEST(EveryKitchenPopup, ThePauseDialogOpensOverItAndNoResumesItWhereItWas) {
    this->wait(0.5);
    this->back();
    ASSERT_EQ(open_check, 1);
    this->back();   // a second key while it is open does nothing
    this->wait(5);   // the game stands still under the dialog
    this->tap("ZUB_btn_no.png");
    EXPECT_EQ(open_check, 0);
    EXPECT_TRUE(engine::director().eventDispatcher().isEnabled());
    this->playScript(Script<TypeParam>::file);
    EXPECT_TRUE(this->popped());
}

TYPED_TEST(EveryKitchenPopup, YesLeavesForTheChooserAsTheOnlyScene) {
    this->back();
    this->tap("ZUB_btn_yes.png");
    this->wait(0.5);
    EXPECT_EQ(this->game().sceneTitle(), "ZUB_Level_Screen");
    EXPECT_EQ(engine::director().stackDepth(), 1u);
}

TYPED_TEST(EveryKitchenPopup, BackgroundAndForegroundLeaveItWhereItWas) {
    this->wait(0.5);
    this->game().background();
    this->game().foreground();
    this->playScript(Script<TypeParam>::file);
    EXPECT_TRUE(this->popped());
}

}  // namespace
}  // namespace kitchentest
