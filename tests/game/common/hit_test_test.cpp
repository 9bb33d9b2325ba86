// Object_Touch on both branches (a child of the tested space follows its scale and rotation; a
// picture further down is taken unscaled around its converted position), edges included; and
// Appriciation keeping one praise voice at a time, drawn with the engine's generator.
#include <gtest/gtest.h>

#include <set>

#include "common_fixture.h"
#include "engine/scene/layer.h"
#include "game/common/hit_test.h"

using namespace engine;
using commontest::GameTest;

namespace {

// Checks touch tests against boxes worked out by hand, then the praise voices. The geometry tests
// build a small node tree with no running scene, call Object_Touch on points at or just past the
// edges, and expect the edges themselves to hit. Points are given in the tested space's own
// coordinates, which matters once that space is moved. The praise tests follow Stop_SFX, the
// shared id of the latest voice, and replay the engine's random draw from the same seed.
struct Case {
    const char* what;
    Vec2 point;
    bool hit;
};

class HitTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        space = root.addChild(Layer::create());
    }
    // The centre anchor makes the position the middle of the box, so its edges lie half the size
    // to either side.
    Node* picture(Node* parent, Vec2 at, Size size) {
        Node* n = parent->addChild(Node::create());
        n->setContentSize(size);
        n->setAnchorPoint({0.5f, 0.5f});
        n->setPosition(at);
        return n;
    }
    Scene root;
    Layer* space = nullptr;
};

// The 100 x 50 picture doubles to 200 x 100 around (200, 300), so half a unit past the right edge
// at 300 must already miss.
TEST_F(HitTest, AChildOfTheSpaceIsTestedWithItsScaledBox) {
    Node* t = picture(space, {200, 300}, {100, 50});
    t->setScale(2);  // box 100..300 x 250..350
    for (const Case& c : {Case{"lower-left corner", {100, 250}, true}, Case{"upper-right corner", {300, 350}, true},
                          Case{"just right of the edge", {300.5f, 300}, false},
                          Case{"inside the scale only", {290, 340}, true},
                          Case{"just above the edge", {200, 350.5f}, false}})
        EXPECT_EQ(Object_Touch(space, t, c.point), c.hit) << c.what;
}

// (290, 300) lies inside the unrotated box and has to miss here, which shows that the test turns
// with the picture.
TEST_F(HitTest, AChildOfTheSpaceFollowsItsRotation) {
    Node* t = picture(space, {200, 300}, {100, 50});
    t->setScale(2);
    t->setRotation(90);  // the 200 x 100 box stands up: 150..250 x 200..400
    for (const Case& c : {Case{"top of the standing box", {200, 400}, true},
                          Case{"left edge of the standing box", {150, 390}, true},
                          Case{"where the lying box was", {290, 300}, false},
                          Case{"below", {200, 199}, false}})
        EXPECT_EQ(Object_Touch(space, t, c.point), c.hit) << c.what;
}

// The parent's scale moves the centre, 100 + 2 * 10 and 100 + 2 * 20, but does not enlarge the
// box. The picture's own scale and rotation are ignored too, leaving 40 x 30 around (120, 140):
// 100..140 x 125..155.
TEST_F(HitTest, ADeeperPictureIsTestedUnscaledAroundItsConvertedPosition) {
    Node* box = space->addChild(Node::create());
    box->setPosition(100, 100);
    box->setScale(2);
    Node* t = picture(box, {10, 20}, {40, 30});  // world centre (120, 140)
    t->setScale(5);
    t->setRotation(30);
    for (const Case& c : {Case{"centre", {120, 140}, true}, Case{"lower-left corner", {100, 125}, true},
                          Case{"upper-right corner", {140, 155}, true},
                          Case{"covered by the scaled picture only", {141, 140}, false},
                          Case{"below", {120, 124.5f}, false}})
        EXPECT_EQ(Object_Touch(space, t, c.point), c.hit) << c.what;
}

TEST_F(HitTest, TheConvertedPositionLandsInTheTestedSpace) {
    // Shifting the space by 50 separates world from local coordinates. World (120, 90) becomes
    // (70, 90), so a test that forgot to convert would hit the last point and miss the first.
    space->setPosition(50, 0);
    Layer* other = root.addChild(Layer::create());
    Node* box = other->addChild(Node::create());
    box->setPosition(100, 100);
    box->setRotation(90);  // clockwise: local (10, 20) lies at world (120, 90)
    Node* t = picture(box, {10, 20}, {40, 30});
    // in the space (shifted by 50): centre (70, 90), box 50..90 x 75..105
    for (const Case& c : {Case{"centre", {70, 90}, true}, Case{"corner", {90, 105}, true},
                          Case{"world point of the centre", {120, 90}, false}})
        EXPECT_EQ(Object_Touch(space, t, c.point), c.hit) << c.what;
}

TEST_F(HitTest, NoTargetOrNoSpaceHitsNothing) {
    Node* t = picture(space, {0, 0}, {10, 10});
    EXPECT_FALSE(Object_Touch(space, nullptr, {0, 0}));
    EXPECT_FALSE(Object_Touch(nullptr, t, {0, 0}));
}

class Praise : public GameTest {};

TEST_F(Praise, ASecondPraiseCutsTheFirstOff) {
    Appriciation();
    const EffectId first = Stop_SFX;
    // Id 0 would mean that no voice had started, and the checks below would prove nothing.
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(sound().isPlaying(first));
    Appriciation();
    EXPECT_NE(Stop_SFX, first);
    EXPECT_FALSE(sound().isPlaying(first));
    ASSERT_EQ(sound().playing().size(), 1u);
    EXPECT_EQ(sound().playing().begin()->first, Stop_SFX);
}

TEST_F(Praise, TheVoiceIsTheEnginesDrawFromOneToSeven) {
    for (uint32_t seed : {1u, 2u, 77u, 9001u}) {
        // A second generator with the same seed predicts the choice. This holds as long as
        // Appriciation makes this draw first after seeding; another draw ahead of it would shift
        // the result.
        Random expect(seed);
        engine::random().seed(seed);
        const size_t from = mark();
        Appriciation();
        const auto files = played(from);
        ASSERT_EQ(files.size(), 1u);
        // The draw runs from 1 to 7 and the array from 0 to 6, hence the minus one.
        EXPECT_EQ(files[0], kPraiseVoices[expect.range(1, 7) - 1]) << "seed " << seed;
    }
}

TEST_F(Praise, EveryVoiceComesUpAndNothingElse) {
    std::set<std::string> heard;
    for (int i = 0; i < 200; ++i) {
        const size_t from = mark();
        Appriciation();
        for (const auto& f : played(from)) heard.insert(f);
    }
    // Comparing whole sets works both ways: a voice that never came up and a file outside the list
    // both fail. With seven equally likely voices, missing one in 200 draws is practically
    // impossible.
    EXPECT_EQ(heard, std::set<std::string>(std::begin(kPraiseVoices), std::end(kPraiseVoices)));
}

}  // namespace
