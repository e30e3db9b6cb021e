// Per-frame work of shapes and gradients: rebuilding a polygon's buffers with an unchanged vertex
// count (written in place), hit tests, and gradient steps (constant time).
#include "core/colors/GradientManager.h"
#include "core/shapes/Polygon.h"
#include "engine/base/AutoreleasePool.h"

#include <benchmark/benchmark.h>

namespace {

// The polygon's shape is set once, so each pass asks for the same 4 or 20 corners again and
// measures only the rebuilding of buffers that already have their size.
void BM_PolygonBuffersSameCount(benchmark::State& state) {
    // Opened before create(), so that what is autoreleased during the benchmark is let go when the
    // function returns.
    eng::AutoreleasePool::Scope pool;
    Shapes::Polygon* polygon = Shapes::Polygon::create();
    polygon->setAsPolygonOfRadius(50, static_cast<int>(state.range(0)), 0);
    for (auto _ : state) {
        polygon->calculateOpenGLVerticesWithRepeatingTextureSizeCentered({32, 32}, true);
        benchmark::DoNotOptimize(polygon->openGLTextureVertices.data());
    }
    // Counts corners rather than rebuilds, so the items rate of the 4 and 20 corner runs can be
    // compared.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PolygonBuffersSameCount)->Arg(4)->Arg(20);

void BM_PolygonPointInside(benchmark::State& state) {
    eng::AutoreleasePool::Scope pool;
    Shapes::Polygon* polygon = Shapes::Polygon::create();
    polygon->setAsPolygonOfRadius(50, 20, 0);
    polygon->position = {100, 100};
    polygon->rotation = 0.3f;
    float x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(polygon->pointIsInside({100 + x, 100}, false));
        // x runs 0, 1, ... 61 and then back to 0, so the tested point moves from 100 to 161 and,
        // with a radius of 50, the loop mixes hits with misses.
        x = x > 60 ? 0 : x + 1;
    }
}
BENCHMARK(BM_PolygonPointInside);

void BM_GradientStep(benchmark::State& state) {
    Utils::GradientManager linear;
    linear.initWithStartColorStruct({1, 0, 0, 1}, {0, 0, 1, 1}, 50);
    Utils::GradientManager list;
    const Utils::ColorManagerColor keys[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    list.initWithColorStructs(keys, 3);
    int step = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(linear.colorStructForStep(step));
        benchmark::DoNotOptimize(list.colorStructForStep(step));
        // Wraps 127 + 1 = 128 to 0, so the steps also run past the 50 given to the linear gradient
        // and past the three keys of the list.
        step = (step + 1) & 127;
    }
}
BENCHMARK(BM_GradientStep);

}  // namespace
