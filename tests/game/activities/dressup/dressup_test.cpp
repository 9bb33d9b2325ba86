// The dress-up played through the headless host: each category's items on the baby, the icons,
// the strip's scrolling, completion, the panel's raised buttons, what Dressup_Maintain keeps when
// the scene is left, and the child's taps that must do nothing (sliding strip, pause dialog).
#include <malloc.h>

#include <algorithm>

#include "engine/assets/assets.h"
#include "engine/scene/node.h"
#include "game/common/exit_popup.h"
#include "game/common/setting_panel.h"
#include "tests/game/activities/dressup/dressup_fixture.h"

namespace dressuptest {
namespace {

// ---- set-up -------------------------------------------------------------------------------------------

TEST_F(DressupTest, OpensUndressedWithTheStripBelowTheScreen) {
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(worn(k), picture(k, 0));
        EXPECT_EQ(Dressup_Maintain[k], 0);
        EXPECT_EQ(dv()->icon(k)->scaleX(), 1) << "icon " << k << " has popped in";
    }
    EXPECT_EQ(dv()->sidePanel()->positionY(), -500);
    EXPECT_TRUE(DressupButton);
    EXPECT_FALSE(DV_stn->nextMenu()->isVisible());
}

TEST_F(DressupTest, ANewVisitStartsUndressedWhateverTheLastOneLeft) {
    openCategory(2);
    tapItem(4);
    ASSERT_EQ(Dressup_Maintain[2], 4);
    engine::director().replaceScene(Dressup_View::createScene());
    frame();
    EXPECT_EQ(Dressup_Maintain[2], 0);
    EXPECT_EQ(worn(2), picture(2, 0));
}

TEST_F(DressupTest, HomeAndMoreGamesSitFiftyHigherAndNextDoesNot) {
    // The panel's items, in world space: home (54, 896) and more games (179, 896) lifted by 50.
    EXPECT_EQ(centre(DV_stn->homeItem()).y, 946);
    EXPECT_EQ(centre(DV_stn->moreItem()).y, 946);
    EXPECT_EQ(DV_stn->nextMenu()->positionY(), 896);
}

// ---- the icons -------------------------------------------------------------------------------------------

TEST_F(DressupTest, AnIconBringsTheStripInWithItsCategorysItems) {
    openCategory(3);
    EXPECT_EQ(dv()->category(), 3);
    EXPECT_EQ(dv()->sidePanel()->positionY(), 0);
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(dv()->itemButton(i)->pictureName(), "DV_SidePanel_Icon_3_" + std::to_string(i) + ".png");
    EXPECT_TRUE(dv()->icon(3)->isRunningAnyAction()) << "the chosen icon pulses";
    openCategory(5);
    EXPECT_EQ(dv()->itemButton(7)->pictureName(), "DV_SidePanel_Icon_5_7.png");
    EXPECT_FALSE(dv()->icon(3)->isRunningAnyAction());
    EXPECT_EQ(dv()->icon(3)->scaleX(), 1);
}

// Icon taps that must not change the category: the chosen one again, another while the strip
// slides, and any icon while the icons are still popping in.
TEST_F(DressupTest, IconTapsThatDoNothing) {
    openCategory(1);
    size_t m = game().mark();
    game().tap(centre(dv()->icon(1)));
    EXPECT_EQ(timesPlayed("button_press.mp3", m), 0) << "the pulsing icon took the tap";
    EXPECT_EQ(dv()->sidePanel()->positionY(), 0);

    game().tap(centre(dv()->icon(2)));
    ASSERT_EQ(dv()->category(), 2);
    wait(0.1);
    game().tap(centre(dv()->icon(4)));   // the strip is sliding out
    EXPECT_EQ(dv()->category(), 2);

    engine::director().replaceScene(Dressup_View::createScene());
    wait(1.1);   // input open, icons 4 to 6 still popping in
    game().tap(centre(dv()->icon(6)) );
    EXPECT_EQ(dv()->category(), 0);
}

// ---- the items -------------------------------------------------------------------------------------------

// In every category: an item goes on its layer with a sparkle, another replaces it, the one worn
// tapped again comes off with a click; the category counts as touched throughout.
TEST_F(DressupTest, EachCategorysItemsDressAndUndressTheirLayer) {
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE("category " + std::to_string(k));
        openCategory(k);
        size_t m = game().mark();
        tapItem(3);
        EXPECT_EQ(worn(k), picture(k, 3));
        EXPECT_EQ(Dressup_Maintain[k], 3);
        EXPECT_TRUE(dv()->categoryTouched(k));
        EXPECT_EQ(timesPlayed("Sparkle_SFx.mp3", m), 1);
        EXPECT_EQ(DV_Hand->completionParticle()->position(), dv()->clothing(k)->position());
        tapItem(7);
        EXPECT_EQ(worn(k), picture(k, 7));
        m = game().mark();
        tapItem(7);
        EXPECT_EQ(worn(k), picture(k, 0));
        EXPECT_EQ(Dressup_Maintain[k], 0);
        EXPECT_EQ(dv()->item(), 0);
        EXPECT_EQ(timesPlayed("Sparkle_SFx.mp3", m), 0);
        EXPECT_EQ(timesPlayed("button_press.mp3", m), 1);
        EXPECT_TRUE(dv()->categoryTouched(k));
        for (int other = 1; other <= 6; ++other) {
            if (other != k) {
                EXPECT_EQ(worn(other), picture(other, 0)) << "category " << other;
            }
        }
    }
}

