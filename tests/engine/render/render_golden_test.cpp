// Golden images of what the renderer draws: sprites with their transforms, tints and order, text
// and widgets; bars; the x-ray clipping; wave grids; an erased render texture; particles; and the
// four transitions. Each scene set is one picture under tests/engine/render/golden.
#include <gtest/gtest.h>

#include "engine/director/director.h"
#include "engine/render/renderer.h"
#include "engine/scene/effects.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "engine/scene/widgets.h"
#include "tests/engine/render/render_support.h"

using namespace engine;
using rendertest::expectGolden;

namespace {

constexpr Color4B kBackdrop{40, 40, 60, 255};

class Golden : public ::testing::Test {
protected:
    void SetUp() override {
        resetDirector();
        pics.add("quad.png", rendertest::quadrants(24, 16));
        pics.add("white.png", rendertest::solid(8, 8, {255, 255, 255, 255}));
        pics.add("disc.png", rendertest::disc(20, 20, {255, 255, 255, 255}));
        pics.add("red_disc.png", rendertest::disc(20, 20, {230, 40, 40, 255}));
        pics.add("green_disc.png", rendertest::disc(20, 20, {40, 200, 60, 255}));
        pics.add("blue_disc.png", rendertest::disc(20, 20, {50, 80, 240, 255}));
        pics.add("bar.png", bar(40, 8));
        pics.add("lines.png", lines(96, 64));
    }
    void TearDown() override { resetDirector(); }

    // A bar picture with a lighter top half so that a cut shows which part stayed.
    static Image bar(int w, int h) {
        Image img = rendertest::solid(w, h, {250, 180, 30, 255});
        for (int y = 0; y < h / 2; ++y)
            for (int x = 0; x < w; ++x) img.pixels[static_cast<size_t>(y) * w + x] = rendertest::premul({255, 230, 140, 255});
        return img;
    }
    // Grid lines every 8 pixels on a translucent sheet: waves bend them visibly.
    static Image lines(int w, int h) {
        Image img = rendertest::solid(w, h, {60, 120, 200, 160});
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (x % 8 == 0 || y % 8 == 0)
                    img.pixels[static_cast<size_t>(y) * w + x] = rendertest::premul({255, 255, 255, 255});
        return img;
    }
    Sprite* put(Node* parent, const std::string& pic, float x, float y, int z = 0) {
        auto s = Sprite::create(pic);
        s->setPosition(x, y);
        return parent->addChild(std::move(s), z);
    }
    Image draw(Node* root, int w, int h) {
        Image img = rendertest::solid(w, h, kBackdrop);
        renderer.renderNode(img, root);
        return img;
    }

