// Level runs as the level tools make them: the frames of a run without the render pass (and with
// it, for comparison) on a heavy level, the cost of setting a run up (a headless view, the play
// view, the level built with its pictures), and one whole solve of a small level with the full
// acceptance (three screens, two seeds, near and wide variants). Counters: frames a second, p50
// and p95 in milliseconds.

#include <benchmark/benchmark.h>

#include "assets/levels/solver/Solver.h"
#include "desktop/runner/LevelRun.h"
#include "desktop/runner/RunFolders.h"
#include "support/Samples.h"

#include <rapidjson/document.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Forty crates of 30 in four heaps on the floor, four armed enemies between them and six crates
// hanging on ropes above: everything falls and settles in the first second.
std::string heavyLevel() {
    std::string poly = R"({"t": 0, "f": true, "ce": [0, 250], "p": [[-220, -20, -220, 20, 220, 20, 220, -20]], "v": [0, 0], "i": 0})";
    int index = 1;
    auto crate = [&](int x, int y) {
        poly += ", {\"t\": 0, \"sc\": true, \"ce\": [" + std::to_string(x) + ", " + std::to_string(y) +
                "], \"p\": [[-15, -15, -15, 15, 15, 15, 15, -15]], \"tp\": {\"p\": [-15, -15, -15, 15, 15, 15, 15, -15]},"
                " \"v\": [0, 0], \"i\": " + std::to_string(index++) + "}";
    };
    for (int heap = 0; heap < 4; ++heap) {
        for (int k = 0; k < 10; ++k) crate(-180 + heap * 110 + (k % 2) * 31, 214 - (k / 2) * 31);
    }
    for (int e = 0; e < 4; ++e) {
        poly += ", {\"t\": 0, \"vi\": true, \"ce\": [" + std::to_string(-125 + e * 110) +
                ", 190], \"p\": [[0, -40, 0, 40]], \"v\": [0, 0], \"i\": " + std::to_string(index++) + "}";
    }
    std::string pins;
    for (int r = 0; r < 6; ++r) {
        const int x = -175 + r * 70, body = index;
        crate(x, -20);
        pins += std::string(pins.empty() ? "" : ", ") + "{\"t\": 3, \"sc\": true, \"ce\": [" + std::to_string(x) +
                ", -120], \"pia\": -1, \"pib\": " + std::to_string(body) +
                ", \"la\": [0, 0], \"lb\": [0, 85], \"v\": [1, 0, 0, 0], \"i\": " + std::to_string(index++) + "}";
    }
    return "{\"poly\": [" + poly + "], \"pins\": [" + pins + "]}";
}

rapidjson::Document parse(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    return doc;
}

rapidjson::Document fixture(const std::string& name) {
    std::ifstream in(std::string(SOLVER_FIXTURES) + "/" + name);
    std::ostringstream s;
    s << in.rdbuf();
    return parse(s.str());
}

void framesOfARun(benchmark::State& state, bool draw) {
    runner::RunFolders folders("", "");
    const rapidjson::Document level = parse(heavyLevel());
    runner::LevelRunSettings settings;
    settings.draw = draw;
    settings.par = 1;
    benchkit::Samples samples("ms");
    long long frames = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        runner::LevelRun run(level, settings);
        const auto start = std::chrono::steady_clock::now();
        run.stepFrames(300);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        samples.add(s / 300.0);
        frames += 300;
        seconds += s;
    }
    samples.report(state, "frame_");
    state.counters["frames_per_s"] = seconds > 0 ? static_cast<double>(frames) / seconds : 0.0;
}

void BM_HeavyLevelFramesWithoutDrawing(benchmark::State& state) { framesOfARun(state, false); }
void BM_HeavyLevelFramesDrawn(benchmark::State& state) { framesOfARun(state, true); }

void BM_RunSetUp(benchmark::State& state) {
    runner::RunFolders folders("", "");
    const rapidjson::Document level = fixture("two_ropes.json");
    benchkit::Samples samples("ms");
    for (auto _ : state) {
        samples.time(state, [&] {
            runner::LevelRun run(level, runner::LevelRunSettings());
            benchmark::DoNotOptimize(run.frames());
        });
    }
    samples.report(state);
}

void BM_SolveTwoRopes(benchmark::State& state) {
    runner::RunFolders folders("", "");
    const rapidjson::Document level = fixture("two_ropes.json");
    benchkit::Samples samples("ms");
    solver::Report report;
    for (auto _ : state) {
        samples.time(state, [&] { report = solver::solveLevel(level, {}, solver::SolverOptions()); });
    }
    samples.report(state);
    state.counters["accepted"] = report.accepted;
    state.counters["trials"] = report.trials;
    state.counters["frames"] = static_cast<double>(report.frames);
}

BENCHMARK(BM_HeavyLevelFramesWithoutDrawing)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HeavyLevelFramesDrawn)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RunSetUp)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_SolveTwoRopes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