TEST_F(DressupTest, SwitchingCategoryKeepsWhatWasChosen) {
    openCategory(1);
    tapItem(2);
    openCategory(4);
    tapItem(6);
    openCategory(1);
    EXPECT_EQ(worn(1), picture(1, 2));
    EXPECT_EQ(worn(4), picture(4, 6));
    EXPECT_EQ(dv()->shownItem(1), 2);
    tapItem(2);   // the one it wears: off
    EXPECT_EQ(worn(1), picture(1, 0));
    EXPECT_EQ(worn(4), picture(4, 6));
}

TEST_F(DressupTest, InputIsShutForAFifthOfASecondAfterEveryItemTap) {
    openCategory(1);
    game().tap(centre(dv()->itemButton(1)));
    EXPECT_FALSE(engine::director().eventDispatcher().isEnabled());
    game().tap(centre(dv()->itemButton(2)));   // dropped
    EXPECT_EQ(worn(1), picture(1, 1));
    wait(0.21);
    EXPECT_TRUE(engine::director().eventDispatcher().isEnabled());
}

TEST_F(DressupTest, ADragStartingOnAnItemScrollsTheStripWithoutTappingIt) {
    openCategory(2);
    wait(2.1);   // the strip has scrolled to its left end
    const float x0 = dv()->strip()->container()->positionX();
    const Vec2 from = centre(dv()->itemButton(3));
    game().down(from);
    for (int step = 1; step <= 10; ++step) game().move(from + Vec2{-10.0f * static_cast<float>(step), 0});
    game().up(from + Vec2{-100, 0});
    EXPECT_LT(dv()->strip()->container()->positionX(), x0 - 50);
    EXPECT_EQ(worn(2), picture(2, 0));
    EXPECT_FALSE(dv()->categoryTouched(2));
    EXPECT_TRUE(engine::director().eventDispatcher().isEnabled());
}

// ---- completion ------------------------------------------------------------------------------------------

TEST_F(DressupTest, CompleteOnlyOnceTheSixthCategoryHadATap) {
    for (int k = 1; k <= 5; ++k) {
        openCategory(k);
        tapItem(1);
        tapItem(1);   // taken off again: the category still counts
    }
    wait(0.5);
    EXPECT_FALSE(dv()->isDone());
    EXPECT_FALSE(DV_stn->nextMenu()->isVisible());
    EXPECT_TRUE(events("sound", "file", "cheer.mp3").empty());

    openCategory(6);
    size_t m = game().mark();
    tapItem(2);
    EXPECT_TRUE(dv()->isDone());
    EXPECT_TRUE(DV_stn->nextMenu()->isVisible());
    EXPECT_EQ(timesPlayed("cheer.mp3", m), 1);
    EXPECT_EQ(DV_Hand->cheerParticle()->position(), Vec2(384, 512));
    tapItem(3);
    tapItem(3);
    wait(0.3);
    EXPECT_EQ(timesPlayed("cheer.mp3", m), 1) << "the completion came again";
}

// ---- leaving ---------------------------------------------------------------------------------------------

// Dressup_Maintain holds exactly what the baby wears when the scene is left, by next or by yes.
TEST_F(DressupTest, DressupMaintainHoldsWhatIsWornWhenTheSceneIsLeft) {
    for (const bool byNext : {true, false}) {
        SCOPED_TRACE(byNext ? "next" : "yes");
        relaunch();
        wait(2.1);
        dressFully();
        openCategory(3);
        tapItem(3);            // off again
        openCategory(5);
        tapItem(2);            // changed
        const int expected[7] = {0, 1, 2, 0, 4, 2, 6};
        if (byNext) {
            tap("ZUB_btn_next.png");
            EXPECT_EQ(game().sceneTitle(), "Loading_AD");
        } else {
            back();
            tap("ZUB_btn_yes.png");
            EXPECT_EQ(game().sceneTitle(), "ZUB_Level_Screen");
        }
        for (int k = 1; k <= 6; ++k) EXPECT_EQ(Dressup_Maintain[k], expected[k]) << "category " << k;
    }
}

