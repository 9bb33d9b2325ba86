// The banana milk popup played over a stand-in for the meal: three cuts, the pieces onto the plate
// and into the blender, powder, liquid, close, on and off, the bottle, the pour, close and close;
// every gesture refused at the steps it does not belong to; things let go away go back.
#include "game/activities/eating/banana_juice.h"

#include <functional>
#include <string>

#include <tuple>

#include "tests/game/activities/eating/kitchen_popup_fixture.h"

namespace kitchentest {
namespace {

using namespace kitchen::banana;

class BananaTest : public KitchenPopupTest<Banana_Juice> {
protected:
    Banana_Juice* banana() { return popup(); }

    static bool onTheScreen(Vec2 p) { return p.x >= 0 && p.x <= 768 && p.y >= 0 && p.y <= 1024; }
    // Where the finger lifts or lowers the lid: above its middle, wherever the lid is.
    Vec2 lid() { return onScreen(named("lid")) + Vec2{0, 150}; }
    // Where a touch lifts or lowers the lid (on the screen, the popup not squeezed).
    engine::Rect lidArea() {
        const engine::Rect box = named("lid")->worldBoundingBox();
        return {box.minX(), box.midY() + kLidAreaAboveMidRaw, kLidAreaRaw.x, kLidAreaRaw.y};
    }
    // Where a tool is held to pour into the open blender (the plate a little higher).
    Vec2 mouth(float aboveMid) {
        const engine::Rect b = named("blender")->worldBoundingBox();
        return {b.minX() + 100, b.midY() + aboveMid + 50};
    }
    // The two tools overlap where they wait; each is taken at an edge of its own.
    Vec2 powderTool() { return onScreen(named("powder_tool")) + Vec2{0, -70}; }
    Vec2 packet() { return onScreen(named("packet")) + Vec2{0, 80}; }

