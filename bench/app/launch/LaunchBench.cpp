// Cold start to an interactive home screen: from a reset director without a view, the headless
// 540 x 960 view's creation, the launch callback, the splash, the launch sequence and the home
// build, to the home scene's first drawn frame (for a returning player also with touches free).
// Frames are stepped at 1/60 s as fast as they come, so the splash's fixed 0.1 s (6 frames) costs
// only its drawing here: `with_splash_ms` adds it back. A first run starts from a fresh folder (the
// database copied in, the first level started by itself, here into a scene factory that builds
// nothing); a returning player from a saved database with 150 won levels. Textures, scenes and
// managers are dropped between iterations. Counters: the launch callback, the launch sequence (to
// its "application_did_become_active"), the home build and the first home frame, each p50.
// The files live in $GAME_BENCH_DIR, else a new folder under /var/tmp.
#include "GameLaunch.h"
#include "app/home/MainScreenViewModes.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Node.h"
#include "engine/testkit/EngineFixture.h"

#include <benchmark/benchmark.h>

#include "support/Samples.h"

namespace {

void BM_ColdStartFirstRun(benchmark::State& state) {
    benchapp::coldStart(state, benchapp::ColdStart{});
}
void BM_ColdStartReturningPlayer(benchmark::State& state) {
    benchapp::ColdStart how;
    how.returning = true;
    benchapp::coldStart(state, how);
}
// The home view's background alone: 17 rows of 11 pictures, each drawn in two passes of its own.
void BM_HomePattern(benchmark::State& state) {
    eng::LogCapture quiet;
    eng::testkit::HeadlessSession session(540, 960);
    if (!session.ok()) {
        state.SkipWithError("no headless view");
        return;
    }
    const eng::Color4F back(0.93f, 0.1f, 0.05f, 1), fill(0.95f, 0.4f, 0.35f, 1), stroke(0.6f, 0.07f, 0.03f, 1);
    benchkit::Samples samples;
    for (auto _ : state) {
        eng::AutoreleasePool::Scope pool;
        eng::Node* node = eng::Node::create();
        node->setContentSize(eng::Size(540, 960));
        samples.time(state, [&] { MainScreenViewModes::createBulletPatternBackground(node, back, fill, stroke); });
    }
    samples.report(state);
}
BENCHMARK(BM_HomePattern)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK(BM_ColdStartFirstRun)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ColdStartReturningPlayer)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
