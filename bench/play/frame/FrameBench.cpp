// The play view's frame on a heavy level, on a 320 × 568 headless view through the level runner's
// engine, with the build's own resource folder (the real pictures, so every body is textured).
// The level (heavy_level.json, beside this file): 40 movable textured bodies of 4 to 8 convex
// pieces (257 pieces with the movers and the switch's bodies), ten of them hanging in a row from
// ropes, ten pinned to the screen, two planks turned by motors, eighteen standing in stacks on the
// floor and on two kinematic movers (three bombs among them); six unarmed enemies on the floor,
// a switch with two "si" bodies, a fixed floor and two fixed walls. The view's own scheduled
// update is paused and `GameView::update` is called by hand once a frame, so that it alone is
// timed: the step with its step actions, the synchronisation, the rope chains, the drawing work
// and the removal queue. Beside it, per frame: Box2D's step alone (b2World's own profile) and the
// engine's render pass (visit, render, glFinish).
// Three phases per iteration, each its own counters: "start" (the first 600 frames from the level
// start, bodies falling and settling), "settled" (the 600 frames after those) and "stroke" (the
// 120 frames right after one stroke across the row of hanging bodies). Counters per phase: p50,
// p95 and the maximum in ms of update, step and render, and the heap allocations per frame (the
// update, the engine's tick and the render pass; mean and maximum); also the stroke's own cut, the
// bodies it made, the level's bodies and the machine's load average at the end.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include "core/resources/ResourceSearchPaths.h"
#include "desktop/runner/LevelPoints.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Files.h"
#include "play/elements/CuttableComposedShape.h"
#include "play/HeadlessPlayView.h"
#include "play/view/GameView.h"
#include "support/AllocationCounter.h"
#include "support/LoadAverage.h"
#include "support/Samples.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr int kWidth = 320, kHeight = 568;
constexpr float kFrame = 1.0f / 60.0f;

std::string readLevel() {
    std::ifstream in(GAME_HEAVY_LEVEL, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

size_t bodyCount(const GameView& view) {
    size_t n = 0;
    if (!view.world) return n;
    for (Shapes::Shape* shape : view.world->shapes) n += dynamic_cast<CuttableComposedShape*>(shape) ? 1 : 0;
    return n;
}

// The three figures of one phase.
struct Phase {
    explicit Phase(std::string name) : name(std::move(name)) {}
    std::string name;
    benchkit::Samples update{"ms"}, step{"ms"}, render{"ms"};
    uint64_t frames = 0, allocations = 0, mostAllocations = 0;

    void report(benchmark::State& state) {
        for (auto [what, samples] : {std::pair<const char*, benchkit::Samples*>{"update", &update},
                                     {"step", &step},
                                     {"render", &render}}) {
            const std::string prefix = name + "_" + what + "_";
            samples->report(state, prefix);
            state.counters[prefix + "max_ms"] = samples->at(1.0);
        }
        state.counters[name + "_allocs_per_frame"] =
            frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
        state.counters[name + "_allocs_max"] = static_cast<double>(mostAllocations);
    }
};

// The resource root and search paths for the run, put back afterwards.
class BuiltResources {
  public:
    BuiltResources() : files_(eng::Files::shared()) {
        savedRoot_ = files_.resourceRoot();
        savedPaths_ = files_.searchPaths();
        files_.setResourceRoot(std::string(GAME_BUILT_RESOURCES) + "/");
        files_.setSearchPaths({});
        appendResourceSearchPaths(files_);
    }
    ~BuiltResources() {
        files_.setResourceRoot(savedRoot_);
        files_.setSearchPaths(savedPaths_);
    }
    bool found() const { return files_.fileExists("Misc/finger.png"); }

  private:
    eng::Files& files_;
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

void frameOfAHeavyLevel(benchmark::State& state) {
    rapidjson::Document level;
    level.Parse(readLevel().c_str());
    if (level.HasParseError() || !level.IsObject()) {
        state.SkipWithError("heavy_level.json is missing or does not parse");
        return;
    }
    BuiltResources resources;
    if (!resources.found()) {
        state.SkipWithError("the build's resource folder is not assembled (ninja resources)");
        return;
    }
    eng::LogCapture quiet;  // sounds and pictures logged once per load
    benchkit::HeadlessPlayView play(kWidth, kHeight, 3);
    if (!play.ok()) {
        state.SkipWithError("no headless GL view");
        return;
    }
    GameView* view = play.view.get();

    eng::Director* director = eng::Director::instance();
    eng::EventDispatcher* touches = eng::EventDispatcher::instance();
    // Across the row of hanging bodies, below their ropes, from wall to wall.
    const eng::Vec2 a = runner::viewToTouch(*view, runner::levelToView(*view, eng::Vec2(-202, 250)));
    const eng::Vec2 b = runner::viewToTouch(*view, runner::levelToView(*view, eng::Vec2(202, 250)));

    Phase start("start"), settled("settled"), stroke("stroke");
    benchkit::Samples cut("ms");
    size_t bodies = 0, made = 0;
    for (auto _ : state) {
        view->loadLevel(level);
        view->pauseDisplayStack();  // update runs here, timed, not from the scheduler
        bodies = bodyCount(*view);
        double iteration = 0.0;
        auto frames = [&](Phase& phase, int n) {
            for (int i = 0; i < n; ++i) {
                const uint64_t allocationsBefore = benchkit::allocationCount();
                const auto t0 = std::chrono::steady_clock::now();
                view->update(kFrame);
                const auto t1 = std::chrono::steady_clock::now();
                director->tick(kFrame);
                const auto t2 = std::chrono::steady_clock::now();
                director->drawScene();
                glFinish();
                const auto t3 = std::chrono::steady_clock::now();
                const uint64_t allocations = benchkit::allocationCount() - allocationsBefore;
                ++phase.frames;
                phase.allocations += allocations;
                phase.mostAllocations = std::max(phase.mostAllocations, allocations);
                const double seconds = std::chrono::duration<double>(t1 - t0).count();
                iteration += seconds;
                phase.update.add(seconds);
                phase.step.add(view->world ? view->world->box2dWorld->GetProfile().step / 1000.0 : 0.0);
                phase.render.add(std::chrono::duration<double>(t3 - t2).count());
            }
        };
        frames(start, 600);
        frames(settled, 600);
        const size_t before = bodyCount(*view);
        touches->touchBegan(a);
        touches->touchMoved(b);
        cut.time(state, [&] { touches->touchEnded(b); });
        made = bodyCount(*view) - before;
        frames(stroke, 120);
        state.SetIterationTime(iteration);
    }
    for (Phase* phase : {&start, &settled, &stroke}) phase->report(state);
    state.counters["cut_ms"] = cut.at(0.5);
    state.counters["bodies"] = static_cast<double>(bodies);
    state.counters["bodies_added_by_stroke"] = static_cast<double>(made);
    state.counters["load_average"] = benchkit::loadAverage();
}

}  // namespace

BENCHMARK(frameOfAHeavyLevel)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
