// Level runs as the level tools make them, on the build's resource folder (the real pictures):
// the frames of a run without the render pass on the play frame benchmark's heavy level (and
// drawn, for comparison) and on the heaviest of the generator's templates (each template's first
// seeds measured, the slowest reported by name), the cost of setting a run up (a headless view,
// the play view, the level built with its pictures), and one whole solve of a small level with
// the full acceptance (three screens, two seeds, near and wide variants). Counters: frames a
// second, p50 and p95 in milliseconds.

#include <benchmark/benchmark.h>

#include "Composition.h"
#include "Templates.h"
#include "assets/levels/solver/Solver.h"
#include "desktop/runner/LevelRun.h"
#include "desktop/runner/PlayerRecords.h"
#include "desktop/runner/RunFolders.h"
#include "engine/base/Log.h"
#include "support/Samples.h"

#include <rapidjson/document.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr int kFrames = 300;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

rapidjson::Document parse(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    return doc;
}

rapidjson::Document fixture(const std::string& name) { return parse(readFile(std::string(SOLVER_FIXTURES) + "/" + name)); }

// The folders and the player's records of a tool's process: one world manager for every run.
struct ToolProcess {
    runner::RunFolders folders{GAME_BUILT_RESOURCES, ""};
    runner::PlayerRecords records{true};
    eng::LogCapture quiet;  // missing sounds and pictures, once per load
};

// Seconds for `frames` frames of a run of the level without drawing (set-up left out).
double runSeconds(const rapidjson::Value& level, bool draw, int frames = kFrames) {
    runner::LevelRunSettings settings;
    settings.draw = draw;
    settings.par = 1;
    runner::LevelRun run(level, settings);
    const auto start = std::chrono::steady_clock::now();
    run.stepFrames(frames);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void framesOfARun(benchmark::State& state, bool draw) {
    ToolProcess process;
    const rapidjson::Document level = parse(readFile(GAME_HEAVY_LEVEL));
    if (level.HasParseError() || !level.IsObject()) {
        state.SkipWithError("heavy_level.json is missing or does not parse");
        return;
    }
    benchkit::Samples samples("ms");
    double seconds = 0.0;
    long long frames = 0;
    for (auto _ : state) {
        const double s = runSeconds(level, draw);
        samples.add(s / kFrames);
        seconds += s;
        frames += kFrames;
    }
    samples.report(state, "frame_");
    state.counters["frames_per_s"] = seconds > 0 ? static_cast<double>(frames) / seconds : 0.0;
}

void BM_HeavyLevelFramesWithoutDrawing(benchmark::State& state) { framesOfARun(state, false); }
void BM_HeavyLevelFramesDrawn(benchmark::State& state) { framesOfARun(state, true); }

// Every template's first seeds (a decoy beside a crate on a rope, as the pages use it); the
// template whose frames are slowest is the heaviest, its figures reported under its name.
void BM_HeaviestTemplateFramesWithoutDrawing(benchmark::State& state) {
    ToolProcess process;
    double worst = 0.0;
    std::string heaviest;
    for (auto _ : state) {
        for (const levelgen::Template& t : levelgen::templates()) {
            double seconds = 0.0;
            for (uint64_t seed = 1; seed <= 3; ++seed) {
                levelgen::Composition c{{t.name}, {seed}};
                if (std::string(t.name).rfind("decoy_", 0) == 0) c = levelgen::Composition{{"rope_crate", t.name}, {1, seed}};
                rapidjson::Document entry;
                rapidjson::Value value;
                std::string error;
                if (!levelgen::composeCandidate(c, t.world, value, entry.GetAllocator(), error)) {
                    state.SkipWithError(error.c_str());
                    return;
                }
                seconds += runSeconds(value["j"], false);
            }
            const double perFrame = seconds / (3.0 * kFrames);
            if (perFrame > worst) {
                worst = perFrame;
                heaviest = t.name;
            }
        }
    }
    state.SetLabel(heaviest);
    state.counters["frame_ms"] = worst * 1e3;
    state.counters["frames_per_s"] = worst > 0 ? 1.0 / worst : 0.0;
}

void BM_RunSetUp(benchmark::State& state) {
    ToolProcess process;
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
    ToolProcess process;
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

// The solver's time per candidate over the first six levels of classic page 6 (each a candidate
// as levels.sh solves it), with the player's tries (argument 1) and without them (0): the plain
// moves in the search, then the plain moves and cut-all waited out, and the button rule measured
// at five screens.
void BM_SolvePerCandidate(benchmark::State& state) {
    ToolProcess process;
    const rapidjson::Document pack = parse(readFile(std::string(GAME_LEVEL_PACKS) + "/world0-6.json"));
    if (pack.HasParseError() || !pack.IsObject() || !pack.HasMember("cs") || !pack["cs"].IsArray()) {
        state.SkipWithError("world0-6.json is missing or does not parse");
        return;
    }
    solver::SolverOptions options;
    options.playerTries = state.range(0) != 0;
    options.world = 0;
    benchkit::Samples samples("ms");
    long long frames = 0;
    for (auto _ : state) {
        for (rapidjson::SizeType k = 0; k < 6 && k < pack["cs"].Size(); ++k) {
            options.index = 120 + static_cast<int>(k);
            solver::Report report;
            samples.time(state, [&] { report = solver::solveLevel(pack["cs"][k]["j"], {}, options); });
            frames += report.frames;
        }
    }
    samples.report(state);
    state.counters["frames"] = static_cast<double>(frames);
}

BENCHMARK(BM_HeavyLevelFramesWithoutDrawing)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HeavyLevelFramesDrawn)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HeaviestTemplateFramesWithoutDrawing)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RunSetUp)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_SolveTwoRopes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SolvePerCandidate)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(0)->Arg(1);

}  // namespace