    void cut() {
        game().down(centre("knife"));
        const Vec2 line = centre("cut_line");
        game().move(line);
        game().up(line);
        wait(0.6);
    }
    void cutAll() {
        for (int i = 0; i < 3; ++i) cut();
        wait(1.0);   // the banana gives way to the pieces, the plate comes up
    }
    void piecesOnPlate() {
        carry(centre("cut_pieces"), centre("plate"));
        wait(1.1);   // the plate leaves, the blender comes in
    }
    void tapLid() {
        tapAt(lid());
        wait(0.6);
    }
    void tipPlate() {
        carry(centre("plate"), mouth(kPlateMouthAboveMidRaw));
        wait(2.1);
    }
    void pourPowder() {
        carry(powderTool(), mouth(kToolMouthAboveMidRaw));
        wait(4.2);
    }
    void pourLiquid() {
        carry(packet(), mouth(kToolMouthAboveMidRaw));
        wait(4.0);
    }
    void tapSwitch() {
        tapAt(onScreen(named("switch")));
        wait(0.2);
    }
    void tapCap() {
        tapAt(onScreen(named("cap")));
        wait(1.6);
    }
    void pourJug() {
        carry(onScreen(named("jug")) + Vec2{0, 20}, centre("bottle"));
        wait(2.5);
    }
};

TEST_F(BananaTest, PlaysEveryStepToItsPop) {
    cutAll();
    EXPECT_EQ(banana()->cutCount(), 3);
    EXPECT_EQ(banana()->knifePhase(), kPiecesCut);
    EXPECT_EQ(named("cut_pieces")->opacity(), 255);
    piecesOnPlate();
    EXPECT_EQ(banana()->knifePhase(), kPiecesOnPlate);
    EXPECT_EQ(named("blender")->position().x, 230) << "the blender has come in";
    tapLid();
    EXPECT_EQ(banana()->step(), Blender_Open);
    tipPlate();
    EXPECT_EQ(banana()->step(), Banana_In);
    pourPowder();
    EXPECT_EQ(banana()->step(), Powder_In);
    pourLiquid();
    EXPECT_EQ(banana()->step(), Liquid_In);
    tapLid();
    EXPECT_EQ(banana()->step(), Blender_Closed) << "the first close leads to the switch";
    size_t m = game().mark();
    tapSwitch();
    EXPECT_EQ(banana()->step(), Blending);
    EXPECT_EQ(timesPlayed("mixer_sound.mp3", m), 1);
    tapSwitch();
    EXPECT_EQ(banana()->step(), Blending) << "the switch turns off only after 3 s";
    wait(3);
    tapSwitch();
    EXPECT_EQ(banana()->step(), Switched_Off);
    EXPECT_EQ(named("blender")->scaleY(), 1);
    wait(2);   // the bottle grows in
    tapCap();
    EXPECT_EQ(banana()->step(), Bottle_Open);
    tapLid();
    EXPECT_EQ(banana()->step(), Ready_To_Pour);
    pourJug();
    EXPECT_EQ(banana()->step(), Liquid_In);
    EXPECT_TRUE(banana()->jugEmptied());
    tapLid();
    EXPECT_EQ(banana()->step(), Poured) << "the close after the pour leads to the cap";
    tapCap();
    EXPECT_EQ(banana()->step(), Done);
    EXPECT_FALSE(popped());
    wait(1.0);
    EXPECT_TRUE(popped());
    EXPECT_TRUE(View_Done_Check);
    // the pour goes on to "poured" at once and back to "liquid in" (close the blender) at its end
    EXPECT_EQ(stagesTraced("Banana_Juice"),
              (std::vector<int>{Blender_Open, Banana_In, Powder_In, Liquid_In, Blender_Closed, Blending, Switched_Off,
                                Bottle_Open, Ready_To_Pour, Poured, Liquid_In, Poured, Done}));
}

TEST_F(BananaTest, ThingsLetGoAwayGoBack) {
    carry(centre("knife"), {100, 900});   // a knife that misses the line
    EXPECT_EQ(banana()->cutCount(), 0);
    EXPECT_TRUE(named("knife")->isVisible());
    cutAll();
    carry(centre("cut_pieces"), {100, 900});
    EXPECT_TRUE(named("cut_pieces")->isVisible());
    EXPECT_EQ(banana()->knifePhase(), kPiecesCut);
    piecesOnPlate();
    tapLid();
    carry(centre("plate"), {600, 150});
    EXPECT_EQ(named("plate")->position(), Vec2(540, 320)) << "the plate goes back to its place";
    EXPECT_EQ(banana()->step(), Blender_Open);
    tipPlate();
    EXPECT_EQ(banana()->step(), Banana_In);
}

// Played once through; at each step every other gesture is tried first and must change nothing.
TEST_F(BananaTest, TheStepsRefuseToRunOutOfOrder) {
    struct Gesture {
        const char* name;
        std::function<Vec2()> from;
        std::function<Vec2()> to;   // null: a tap
        std::function<bool(Vec2)> covers = nullptr;  // where a finger plays it, if wider than a picture
    };
    const Gesture gestures[] = {
        {"lid", [this] { return lid(); }, nullptr, [this](Vec2 p) { return lidArea().containsPoint(p); }},
        {"plate", [this] { return centre("plate"); }, [this] { return mouth(kPlateMouthAboveMidRaw); },
         [this](Vec2 p) { return named("plate")->worldBoundingBox().containsPoint(p); }},
        {"powder", [this] { return powderTool(); }, [this] { return mouth(kToolMouthAboveMidRaw); }},
        {"packet", [this] { return packet(); }, [this] { return mouth(kToolMouthAboveMidRaw); }},
        {"switch", [this] { return onScreen(named("switch")); }, nullptr},
        {"cap", [this] { return onScreen(named("cap")); }, nullptr},
        {"jug", [this] { return onScreen(named("jug")) + Vec2{0, 20}; }, [this] { return centre("bottle"); }},
    };
    auto refuseAllBut = [&](const std::string& right) {
        const int step = banana()->step();
        std::function<bool(Vec2)> rightCovers;
        for (const Gesture& g : gestures)
            if (g.name == right) rightCovers = g.covers;
        for (const Gesture& g : gestures) {
            if (g.name == right) continue;
            const Vec2 from = g.from();
            if (!onTheScreen(from)) continue;   // nothing a finger can reach
            // A finger where the right gesture is played (the plate over the waiting tools, the
            // open lid's area over the switch) plays it.
            if (rightCovers && rightCovers(from)) continue;
            if (g.to) carry(from, g.to());
            else tapAt(from);
            wait(0.1);
            EXPECT_EQ(banana()->step(), step) << g.name << " at step " << step;
            EXPECT_FALSE(banana()->isDragging()) << g.name << " at step " << step;
        }
    };
    cutAll();
    piecesOnPlate();
    refuseAllBut("lid");
    tapLid();
    refuseAllBut("plate");
    tipPlate();
    refuseAllBut("powder");
    pourPowder();
    refuseAllBut("packet");
    pourLiquid();
    refuseAllBut("lid");
    tapLid();
    refuseAllBut("switch");
    tapSwitch();
    wait(3);
    refuseAllBut("switch");
    tapSwitch();
    wait(2);
    refuseAllBut("cap");
    tapCap();
    refuseAllBut("lid");
    tapLid();
    refuseAllBut("jug");
    pourJug();
    refuseAllBut("lid");
    tapLid();
    refuseAllBut("cap");
    tapCap();
    wait(1.0);
    EXPECT_TRUE(popped());
}

// The popup's own script plays it to its pop, also squeezed under a banner on a tall frame: the
// meal's autoplay takes its steps from it.
TEST_F(BananaTest, ItsScriptPlaysItToItsPopOnAnyFrame) {
    for (auto [w, h, banner] : {std::tuple{768, 1024, 0}, std::tuple{1536, 2048, 100}}) {
        relaunchOn(w, h, banner);
        wait(1.1);   // the banner squeezes the popup once its height is known
        playScript("banana_juice.script");
        EXPECT_TRUE(popped()) << w << "x" << h << " under a banner of " << banner;
        EXPECT_TRUE(View_Done_Check);
    }
}

}  // namespace
}  // namespace kitchentest