// ---- what a child's taps must not do ---------------------------------------------------------------------

// A new icon changes the category at once while the old strip still slides out: its items must not
// dress the new category's layer (nor count the category as done).
TEST_F(DressupTest, AnItemTappedWhileTheStripSlidesDoesNothing) {
    // out 0 to 0.5 s, back in with the new items 0.5 to 1 s
    // (in between, the whole strip is below the screen)
    for (double after : {0.0, 0.1, 0.9}) {
        SCOPED_TRACE("tapped " + std::to_string(after) + " s after the new icon");
        relaunch();
        wait(2.1);
        openCategory(1);
        tapItem(4);
        game().tap(centre(dv()->icon(2)));
        wait(after);
        // on the part of the item that is on the screen
        const engine::Rect box = dv()->itemButton(5)->worldBoundingBox();
        ASSERT_GT(box.maxY(), 10) << "the item is off the screen: the case shows nothing";
        game().tap({box.midX(), std::max(box.midY(), 10.0f)});
        frame();
        EXPECT_EQ(worn(2), picture(2, 0));
        EXPECT_FALSE(dv()->categoryTouched(2));
        EXPECT_EQ(worn(1), picture(1, 4));
        EXPECT_TRUE(engine::director().eventDispatcher().isEnabled());
    }
    wait(0.2);
    tapItem(5);   // settled: the tap counts
    EXPECT_EQ(worn(2), picture(2, 5));
}

// The exit popup opened (back key) while a finger is on an item: its let-go neither dresses the
// baby under the paused game nor leaves input shut once no has been pressed.
TEST_F(DressupTest, AnItemHeldWhenThePauseDialogOpensActsOnlyAfterNo) {
    openCategory(1);
    const Vec2 item = centre(dv()->itemButton(3));
    game().down(item);
    back();
    ASSERT_EQ(open_check, 1);
    game().up(item);
    wait(0.5);
    EXPECT_EQ(worn(1), picture(1, 0)) << "dressed under the paused game";
    EXPECT_TRUE(engine::director().eventDispatcher().isEnabled()) << "input shut under the pause dialog";
    tap("ZUB_btn_no.png");
    wait(0.3);
    EXPECT_EQ(worn(1), picture(1, 3)) << "the let-go was lost";
    EXPECT_TRUE(engine::director().eventDispatcher().isEnabled()) << "input left shut after no";
    tapItem(4);
    EXPECT_EQ(worn(1), picture(1, 4));
}

TEST_F(DressupTest, AStripDraggedWhenThePauseDialogOpensStandsStill) {
    openCategory(2);
    wait(2.1);
    const float x0 = dv()->strip()->container()->positionX();
    const Vec2 from = centre(dv()->itemButton(3));
    game().down(from);
    back();
    for (int step = 1; step <= 10; ++step) game().move(from + Vec2{-10.0f * static_cast<float>(step), 0});
    game().up(from + Vec2{-100, 0});
    EXPECT_EQ(dv()->strip()->container()->positionX(), x0);
    tap("ZUB_btn_no.png");
    wait(0.5);
    EXPECT_EQ(worn(2), picture(2, 0));
    EXPECT_TRUE(engine::director().eventDispatcher().isEnabled());
}

// A child tapping items for minutes: every tap makes a sparkle, and neither the node count nor the
// memory in use may grow with the taps.
TEST_F(DressupTest, AThousandItemTapsKeepNodesAndMemoryFlat) {
    openCategory(1);
    auto tapMany = [&](int n) {
        for (int t = 0; t < n; ++t) tapItem(1 + t % 2);   // alternate: every tap puts an item on
    };
    tapMany(100);
    wait(3);   // the bursts of the warm-up have played out
    // The pictures decoded ahead for the activity fill the picture cache on its workers; that is
    // no growth of the taps.
    engine::assets().waitForDecodes();
    const size_t nodes = engine::Node::liveCount();
    const size_t handChildren = DV_Hand->children().size();
    const size_t heap = mallinfo2().uordblks;
    const size_t m = game().mark();
    tapMany(1000);
    wait(3);
    EXPECT_EQ(timesPlayed("Sparkle_SFx.mp3", m), 1000);
    EXPECT_LE(engine::Node::liveCount(), nodes + 2);
    EXPECT_LE(DV_Hand->children().size(), handChildren + 2);
    // The trace kept in memory grows with every event; allow it, not a particle system per tap.
    const size_t traceAllowance = 1000 * 2048;
    EXPECT_LT(mallinfo2().uordblks, heap + traceAllowance) << "memory grew by "
                                                           << (mallinfo2().uordblks - heap) / 1024 << " KB";
}

}  // namespace
}  // namespace dressuptest
