// The classic world's level list (21 pages, a returning player with 30 levels won) on a headless
// view of 540 x 960 or 1080 x 1920, with the game's resource folder: each frame's wall time
// (glFinish per frame, so it is the whole cost of the frame on this machine) and the process's CPU
// time in it (the renderer's threads too) with p50 and p95, the draws and vertices of a frame and the process's peak resident size. The list
// rests for the first half of the frames and scrolls down steadily for the second. Argument 1 is
// 0 to draw the pages as before (every page visited, levels as vector drawing) in the same build.
// The world manager runs on a copy of the database in $GAME_BENCH_DIR, else a new folder under
// /var/tmp.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "app/levels/LevelBasedModePopup.h"
#include "app/levels/LevelListView.h"
#include "app/levels/WorldLevelListViewV2.h"
#include "core/metrics/DeviceInfo.h"
#include "core/metrics/ScreenManager.h"
#include "core/resources/ResourceSearchPaths.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Renderer.h"
#include "engine/testkit/EngineFixture.h"
#include "engine/testkit/ResourceRoot.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/WorldDescriptor.h"
#include "model/world/WorldManager.h"
#include "support/Samples.h"
#include "themes/manager/ThemeManager.h"
#include "ui/views/ScrollViewContainerWithBottomPadding.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFrames = 240;

std::string benchFolder() {
    const char* base = std::getenv("GAME_BENCH_DIR");
    std::string pattern = std::string(base ? base : "/var/tmp") + "/levellist-bench-XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ClassicLevelList(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const bool current = state.range(2) != 0;
    eng::LogCapture quiet;
    eng::testkit::HeadlessSession session(width, height);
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
    DeviceInfo::getInstance()->init(eng::Size(static_cast<float>(width), static_cast<float>(height)));
    ScreenManager::sharedInstance()->initialize();
    eng::SettingsStore settings(folder + "/settings.sqlite");
    ProgressDatabase::Options options;
    options.path = folder + "/database.sqlite";
    auto manager = std::make_unique<WorldManager>(options);
    manager->settingsStore = &settings;
    WorldManager::setSharedInstance(manager.get());
    manager->loadDescriptors();
    if (manager->worlds.empty()) {
        state.SkipWithError("no world");
        return;
    }
    WorldDescriptor* classic = manager->worlds[0];
    for (size_t i = 0; i < classic->levels.size() && i < 30; ++i) classic->levels[i]->setStars(3);
    manager->lastLevel = classic->levels.size() > 29 ? classic->levels[29] : nullptr;

    eng::Renderer* renderer = eng::Director::instance()->renderer();
    renderer->setCulling(current);
    LevelBasedModePopup* popup = LevelBasedModePopup::create();
    popup->initWithType(LevelBasedModeTypeNormal);
    popup->setTheme(ThemeManager::sharedInstance()->themeForType(0));
    popup->show(session.scene());
    if (!popup->list) {
        state.SkipWithError("no list");
        return;
    }
    for (LevelListView* page : popup->list->pages) {
        page->bakesLevels = current;
        page->update();
    }
    session.step(60);  // the popup's entrance

    benchkit::Samples wall, cpu;
    double draws = 0, vertices = 0;
    size_t frames = 0;
    ScrollViewContainerWithBottomPadding* scroll = popup->list->container;
    for (auto _ : state) {
        for (int f = 0; f < kFrames; ++f) {
            if (f >= kFrames / 2 && scroll) {
                // Down the list a quarter of a page a frame.
                eng::Node* content = scroll->contentWidget;
                content->setPositionY(content->positionY() + 0.02f * height);
            }
            const double cpuStart = cpuSeconds();
            const auto start = std::chrono::steady_clock::now();
            session.step();
            glFinish();
            wall.add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            cpu.add(cpuSeconds() - cpuStart);
            draws += renderer->stats().drawCalls;
            vertices += renderer->stats().vertices;
            ++frames;
        }
    }
    wall.report(state, "wall_");
    cpu.report(state, "cpu_");
    state.counters["draws"] = frames ? draws / frames : 0;
    state.counters["vertices"] = frames ? vertices / frames : 0;
    state.counters["peak_rss_mb"] = peakResidentMegabytes();

    popup->removeFromParent();
    session.step();
    renderer->setCulling(true);
    WorldManager::setSharedInstance(nullptr);
    manager.reset();
    fs::remove_all(folder);
}

}  // namespace

// Each size in both ways; the peak resident size is the process's, so the first run's is the
// figure of the current way at 540 x 960.
BENCHMARK(BM_ClassicLevelList)
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 1})
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 0})
    ->ArgNames({"w", "h", "current"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_MAIN();
