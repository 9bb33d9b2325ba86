// Frame render time of a busy scene (an opaque background, four half-transparent full-screen
// layers, 150 small alpha sprites, ten turned/scaled/tinted 200 x 200 sprites, a wave grid, a few
// parked pictures) on our pixman renderer, against a memcpy of the same pixel traffic and against
// SDL2's software renderer drawing the same list; and a 300-stamp erase stroke into a 768 x 1024
// render texture. The last entry, BM_Ratios, reports the ratios of this run.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/director/director.h"
#include "engine/render/renderer.h"
#include "engine/scene/effects.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

// ---- pictures made here, served through the asset root ------------------------------------------

uint32_t premul(int r, int g, int b, int a) {
    // Adding 127 before the division rounds to the nearest value instead of truncating: 250 at
    // alpha 220 gives 55127 / 255 = 216. The packed word holds alpha in the top byte, then red,
    // green and blue, the order in which the SDL benchmark takes it apart again.
    auto m = [a](int v) { return static_cast<uint32_t>((v * a + 127) / 255); };
    return (static_cast<uint32_t>(a) << 24) | (m(r) << 16) | (m(g) << 8) | m(b);
}

// Fills a picture procedurally, so the benchmark needs no art files and every run draws the same
// pixels. `kind` picks the pattern; any value outside 0 to 3 gives the water.
Image makePicture(int w, int h, int kind) {
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t p = 0;
            switch (kind) {
                case 0: p = premul(x * 255 / w, y * 255 / h, 160, 255); break;            // background
                case 1: p = premul(255, (x + y) & 255, 80, 128); break;                   // half layer
                case 2: {                                                                 // soft disc
                    const double d = std::hypot(x + 0.5 - w / 2.0, y + 0.5 - h / 2.0);
                    // Alpha is 220 inside the disc, falls to 0 over the last pixel before the rim
                    // and stays 0 in the corners. In the 48-pixel dot, pixel (0, 24) lies 23.505
                    // from the centre, so 0.495 * 220 gives 108.
                    const int a = static_cast<int>(std::clamp(w / 2.0 - d, 0.0, 1.0) * 220);
                    p = premul(250, 220, 90, a);
                    break;
                }
                case 3: p = premul((x / 25) * 30, (y / 25) * 30, 200, 255); break;        // turned card
                default: p = premul(40, 120, 220, 180 + (y % 16) * 4); break;             // water
            }
            img.pixels[static_cast<size_t>(y) * w + x] = p;
        }
    return img;
}

