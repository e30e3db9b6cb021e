// Allocations in the play frames of every shipped level: each pack entry of the build's resource
// folder is played by its recorded solution on a 320 × 568 headless view through the level
// runner (drawn every frame, the engine kept between levels), then 120 frames more while the blood
// falls. Each engine frame's heap allocations are counted. A frame is warm when no touch came
// before it and it made nothing new: no body, no blood emitter (one that sprays its first drop),
// no kill, no new effect (the play view's list of effects grew: the hero's return after a long
// stroke's effects, say), no sound loaded (a sound's first play in the process; the runs keep the
// audio engine as they keep the GL engine); those frames build their pieces, pictures, emitters,
// effects and sounds, and are counted apart as event frames. The runner's recording sound back end, a stand-in for the device's, keeps the name of
// each sound started; its allocations are counted too. The first 10 frames of a
// level (its first draws) are left out of both. Counters: levels played, warm frames, allocations
// per warm frame (mean and the worst level's), warm frames that allocated, the same for event
// frames, the frame time p50 and p95, and the machine's load average. The worst levels are named
// in the label. $GAME_BENCH_PACKS limits the run to the packs it names. With $GAME_BENCH_TRACE set
// to a number N, the call stacks of the first allocations of the first N warm frames that allocate
// are written to stderr (module and offset, for addr2line).

#include <benchmark/benchmark.h>

