// One frame of a busy scene, headless: 2,000 sprites over four textures and 200 vector-drawing
// nodes, on a 1080 x 1920 frame. Time per frame includes waiting for the GPU (glFinish), so it is
// the whole cost of a frame on this machine (Mesa llvmpipe); counters give the renderer's draw
// calls and vertices of one frame, the frame's p50 and p95, and the heap allocations of a warm
// frame (the bench support's counting operator new). A second benchmark draws 1,000 sprites alone.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/draw2d/VectorNode.h"
#include "engine/render/Renderer.h"
#include "engine/testkit/EngineFixture.h"
#include "support/AllocationCounter.h"
#include "support/Samples.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;
constexpr int kSprites = 2000, kVectorNodes = 200, kTextures = 4;

std::string picture(int i) {
    static const std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / "engine-render-bench";
        std::filesystem::create_directories(d);
        return d.string() + "/";
    }();
    std::string path = dir + "sprite" + std::to_string(i) + ".png";
    const eng::Color4B colors[] = {{255, 0, 0, 200}, {0, 255, 0, 255}, {0, 0, 255, 128}, {255, 255, 0, 255}};
    eng::testkit::writePng(path, 64, 64, [&](int x, int y) {
        eng::Color4B c = colors[i % 4];
        if ((x / 8 + y / 8) % 2) c.a = static_cast<uint8_t>(c.a / 2);
        return c;
    });
    return path;
}

// grouped = sprites of one texture next to each other in drawing order (as a scene built by
// layer usually is); otherwise the texture changes from one sprite to the next.
void addSprites(eng::Scene* scene, bool grouped, int count) {
    std::string files[kTextures];
    for (int t = 0; t < kTextures; ++t) files[t] = picture(t);
    for (int i = 0; i < count; ++i) {
        const int texture = grouped ? i * kTextures / count : i % kTextures;
        auto* s = eng::Sprite::create(files[texture]);
        s->setPosition(static_cast<float>((i * 37) % kWidth), static_cast<float>((i * 91) % kHeight));
        s->setRotation(static_cast<float>(i % 360));
        s->setScale(0.5f + static_cast<float>(i % 5) * 0.25f);
        s->setOpacity(static_cast<uint8_t>(128 + i % 128));
        scene->addChild(s);
    }
}

void buildScene(eng::Scene* scene, bool grouped) {
    addSprites(scene, grouped, kSprites);
    for (int i = 0; i < kVectorNodes; ++i) {
        auto* v = eng::VectorNode::create();
        const float x = static_cast<float>((i * 53) % kWidth), y = static_cast<float>((i * 131) % kHeight);
        v->drawSolidRect({x, y}, {x + 40, y + 20}, {1, 1, 1, 0.4f});
        v->drawSolidCircle({x + 20, y + 40}, 15, 0, 24, 1, 1, {0, 0, 0, 0.5f});
        v->drawSegment({x, y}, {x + 60, y + 30}, 3, {1, 0, 1, 1});
        scene->addChild(v);
    }
}

// Frames after the first two (programs, textures and the renderer's buffers are made by then):
// time with glFinish, p50/p95, allocations per frame.
void timeWarmFrames(benchmark::State& state, eng::testkit::HeadlessSession& session) {
    session.step(2);
    benchkit::Samples samples("ms");
    uint64_t allocations = 0;
    for (auto _ : state) {
        samples.time(state, [&] {
            allocations += benchkit::allocationsDuring([&] { session.step(); });
            glFinish();
        });
    }
    eng::Renderer* renderer = session.director()->renderer();
    state.counters["draw_calls"] = renderer->stats().drawCalls;
    state.counters["vertices"] = renderer->stats().vertices;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    samples.report(state);
}

void BM_FrameOfSpritesAndVectorNodes(benchmark::State& state) {
    eng::testkit::HeadlessSession session(kWidth, kHeight);
    if (!session.ok()) {
        state.SkipWithError("no headless GL view");
        return;
    }
    buildScene(session.scene(), state.range(0) != 0);
    timeWarmFrames(state, session);
}
BENCHMARK(BM_FrameOfSpritesAndVectorNodes)->ArgName("grouped")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The allocation goal's scene: 1,000 sprites over four textures, nothing else.
void BM_FrameOf1000Sprites(benchmark::State& state) {
    eng::testkit::HeadlessSession session(kWidth, kHeight);
    if (!session.ok()) {
        state.SkipWithError("no headless GL view");
        return;
    }
    addSprites(session.scene(), true, 1000);
    timeWarmFrames(state, session);
}
BENCHMARK(BM_FrameOf1000Sprites)->Unit(benchmark::kMillisecond);

}  // namespace
