// One frame of the engine core: the action manager stepping 1,000 nodes that each run an endless
// move sequence, and the scheduler advancing 10,000 entries.
#include <benchmark/benchmark.h>

#include "engine/action/action.h"
#include "engine/director/director.h"
#include "engine/scene/layer.h"

namespace {

using namespace engine;

void BM_FrameWithThousandRepeatingSequences(benchmark::State& state) {
    resetDirector();
    auto scene = Scene::create();
    const ActionRef loop = act::forever(act::seq(act::moveBy(0.5, {10, 0}), act::delay(0.1),
                                                 act::moveBy(0.5, {-10, 0}), act::call([] {})));
    for (int i = 0; i < 1000; ++i) scene->addChild(Node::create())->runAction(loop);
    director().runWithScene(std::move(scene));
    for (auto _ : state) director().advance(1.0 / 60);
    state.counters["nodes"] = 1000;
    resetDirector();
}
BENCHMARK(BM_FrameWithThousandRepeatingSequences)->Unit(benchmark::kMicrosecond);

void BM_FrameWithTenThousandScheduledEntries(benchmark::State& state) {
    resetDirector();
    auto scene = Scene::create();
    long fired = 0;
    // 100 nodes x 100 keys: every-frame updates, repeating timers and far-off one-shots mixed.
    for (int n = 0; n < 100; ++n) {
        Node* node = scene->addChild(Node::create());
        for (int k = 0; k < 100; ++k) {
            std::string key = std::to_string(k);
            key.insert(key.begin(), 'k');  // not "k" + ...: GCC 12 warns falsely (-Wrestrict) on that
            switch (k % 3) {
                case 0: node->scheduleUpdate([&fired](double) { ++fired; }, key); break;
                case 1: node->schedule([&fired] { ++fired; }, 0.25, key); break;
                default: node->scheduleOnce([&fired] { ++fired; }, 1e9, key); break;
            }
        }
    }
    director().runWithScene(std::move(scene));
    for (auto _ : state) director().advance(1.0 / 60);
    state.counters["entries"] = static_cast<double>(director().scheduler().size());
    benchmark::DoNotOptimize(fired);
    resetDirector();
}
BENCHMARK(BM_FrameWithTenThousandScheduledEntries)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