#include "desktop/runner/LevelRun.h"
#include "desktop/runner/RunFolders.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "model/levels/LevelPackReader.h"
#include "play/characters/KillablePart.h"
#include "play/characters/Victim.h"
#include "play/view/GameView.h"
#include "support/AllocationCounter.h"
#include "support/LoadAverage.h"
#include "support/Samples.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kColdFrames = 10;
constexpr int kTailFrames = 120;

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every pack, or those named in $GAME_BENCH_PACKS (comma-separated, e.g. "world0-16,world1-2").
std::vector<std::string> packNames() {
    std::vector<std::string> names;
    const char* only = std::getenv("GAME_BENCH_PACKS");
    const std::string chosen = only ? "," + std::string(only) + "," : "";
    std::error_code ec;
    for (const auto& file : fs::directory_iterator(fs::path(GAME_BUILT_RESOURCES) / "Levels", ec)) {
        const std::string name = file.path().stem().string();
        if (file.path().extension() != ".json") continue;
        if (only && chosen.find("," + name + ",") == std::string::npos) continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// What a frame can make: bodies, blood emitters (those that sprayed their first drop in it), kills,
// effects (only a grown list counts: one ending as another starts leaves the frame warm).
struct Made {
    size_t shapes = 0, emitters = 0, started = 0, kills = 0, effects = 0, sounds = 0;
    bool operator!=(const Made& o) const {
        return shapes != o.shapes || emitters != o.emitters || started != 0 || kills != o.kills ||
               effects > o.effects || sounds != o.sounds;
    }
};

Made madeSoFar(const GameView& view) {
    Made m;
    if (view.world) m.shapes = view.world->shapes.size();
    m.effects = view.animations.size();
    m.sounds = eng::AudioEngine::shared().loadedCount();
    for (Victim* victim : view.victims) {
        m.kills += victim->killed ? 1 : 0;
        for (KillablePart* part : victim->parts) {
            m.emitters += part->bloods.size();
            for (KillablePartBlood* blood : part->bloods) m.started += blood->framesEmitted == 1 ? 1 : 0;
        }
    }
    return m;
}

struct LevelFigures {
    std::string name;
    uint64_t warmFrames = 0, warmAllocations = 0, warmFramesAllocating = 0;
    uint64_t eventFrames = 0, eventAllocations = 0;
};

void allocationsOnShippedLevels(benchmark::State& state) {
    runner::RunFolders folders(GAME_BUILT_RESOURCES, "");
    if (!folders.ok()) {
        state.SkipWithError(folders.error().c_str());
        return;
    }
    eng::LogCapture quiet;
    std::vector<LevelFigures> levels;
    benchkit::Samples frameTimes("ms");
    const char* traceSetting = std::getenv("GAME_BENCH_TRACE");
    int tracesLeft = traceSetting ? std::atoi(traceSetting) : 0;
    for (auto _ : state) {
        levels.clear();
        for (const std::string& name : packNames()) {
            int world = -1, page = -1;
            if (std::sscanf(name.c_str(), "world%d-%d", &world, &page) != 2) continue;
            const int perPage = world == 0 ? 20 : 16;
            const rapidjson::Document pack = LevelPackReader::parsePack(
                readText(fs::path(GAME_BUILT_RESOURCES) / "Levels" / (name + ".json")),
                LevelPackReader::pathForPack(name));
            const rapidjson::Value* cs = LevelPackReader::entries(pack);
            if (!cs) continue;
            for (int k = 0; k < static_cast<int>(cs->Size()); ++k) {
                const LevelPackReader::Entry entry = LevelPackReader::readEntry(*cs, k);
                std::vector<runner::ScriptStep> steps;
                std::string why;
                if (!entry.fault.empty() || !entry.extra || !entry.extra->HasMember("solution") ||
                    !runner::parseScript((*entry.extra)["solution"], steps, why))
                    continue;
                LevelFigures figures;
                figures.name = name + "#" + std::to_string(k);
                runner::LevelRunSettings settings;
                settings.par = entry.par;
                settings.hasWorld = true;
                settings.world = world;
                settings.index = page * perPage + k;
                settings.draw = true;
                settings.reuseEngine = true;

                bool touched = false;
                uint64_t startCount = 0;
                Made before;
                std::chrono::steady_clock::time_point frameStart;
                runner::LevelRun* current = nullptr;
                runner::LevelRun::Hooks hooks;
                hooks.beforeFrame = [&] {
                    before = madeSoFar(current->view());
                    frameStart = std::chrono::steady_clock::now();
                    if (tracesLeft > 0) {
                        benchkit::clearAllocationTraces();
                        benchkit::recordAllocationTraces(true);
                    }
                    startCount = benchkit::allocationCount();
                };
                hooks.afterFrame = [&] {
                    const uint64_t allocations = benchkit::allocationCount() - startCount;
                    if (tracesLeft > 0) benchkit::recordAllocationTraces(false);
                    frameTimes.add(
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count());
                    const bool event = touched || madeSoFar(current->view()) != before;
                    touched = false;
                    if (current->frames() <= kColdFrames) return;
                    if (event) {
                        ++figures.eventFrames;
                        figures.eventAllocations += allocations;
                    } else {
                        ++figures.warmFrames;
                        figures.warmAllocations += allocations;
                        figures.warmFramesAllocating += allocations ? 1 : 0;
                        if (allocations && tracesLeft > 0) {
                            --tracesLeft;
                            const std::string title =
                                figures.name + " frame " + std::to_string(current->frames());
                            benchkit::printAllocationTraces(title.c_str());
                        }
                    }
                };
                runner::LevelRun run(*entry.level, settings, std::move(hooks));
                if (!run.ok()) continue;
                current = &run;
                for (const runner::ScriptStep& step : steps) {
                    if (step.kind == runner::ScriptStep::Kind::Frames) {
                        run.stepFrames(step.frames);
                    } else {
                        // The touches of a step come between frames; the frame after them is not warm.
                        touched = true;
                        run.run(step);
                        touched = true;
                    }
                }
                run.stepFrames(kTailFrames);
                levels.push_back(figures);
            }
        }
    }
    LevelFigures total;
    for (const LevelFigures& l : levels) {
        total.warmFrames += l.warmFrames;
        total.warmAllocations += l.warmAllocations;
        total.warmFramesAllocating += l.warmFramesAllocating;
        total.eventFrames += l.eventFrames;
        total.eventAllocations += l.eventAllocations;
    }
    auto perFrame = [](uint64_t allocations, uint64_t frames) {
        return frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    };
    std::sort(levels.begin(), levels.end(), [&](const LevelFigures& a, const LevelFigures& b) {
        return perFrame(a.warmAllocations, a.warmFrames) > perFrame(b.warmAllocations, b.warmFrames);
    });
    std::string worst;
    for (size_t i = 0; i < std::min<size_t>(3, levels.size()); ++i) {
        if (!levels[i].warmAllocations) break;
        char line[96];
        std::snprintf(line, sizeof line, "%s%s %.2f", worst.empty() ? "" : ", ", levels[i].name.c_str(),
                      perFrame(levels[i].warmAllocations, levels[i].warmFrames));
        worst += line;
    }
    state.SetLabel(worst.empty() ? "no warm frame allocated" : "most per warm frame: " + worst);
    state.counters["levels"] = static_cast<double>(levels.size());
    state.counters["warm_frames"] = static_cast<double>(total.warmFrames);
    state.counters["warm_allocs_per_frame"] = perFrame(total.warmAllocations, total.warmFrames);
    state.counters["warm_allocs_per_frame_worst_level"] =
        levels.empty() ? 0.0 : perFrame(levels[0].warmAllocations, levels[0].warmFrames);
    state.counters["warm_frames_allocating"] = static_cast<double>(total.warmFramesAllocating);
    state.counters["event_frames"] = static_cast<double>(total.eventFrames);
    state.counters["event_allocs_per_frame"] = perFrame(total.eventAllocations, total.eventFrames);
    frameTimes.report(state, "frame_");
    state.counters["load_average"] = benchkit::loadAverage();
}

}  // namespace

BENCHMARK(allocationsOnShippedLevels)->Iterations(1)->Unit(benchmark::kMillisecond);
