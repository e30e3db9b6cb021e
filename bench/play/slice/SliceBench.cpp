// One blade stroke across a row of bars, from touch-up until the cut returns: the ray casts, the
// crossing records, the splits, the regrouping with its distance tests, the joints re-attached,
// the old bodies out of the world and out of Box2D, and the streak. On a 320 × 568 headless view
// through the level runner's engine, ten upright bars of 30 × 120 level points side by side, each
// a textured cuttable body of six convex pieces (two columns, three rows; 4 to 6 vertices); four
// are pinned to the screen above mid-height by two pins each, two hang from ropes anchored above.
// The stroke crosses the middle row of every bar: 20 new bodies, the pins and ropes moved onto the
// upper ones. The level is loaded again before each stroke, outside the timing. A second run has
// one bar, for the cost of one body. Counters: p50, p95 and the maximum in milliseconds, and the
// new bodies, pins and ropes after a stroke.

#include <benchmark/benchmark.h>

#include "desktop/runner/LevelPoints.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "play/elements/CuttableComposedShape.h"
#include "play/HeadlessPlayView.h"
#include "play/view/GameView.h"
#include "support/Samples.h"

#include <rapidjson/document.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 320, kHeight = 568;

std::string number(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    return buffer;
}

// A piece's outline in level points (y up), written as a document writes it (y down).
std::string outline(const std::vector<eng::Vec2>& points) {
    std::string out;
    for (const eng::Vec2& p : points) out += (out.empty() ? "" : ", ") + number(p.x) + ", " + number(-p.y);
    return "[" + out + "]";
}

// `bars` bars side by side about the level's middle; with ten, bars 0, 3, 6 and 9 pinned twice
// to the screen at 40 above mid-height, bars 1 and 8 on a rope from 80 above their top.
std::string barsLevel(int bars) {
    // Two columns of 15, three rows of 40: pentagons on top, rectangles in the middle (the ones
    // the stroke crosses), hexagons below.
    const std::vector<std::vector<eng::Vec2>> pieces = {
        {{-15, -50}, {-12, -57}, {-5, -60}, {0, -60}, {0, -20}, {-15, -20}},
        {{0, -60}, {5, -60}, {12, -57}, {15, -50}, {15, -20}, {0, -20}},
        {{-15, -20}, {0, -20}, {0, 20}, {-15, 20}},
        {{0, -20}, {15, -20}, {15, 20}, {0, 20}},
        {{-15, 20}, {0, 20}, {0, 60}, {-10, 60}, {-15, 55}},
        {{0, 20}, {15, 20}, {15, 55}, {10, 60}, {0, 60}},
    };
    std::string p, tp = outline({{-15, -60}, {-15, 60}, {15, 60}, {15, -60}});
    for (const auto& piece : pieces) p += (p.empty() ? "" : ", ") + outline(piece);
    std::string polys, joints;
    const float spacing = 42.0f;
    int index = 0;
    for (int i = 0; i < bars; ++i) {
        const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(bars - 1)) * spacing;
        polys += std::string(polys.empty() ? "" : ", ") + R"({"t": 0, "sc": true, "ce": [)" + number(x) +
                 R"(, 0], "p": [)" + p + R"(], "tp": {"p": )" + tp + R"(}, "v": [0, 0], "i": )" +
                 std::to_string(index++) + "}";
    }
    auto add = [&](const std::string& joint) { joints += (joints.empty() ? "" : ", ") + joint; };
    for (int i = 0; bars == 10 && i < bars; ++i) {
        const float x = (static_cast<float>(i) - 4.5f) * spacing;
        if (i % 3 == 0) {
            for (float dx : {-7.0f, 7.0f})
                add(R"({"t": 2, "ce": [)" + number(x + dx) + R"(, -40], "pia": -1, "pib": )" + std::to_string(i) +
                    R"(, "v": [1, 0, 0, 0], "i": )" + std::to_string(index++) + "}");
        } else if (i == 1 || i == 8) {
            add(R"({"t": 3, "ce": [)" + number(x) + R"(, -140], "pia": -1, "pib": )" + std::to_string(i) +
                R"(, "la": [0, 0], "lb": [0, 80], "v": [1, 0, 0, 0], "i": )" + std::to_string(index++) + "}");
        }
    }
    return R"({"poly": [)" + polys + R"(], "pins": [)" + joints + "]}";
}

size_t bodyCount(const GameView& view) {
    size_t n = 0;
    for (Shapes::Shape* shape : view.world->shapes) n += dynamic_cast<CuttableComposedShape*>(shape) ? 1 : 0;
    return n;
}

void sliceAcrossBars(benchmark::State& state) {
    const int bars = static_cast<int>(state.range(0));
    rapidjson::Document level;
    level.Parse(barsLevel(bars).c_str());
    if (level.HasParseError()) {
        state.SkipWithError("the level does not parse");
        return;
    }
    eng::LogCapture quiet;  // missing pictures and sounds, once per load
    benchkit::HeadlessPlayView play(kWidth, kHeight, 1);
    if (!play.ok()) {
        state.SkipWithError("no headless GL view");
        return;
    }
    GameView* view = play.view.get();

    eng::EventDispatcher* touches = eng::EventDispatcher::instance();
    const eng::Vec2 a = view->convertToWorldSpace(runner::levelToView(*view, eng::Vec2(-215, 0)));
    const eng::Vec2 b = view->convertToWorldSpace(runner::levelToView(*view, eng::Vec2(215, 0)));
    benchkit::Samples samples("ms");
    size_t made = 0, pins = 0, ropes = 0;
    for (auto _ : state) {
        view->loadLevel(level);
        const size_t before = bodyCount(*view);
        touches->touchBegan(a);
        touches->touchMoved(b);
        samples.time(state, [&] { touches->touchEnded(b); }, true);
        made = bodyCount(*view) - before + static_cast<size_t>(bars);
        pins = view->pins.size();
        ropes = view->ropes.size();
        // The streak and the stroke's leftovers, as the frame's pool would let them go.
        eng::AutoreleasePool::current().drain();
    }
    samples.report(state);
    state.counters["max_ms"] = samples.at(1.0);
    state.counters["new_bodies"] = static_cast<double>(made);
    state.counters["pins"] = static_cast<double>(pins);
    state.counters["ropes"] = static_cast<double>(ropes);
}

}  // namespace

BENCHMARK(sliceAcrossBars)->Arg(10)->Arg(1)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);