    rendertest::SyntheticPictures pics;
    Renderer renderer;
};

TEST_F(Golden, SpritesTextAndWidgets) {
    setFontRenderer(std::make_unique<rendertest::BlockFont>());
    Node root;
    // Top row: plain, turned and grown, mirrored, upside down and turned back.
    put(&root, "quad.png", 16, 80);
    Sprite* s = put(&root, "quad.png", 48, 80);
    s->setRotation(30);
    s->setScale(1.5f);
    put(&root, "quad.png", 84, 80)->setFlippedX(true);
    s = put(&root, "quad.png", 112, 80);
    s->setFlippedY(true);
    s->setRotation(-45);
    // Middle row: half opacity, orange tint, stretched from its corner, blue tint faded and turned.
    put(&root, "quad.png", 16, 50)->setOpacity(128);
    put(&root, "quad.png", 48, 50)->setColor({255, 140, 0});
    s = put(&root, "quad.png", 66, 44);
    s->setAnchorPoint({0, 0});
    s->setScale(1.2f, 0.5f);
    s = put(&root, "quad.png", 112, 50);
    s->setColor({80, 80, 255});
    s->setOpacity(180);
    s->setRotation(60);
    // Bottom row: order (green added last but under red by z, blue on top by global order), a
    // label, a button and a menu item.
    put(&root, "red_disc.png", 12, 14, 1);
    put(&root, "blue_disc.png", 20, 18)->setGlobalZOrder(1);
    put(&root, "green_disc.png", 26, 12);
    auto label = Label::create("Hi 5", "fonts/arial.ttf", 10);
    label->setColor({255, 255, 0});
    label->setPosition(56, 14);
    root.addChild(std::move(label));
    auto button = Button::create("disc.png");
    button->setPosition(84, 14);
    button->setColor({200, 255, 200});
    root.addChild(std::move(button));
    auto menu = Menu::create(MenuItem::create("quad.png", "quad.png", nullptr));
    menu->setPosition(0, 0);
    menu->setContentSize(Size(128, 96));
    menu->children().front()->setPosition(112, 14);
    root.addChild(std::move(menu));
    Image img = draw(&root, 128, 96);
    setFontRenderer(nullptr);
    expectGolden(img, "sprites");
}

TEST_F(Golden, ProgressBars) {
    struct Bar {
        Vec2 midpoint, rate;
        float percent;
        float x, y;
    } bars[] = {
        {{0, 1}, {1, 0}, 30, 28, 56},   // loading bar filling from the left
        {{1, 0}, {1, 0}, 60, 28, 40},   // heart line anchored at the right edge
        {{1, 0}, {0, 1}, 50, 28, 24},   // fills upward from the bottom
        {{0.5f, 0.5f}, {1, 1}, 70, 28, 8},
    };
    Node root;
    for (const Bar& b : bars) {
        auto p = ProgressTimer::create("bar.png");
        p->setMidpoint(b.midpoint);
        p->setBarChangeRate(b.rate);
        p->setPercentage(b.percent);
        p->setPosition(b.x, b.y);
        root.addChild(std::move(p));
    }
    expectGolden(draw(&root, 56, 64), "bars");
}

TEST_F(Golden, ClippingXrayAndInvertedStencils) {
    pics.add("body.png", rendertest::disc(40, 48, {230, 170, 140, 255}));
    pics.add("bones.png", rendertest::quadrants(30, 40));
    Node root;
    // The x-ray window: bones under a body, seen only through the lens and only inside the body.
    auto outer = ClippingNode::create();
    outer->setAlphaThreshold(0.05f);
    put(outer.get(), "bones.png", 32, 32, -1);
    auto inner = ClippingNode::create();
    inner->setInverted(true);
    inner->setAlphaThreshold(0.05f);
    auto character = Layer::create();
    put(character.get(), "body.png", 32, 32);
    auto lens = Node::create();
    put(lens.get(), "disc.png", 40, 24, 5);
    inner->setStencil(std::move(lens));
    Layer* body = inner->addChild(std::move(character));
    outer->setStencilRef(body);
    outer->addChild(std::move(inner));
    root.addChild(std::move(outer));
    // A plain stencil with a turned quad inside it, threshold off (the disc's whole coverage).
    auto plain = ClippingNode::create();
    plain->setPosition(64, 0);
    auto st = Sprite::create("disc.png");
    st->setPosition(32, 32);
    st->setScale(2);
    plain->setStencil(std::move(st));
    Sprite* q = put(plain.get(), "quad.png", 32, 32);
    q->setScale(2.5f);
    q->setRotation(20);
    root.addChild(std::move(plain));
    expectGolden(draw(&root, 128, 64), "clipping");
}

TEST_F(Golden, WaveGrids) {
    struct Wave {
        bool horizontal, vertical;
        double time;
    } waves[] = {{true, false, 0.1}, {true, false, 0.35}, {false, true, 0.2}, {true, true, 0.2}};
    std::vector<Image> tiles;
    for (const Wave& w : waves) {
        Node root;
        auto grid = GridNode::create();
        grid->setContentSize(Size(96, 64));
        auto& wv = grid->waves();
        wv.active = true;
        wv.horizontal = w.horizontal;
        wv.vertical = w.vertical;
        wv.time = w.time;
        wv.amplitude = 5;
        Sprite* s = put(grid.get(), "lines.png", 48, 32);
        s->setScale(0.9f);
        root.addChild(std::move(grid));
        tiles.push_back(draw(&root, 96, 64));
    }
    expectGolden(rendertest::tileRow(tiles), "waves");
}

TEST_F(Golden, ErasedRenderTextureOverAPicture) {
    Renderer::installRenderTexturePainter();
    Node root;
    Sprite* under = put(&root, "quad.png", 32, 32);
    under->setScale(2.5f);
    auto dirt = RenderTexture::create(64, 64);
    dirt->setPosition(32, 32);
    RenderTexture* rt = root.addChild(std::move(dirt));
    // Dust: the texture cleared brown, a tinted disc drawn in with the normal blend.
    rt->begin();
    rt->clear(0.45f, 0.35f, 0.2f, 0.9f);
    auto spot = Sprite::create("disc.png");
    spot->setColor({90, 70, 40});
    spot->setPosition(48, 48);
    rt->drawNode(spot.get());
    // A wiping stroke of erasing stamps, the last ones half-opaque.
    auto brush = Sprite::create("disc.png");
    brush->blendSrc = 0;
    brush->blendDst = 0x303;
    for (int i = 0; i < 12; ++i) {
        brush->setPosition(10.0f + i * 4, 14.0f + i * 3);
        brush->setOpacity(i < 8 ? 255 : 128);
        rt->drawNode(brush.get());
    }
    rt->end();
    expectGolden(draw(&root, 64, 64), "render_texture");
}

TEST_F(Golden, ParticlesTintedTurnedAndBlended) {
    struct One {
        Color4F color;
        float size, spin;
        BlendFunc blend;
        Vec2 at;
    } ones[] = {
        {{1, 0.3f, 0.2f, 1}, 16, 0, BlendFunc::alphaPremultiplied(), {12, 40}},
        {{0.2f, 0.6f, 1, 0.6f}, 20, 0, BlendFunc::alphaPremultiplied(), {36, 40}},
        {{1, 0.8f, 0.2f, 1}, 18, 30, BlendFunc::additive(), {60, 40}},
        {{0.3f, 1, 0.3f, 0.8f}, 14, 45, BlendFunc::additive(), {84, 40}},
    };
    auto scene = Scene::create();
    Scene* sc = scene.get();
    director().runWithScene(std::move(scene));
    put(sc, "blue_disc.png", 60, 40)->setScale(1.2f);  // under the additive ones
    for (const One& o : ones) {
        auto cfg = std::make_shared<ParticleConfig>();
        cfg->valid = true;
        cfg->maxParticles = 1;
        cfg->life = 0.5f;  // one particle, born at 0.5 s
        cfg->startSize = cfg->endSize = o.size;
        cfg->startSpin = cfg->endSpin = o.spin;
        cfg->startColor = cfg->endColor = o.color;
        cfg->blend = o.blend;
        cfg->texture = pics.get("quad.png");
        auto ps = std::make_unique<ParticleSystem>(cfg, "test.plist");
        ps->setPosition(o.at);
        sc->addChild(std::move(ps));
    }
    // A small burst in a row below, all from one place.
    auto cfg = std::make_shared<ParticleConfig>();
    cfg->valid = true;
    cfg->maxParticles = 12;
    cfg->life = 1;
    cfg->speed = 30;
    cfg->angle = 0;
    cfg->angleVar = 0;
    cfg->startSize = cfg->endSize = 6;
    cfg->startColor = cfg->endColor = Color4F{1, 1, 0.5f, 1};
    cfg->blend = BlendFunc::additive();
    cfg->texture = pics.get("disc.png");
    auto burst = std::make_unique<ParticleSystem>(cfg, "burst.plist");
    burst->setPosition(8, 12);
    sc->addChild(std::move(burst));
    for (int i = 0; i < 40; ++i) director().advance(1.0 / 60);
    expectGolden(draw(sc, 96, 56), "particles");
}

TEST_F(Golden, TheFourTransitions) {
    struct Step {
        Transition t;
        double at;
    } steps[] = {{Transition::fade(1), 0.3},        {Transition::fade(1), 0.7},
                 {Transition::slideInRight(1), 0.3}, {Transition::splitColumns(1), 0.3},
                 {Transition::splitRows(1), 0.3}};
    auto makeScene = [this](const std::string& bg, const std::string& mark) {
        auto sc = Scene::create();
        Sprite* b = put(sc.get(), bg, 384, 512);
        b->setScale(96, 128);
        put(sc.get(), mark, 300, 600)->setScale(16);
        return sc;
    };
    pics.add("orange.png", rendertest::solid(8, 8, {240, 150, 40, 255}));
    pics.add("teal.png", rendertest::solid(8, 8, {30, 160, 150, 255}));
    std::vector<Image> tiles;
    for (const Step& s : steps) {
        resetDirector();
        director().setFrameSize(Size(48, 64));
        director().runWithScene(makeScene("orange.png", "quad.png"));
        director().replaceScene(makeScene("teal.png", "disc.png"), s.t);
        director().advance(s.at);
        ASSERT_TRUE(director().inTransition());
        Image frame;
        renderer.renderFrame(frame);
        tiles.push_back(std::move(frame));
    }
    expectGolden(rendertest::tileRow(tiles), "transitions");
}

}  // namespace
