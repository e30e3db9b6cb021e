// Opening the skin popup with the whole catalogue on a 1080 x 1920 headless view, with the game's
// resource folder: the frame that lays it out (the show and its first frame) and each frame that
// draws one portrait, wall and CPU time with their p50, p95 and maximum (glFinish per frame, so the
// wall time is the whole cost of a frame on this machine). The world manager runs on a copy of the
// database in $GAME_BENCH_DIR, else a new folder under /var/tmp.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "core/metrics/DeviceInfo.h"
#include "core/metrics/ScreenManager.h"
#include "core/resources/ResourceSearchPaths.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/SettingsStore.h"
#include "engine/testkit/EngineFixture.h"
#include "engine/testkit/ResourceRoot.h"
#include "model/world/WorldManager.h"
#include "screens/skins/SkinSelectorView.h"
#include "screens/skins/SkinView.h"
#include "support/Samples.h"
#include "themes/manager/ThemeManager.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

std::string benchFolder() {
    const char* base = std::getenv("GAME_BENCH_DIR");
    std::string pattern = std::string(base ? base : "/var/tmp") + "/skin-bench-XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Times `fn` (a frame, finished on the GPU) into the wall and CPU samples.
template <typename Fn>
void timeFrame(benchkit::Samples& wall, benchkit::Samples& cpu, Fn&& fn) {
    const double cpuStart = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    fn();
    glFinish();
    wall.add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    cpu.add(cpuSeconds() - cpuStart);
}

void BM_OpenSkinPopup(benchmark::State& state) {
    eng::LogCapture quiet;
    eng::testkit::HeadlessSession session(kWidth, kHeight);
    if (!session.ok()) {
        state.SkipWithError("no headless view");
        return;
    }
    const std::string folder = benchFolder();
    if (folder.empty()) {
        state.SkipWithError("no folder");
        return;
    }
    eng::Files& files = eng::Files::shared();
    files.setResourceRoot(eng::testkit::gameResourceFolder());
    appendResourceSearchPaths(files);
    DeviceInfo::getInstance()->init(eng::Size(kWidth, kHeight));
    ScreenManager::sharedInstance()->initialize();
    eng::SettingsStore settings(folder + "/settings.sqlite");
    ProgressDatabase::Options options;
    options.path = folder + "/database.sqlite";
    auto manager = std::make_unique<WorldManager>(options);
    manager->settingsStore = &settings;
    WorldManager::setSharedInstance(manager.get());
    manager->loadDescriptors();

    benchkit::Samples layoutWall, layoutCpu, portraitWall, portraitCpu;
    size_t items = 0;
    for (auto _ : state) {
        SkinView* popup = SkinView::create();
        popup->setTheme(ThemeManager::sharedInstance()->themeForType(1));
        timeFrame(layoutWall, layoutCpu, [&] {
            popup->show(session.scene());
            session.step();
        });
        SkinSelectorView* page = popup->characterPage;
        items = page ? page->items.size() : 0;
        // The first frame drew the first portrait; one more every second frame.
        for (size_t drawn = 1; page && drawn < items; ++drawn) {
            session.step();
            timeFrame(portraitWall, portraitCpu, [&] { session.step(); });
        }
        popup->hideStatic();
        session.step();
    }
    // The goal is about every frame: the maximum beside the percentiles.
    const std::pair<benchkit::Samples*, const char*> figures[] = {{&layoutWall, "layout_wall_"},
                                                                   {&layoutCpu, "layout_cpu_"},
                                                                   {&portraitWall, "portrait_wall_"},
                                                                   {&portraitCpu, "portrait_cpu_"}};
    for (const auto& [samples, prefix] : figures) {
        samples->report(state, prefix);
        if (samples->size()) state.counters[std::string(prefix) + "max_ms"] = samples->at(1.0);
    }
    state.counters["portraits"] = static_cast<double>(items);

    // The records stay for the process, as they do in the game; the database closes.
    WorldManager::setSharedInstance(nullptr);
    manager.reset();
    fs::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_OpenSkinPopup)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_MAIN();