// Serves the pictures from memory: the decoder looks a file's name up in `images_`, and the files
// under the root are mere one-byte placeholders. The decoder captures `this`, so the object must
// stay put while pictures can still be asked for.
class Pictures {
public:
    Pictures() {
        // The process id keeps two simultaneous runs apart; otherwise the first to finish would
        // delete the other's directory.
        root_ = std::filesystem::temp_directory_path() / ("nursery-render-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_);
        assets().setRoot(root_);
        assets().setImageDecoder([this](const std::filesystem::path& f) -> ImagePtr {
            auto it = images_.find(f.filename().string());
            return it == images_.end() ? nullptr : it->second;
        });
        add("bg.png", makePicture(768, 1024, 0));
        add("layer.png", makePicture(768, 1024, 1));
        add("dot.png", makePicture(48, 48, 2));
        add("card.png", makePicture(200, 200, 3));
        add("water.png", makePicture(768, 256, 4));
        add("brush.png", makePicture(64, 64, 2));
    }
    ~Pictures() {
        // With an error code `remove_all` reports failure instead of throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    const std::map<std::string, ImagePtr>& all() const { return images_; }

private:
    void add(const std::string& name, Image img) {
        images_[name] = std::make_shared<const Image>(std::move(img));
        std::ofstream(root_ / name).put('\0');
    }
    std::filesystem::path root_;
    std::map<std::string, ImagePtr> images_;
};

// Built on the first call, which also sets the asset root and decoder. Call it before creating any
// sprite by picture name.
Pictures& pictures() {
    static Pictures p;
    return p;
}

// ---- the busy scene --------------------------------------------------------------------------------

struct Busy {
    // Both pointers are borrowed: the running scene owns the nodes, so they are valid only until
    // `resetDirector()`.
    Scene* scene = nullptr;
    GridNode* grid = nullptr;
};

// Builds the same scene on each call, with positions computed from the index rather than drawn at
// random, so the renderers compared get equal work.
Busy buildBusyScene() {
    pictures();
    resetDirector();
    director().setFrameSize(Size(768, 1024));
    auto scene = Scene::create();
    Busy b;
    b.scene = scene.get();
    scene->addChild(Sprite::create("bg.png"))->setPosition(384, 512);
    for (int i = 0; i < 4; ++i) {
        Sprite* l = scene->addChild(Sprite::create("layer.png"));
        l->setPosition(384, 512);
        // Opacities 200, 170, 140 and 110, on top of the picture's own alpha of 128.
        l->setOpacity(200 - i * 30);
    }
    auto grid = GridNode::create();
    b.grid = grid.get();
    grid->waves().active = true;
    grid->addChild(Sprite::create("water.png"))->setPosition(384, 128);
    scene->addChild(std::move(grid));
    for (int i = 0; i < 150; ++i) {
        Sprite* s = scene->addChild(Sprite::create("dot.png"));
        // 53 shares no factor with 720, nor 97 with 976, so no column or row repeats within the
        // 150 dots. Centres stay within 24 to 743 across and 24 to 999 up.
        s->setPosition(static_cast<float>(24 + (i * 53) % 720), static_cast<float>(24 + (i * 97) % 976));
    }
    for (int i = 0; i < 10; ++i) {
        Sprite* s = scene->addChild(Sprite::create("card.png"));
        s->setPosition(static_cast<float>(120 + (i % 4) * 170), static_cast<float>(160 + (i / 4) * 300));
        // Angles run from 13 to 274 degrees in steps of 29 and none is a multiple of 90, so no
        // card can be drawn as an upright rectangle.
        s->setRotation(13.0f + i * 29.0f);
        s->setScale(0.8f + 0.05f * i);
        s->setColor({255, static_cast<uint8_t>(150 + i * 10), 200});
    }
    for (Vec2 park : {Vec2(10000, 10000), Vec2(100000000, 100000000)})
        scene->addChild(Sprite::create("card.png"))->setPosition(park);
    director().runWithScene(std::move(scene));
    return b;
}

// Frame pixels each picture touches (its box on the frame), plus the clear and the grid's scratch
// picture, which is drawn once and warped once.
double pixelTraffic(const Busy& b) {
    double px = 768.0 * 1024;
    for (Node* n : drawOrder(b.scene, true)) {
        auto* s = dynamic_cast<Sprite*>(n);
        if (!s) continue;
        const Rect r = n->worldBoundingBox();
        // Clamping both edges counts only the part on the frame: a box from 700 to 820 gives 768 -
        // 700 = 68, and a parked card gives 0. A turned card counts with its whole upright box,
        // which is larger than the card.
        const double w = std::clamp(r.maxX(), 0.0f, 768.0f) - std::clamp(r.minX(), 0.0f, 768.0f);
        const double h = std::clamp(r.maxY(), 0.0f, 1024.0f) - std::clamp(r.minY(), 0.0f, 1024.0f);
        const bool inGrid = b.grid->isAncestorOf(n);
        px += w * h * (inGrid ? 3 : 1);  // scratch clear, draw, warp
    }
    return px;
}

// Filled by `timed` and read by `BM_Ratios`. The library may call a benchmark several times while
// it settles the iteration count; each call overwrites its key, so the last one stands.
std::map<std::string, double> g_msPerFrame;

// `body` runs `warm` times untimed first: what a renderer keeps as drawn is made in its first frames.
template <class F>
void timed(benchmark::State& state, const char* key, F&& body, int warm = 4) {
    for (int i = 0; i < warm; ++i) body();
    const auto t0 = Clock::now();
    for (auto _ : state) body();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (state.iterations() > 0) g_msPerFrame[key] = ms / static_cast<double>(state.iterations());
}

void BM_PixmanBusyFrame(benchmark::State& state) {
    Busy b = buildBusyScene();
    Renderer r;
    Image frame;
    int t = 0;
    timed(state, "pixman", [&] {
        // The wave time steps through 0.00 to 0.99 and starts again, so successive frames differ.
        // The warm-up frames advance it too.
        b.grid->waves().time = (t++ % 100) / 100.0;
        r.renderFrame(frame);
        benchmark::DoNotOptimize(frame.pixels.data());
    });
    state.counters["drawn"] = r.stats().drawn;
    state.counters["culled"] = r.stats().culled;
    state.counters["MB_traffic"] = pixelTraffic(b) * 4 / 1e6;
    resetDirector();
}
BENCHMARK(BM_PixmanBusyFrame)->Unit(benchmark::kMillisecond);

void BM_MemcpyOfTheSameTraffic(benchmark::State& state) {
    Busy b = buildBusyScene();
    // Must be computed before the reset below, which ends the life of the nodes `b` points to.
    const size_t bytes = static_cast<size_t>(pixelTraffic(b) * 4);
    resetDirector();
    const size_t chunk = 768 * 1024 * 4;
    std::vector<uint8_t> src(chunk, 0x5a), dst(chunk);
    timed(state, "memcpy", [&] {
        // Copies in pieces of one frame, the last one shorter: 7,000,000 bytes would be two pieces
        // of 3,145,728 and one of 708,544.
        for (size_t done = 0; done < bytes; done += chunk) std::memcpy(dst.data(), src.data(), std::min(chunk, bytes - done));
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    });
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_MemcpyOfTheSameTraffic)->Unit(benchmark::kMillisecond);

// The same list for SDL's software renderer: straight-alpha textures, colour and alpha modulation,
// RenderCopyEx for the turned ones; the grid's picture as 15 column strips moved up and down.
void BM_SdlSoftwareSameList(benchmark::State& state) {
    Busy b = buildBusyScene();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 768, 1024, 32, SDL_PIXELFORMAT_ARGB8888);
    // A failed surface leaves `ren` null as well, so the one check below covers both failures.
    SDL_Renderer* ren = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!ren) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    std::map<const Image*, SDL_Texture*> textures;
    for (const auto& [name, img] : pictures().all()) {
        SDL_Texture* t = SDL_CreateTexture(ren, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, img->width, img->height);
        std::vector<uint32_t> straight(img->pixels.size());
        for (size_t i = 0; i < straight.size(); ++i) {
            const uint32_t p = img->pixels[i], a = p >> 24;
            // Undoes the premultiplication, since SDL's blend mode expects straight alpha. Alpha 0
            // would divide by zero and yields 0. Rounding costs a little: 80 at alpha 128 is
            // stored as 40 and comes back as 79.
            auto u = [a](uint32_t v) { return a ? std::min<uint32_t>(255, v * 255 / a) : 0; };
            straight[i] = (a << 24) | (u((p >> 16) & 255) << 16) | (u((p >> 8) & 255) << 8) | u(p & 255);
        }
        SDL_UpdateTexture(t, nullptr, straight.data(), img->width * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        // Keyed by the image's address: the list below finds its texture only if the sprite holds
        // the very object the decoder returned.
        textures[img.get()] = t;
    }
    struct Draw {
        SDL_Texture* tex;
        SDL_FRect dst;
        double angle;
        Color3B color;
        int alpha;
        bool grid;
    };
    // Gathered before timing starts, so walking the scene is not charged to SDL.
    std::vector<Draw> list;
    for (Node* n : drawOrder(b.scene, true)) {
        auto* s = dynamic_cast<Sprite*>(n);
        if (!s || !s->image() || s->image()->empty()) continue;
        const Vec2 c = n->convertToWorldSpace({n->contentSize().width / 2, n->contentSize().height / 2});
        const float w = n->contentSize().width * n->scaleX(), h = n->contentSize().height * n->scaleY();
        // The scene's y axis points up and SDL's down, so the top edge is 1024 - centre - half
        // height. The water, centred at 128 and 256 high, lands at 1024 - 128 - 128 = 768.
        list.push_back({textures[s->image().get()], {c.x - w / 2, 1024 - c.y - h / 2, w, h}, n->rotation(), n->color(),
                        n->displayedOpacity(), b.grid->isAncestorOf(n)});
    }
    int t = 0;
    timed(state, "sdl", [&] {
        b.grid->waves().time = (t++ % 100) / 100.0;
        SDL_SetRenderDrawColor(ren, 0, 0, 0, 255);
        SDL_RenderClear(ren);
        for (const Draw& d : list) {
            // Set again for each draw because sprites with the same picture share one texture, and
            // the modulation belongs to the texture.
            SDL_SetTextureColorMod(d.tex, d.color.r, d.color.g, d.color.b);
            SDL_SetTextureAlphaMod(d.tex, static_cast<uint8_t>(d.alpha));
            if (d.grid) {
                int tw = 0, th = 0;
                SDL_QueryTexture(d.tex, nullptr, nullptr, &tw, &th);
                for (int col = 0; col < 15; ++col) {
                    // Each strip ends where the next begins, so truncation leaves no gap: 768
                    // pixels split at 0, 51, 102, 153, 204, 256 and so on.
                    const int x0 = tw * col / 15, x1 = tw * (col + 1) / 15;
                    // One displacement, taken at the strip's left edge, moves the whole strip. It
                    // is subtracted because of the flipped y axis.
                    const float dy = b.grid->displace({static_cast<float>(x0), 0}).y;
                    SDL_Rect src{x0, 0, x1 - x0, th};
                    SDL_FRect dst{d.dst.x + x0, d.dst.y - dy, static_cast<float>(x1 - x0), d.dst.h};
                    SDL_RenderCopyF(ren, d.tex, &src, &dst);
                }
            } else if (d.angle != 0) {
                SDL_RenderCopyExF(ren, d.tex, nullptr, &d.dst, d.angle, nullptr, SDL_FLIP_NONE);
            } else {
                SDL_RenderCopyF(ren, d.tex, nullptr, &d.dst);
            }
        }
        // SDL may queue its drawing commands; presenting carries them out, which keeps the real
        // work inside the timed body.
        SDL_RenderPresent(ren);
        benchmark::DoNotOptimize(surface->pixels);
    });
    // Textures go before the renderer that made them, and the renderer before the surface it draws
    // into.
    for (auto& [img, tex] : textures) SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(ren);
    SDL_FreeSurface(surface);
    resetDirector();
}
BENCHMARK(BM_SdlSoftwareSameList)->Unit(benchmark::kMillisecond);

// The window-cleaning wipe: 300 erasing stamps of a 64 x 64 brush into a 768 x 1024 texture.
void BM_EraseStroke300Stamps(benchmark::State& state) {
    pictures();
    resetDirector();
    Renderer::installRenderTexturePainter();
    auto rt = RenderTexture::create(768, 1024);
    auto brush = Sprite::create("brush.png");
    brush->blendSrc = 0;
    brush->blendDst = 0x303;
    // The warm-up count passed at the end has to be 0: the body calls `PauseTiming`, which is only
    // allowed inside the benchmark's own loop.
    timed(state, "erase", [&] {
        state.PauseTiming();
        rt->begin();
        // Refilling gives each iteration the same opaque start; otherwise later strokes would
        // erase what is already gone.
        rt->clear(0.5f, 0.4f, 0.3f, 1);
        state.ResumeTiming();
        for (int i = 0; i < 300; ++i) {
            // Odd stamps sit half a pixel to the right, so whole and fractional positions are both
            // exercised. Centres stay within 40 to 729.5 across and 40 to 966.9 up, so no 64-pixel
            // stamp is clipped.
            brush->setPosition(40.0f + (i * 37) % 690 + 0.5f * (i & 1), 40.0f + i * 3.1f);
            rt->drawNode(brush.get());
        }
        rt->end();
        benchmark::DoNotOptimize(rt->image().pixels.data());
    }, 0);
    // The library multiplies the 300 by the iterations and divides by the time, so this shows
    // stamps per second.
    state.counters["stamps"] = benchmark::Counter(300, benchmark::Counter::kIsIterationInvariantRate);
    resetDirector();
}
BENCHMARK(BM_EraseStroke300Stamps)->Unit(benchmark::kMillisecond);

// Ratios of the frames above, as measured in this run (the clear of the erase texture is paused
// there, so its time is the strokes alone).
void BM_Ratios(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(g_msPerFrame.size());
    // A benchmark left out by a filter has no entry and reads as 0; the checks below then drop the
    // ratios that would divide by it.
    auto get = [](const char* k) {
        auto it = g_msPerFrame.find(k);
        return it == g_msPerFrame.end() ? 0.0 : it->second;
    };
    const double pixman = get("pixman"), memcpyMs = get("memcpy"), sdl = get("sdl");
    if (memcpyMs > 0) state.counters["pixman_over_memcpy"] = pixman / memcpyMs;
    if (sdl > 0) state.counters["pixman_over_sdl"] = pixman / sdl;
    state.counters["pixman_ms"] = pixman;
    state.counters["sdl_ms"] = sdl;
    state.counters["memcpy_ms"] = memcpyMs;
}
// Registered last because it reads what the others stored; one iteration is enough, as its own
// time means nothing.
BENCHMARK(BM_Ratios)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
