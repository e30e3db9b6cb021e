// The frame cost of every screen a player meets, headless, at 540 x 960 and 1080 x 1920, with the
// game's resource folder: the game is launched for a returning player (150 classic levels won
// with 3 stars), as the desktop program launches it, the popups that greet the return (the new
// mode, the daily gift) closed, then the screen is opened the way its button
// opens it and left to settle (its show animation over), and its warm frames are stepped, each
// finished with glFinish so that the wall time is the whole cost of the frame on this machine.
// Screens: the home screen, the classic and the throwing-star level lists, the level scene on the
// heaviest shipped level of each world (the most bodies, then pins; named in the label), the
// level-complete panel over the classic one, the skin popup and the settings popup. Counters per
// screen: the frame's wall time p50 and p95, the main thread's CPU time p50 and p95, draw calls
// and vertices a frame, heap allocations per warm frame, and the process's peak resident size
// while the screen was open (the peak is reset as it opens). The home is also measured with the
// fill paths replaced since (`BM_HomeOldFill`), in the same build. Beside them: the cold start to the
// home screen's first frame (a first run and a returning player), headless and, where a display
// is available (`xvfb-run`), in a window. The files live in $GAME_BENCH_DIR, else /var/tmp.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include "GameLaunch.h"
#include "app/home/GameModeView.h"
#include "app/home/MainScreenScene.h"
#include "app/home/MainScreenViewModes.h"
#include "app/home/SkinMenuModeView.h"
#include "app/launch/GameApplication.h"
#include "app/levels/LevelLauncher.h"
#include "app/scene/GameScene.h"
#include "core/input/InteractionsManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/draw2d/ClipNode.h"
#include "engine/draw2d/Sprite.h"
#include "engine/platform/Files.h"
#include "engine/render/Renderer.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/LevelPackReader.h"
#include "model/levels/WorldDescriptor.h"
#include "model/world/WorldManager.h"
#include "play/view/GameView.h"
#include "screens/registration/EconomyScreens.h"
#include "support/AllocationCounter.h"
#include "support/LoadAverage.h"
#include "support/Samples.h"
#include "ui/bars/TitleBarView.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/popup/PopupView.h"
#include "ui/views/NodeWithTopPadding.h"
#include "ui/views/ScrollViewContainerWithBottomPadding.h"

#include <rapidjson/document.h>

#include <malloc.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <typeinfo>

namespace fs = std::filesystem;

namespace {

constexpr int kSettleFrames = 90;  // 1.5 s: every show animation and the home's ad timers are over
constexpr int kWarmFrames = 120;

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The kernel's peak resident size of this process from now on, the heap's free pages given back
// first (so that an earlier screen's freed memory does not count).
void resetPeakResident() {
    malloc_trim(0);
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}
double peakResidentMb() {
    double kb = 0.0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %lf", &kb) == 1) break;
        std::fclose(f);
    }
    return kb / 1024.0;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Heaviest {
    int page = -1, entry = -1;
    size_t bodies = 0, pins = 0;
};

// The shipped level of `world` with the most bodies, then the most pins.
Heaviest heaviestLevel(int world) {
    Heaviest best;
    const fs::path folder =
        fs::path(eng::Files::shared().fullPathForFilename("Levels/world0-0.json")).parent_path();
    std::error_code ec;
    for (const auto& file : fs::directory_iterator(folder, ec)) {
        int w = -1, page = -1;
        if (std::sscanf(file.path().filename().c_str(), "world%d-%d.json", &w, &page) != 2 || w != world)
            continue;
        const std::string name = file.path().stem().string();
        const rapidjson::Document pack =
            LevelPackReader::parsePack(readText(file.path()), LevelPackReader::pathForPack(name));
        const rapidjson::Value* cs = LevelPackReader::entries(pack);
        for (int k = 0; cs && k < static_cast<int>(cs->Size()); ++k) {
            const LevelPackReader::Entry entry = LevelPackReader::readEntry(*cs, k);
            if (!entry.fault.empty() || !entry.level) continue;
            const rapidjson::Value& j = *entry.level;
            const size_t bodies = j.HasMember("poly") && j["poly"].IsArray() ? j["poly"].Size() : 0;
            const size_t pins = j.HasMember("pins") && j["pins"].IsArray() ? j["pins"].Size() : 0;
            if (bodies > best.bodies || (bodies == best.bodies && pins > best.pins) ||
                (bodies == best.bodies && pins == best.pins && best.page >= 0 && page < best.page)) {
                best = Heaviest{page, k, bodies, pins};
            }
        }
    }
    return best;
}

LevelDescriptor* levelAt(int world, const Heaviest& where) {
    WorldManager* manager = WorldManager::existingInstance();
    if (!manager || where.page < 0) return nullptr;
    for (WorldDescriptor* w : manager->worlds) {
        if (w->position != world) continue;
        const size_t index = static_cast<size_t>(where.page * w->levelsPerPage + where.entry);
        return index < w->levels.size() ? w->levels[index] : nullptr;
    }
    return nullptr;
}

enum class Screen {
    Home,
    ClassicList,
    StarsList,
    ClassicLevel,
    StarsLevel,
    WinPanel,
    SkinPopup,
    SettingsPopup
};

// The game launched for a returning player, at the home screen with touches free.
class LaunchedGame {
  public:
    LaunchedGame(int width, int height) {
        folder_ = benchapp::benchFolder("screens-bench");
        if (folder_.empty()) return;
        eng::Files::shared().setWritablePath(folder_);
        benchapp::useWindow(false, width, height);
        eng::Director::instance()->reset();
        benchapp::freshManagers();
        if (!benchapp::saveWonLevels(folder_ + "database.sqlite", 150)) return;
        app_ = std::make_unique<GameApplication>();
        if (!app_->launch()) return;
        eng::Director* director = eng::Director::instance();
        for (int frame = 0; frame < 600 && !home_; ++frame) {
            director->stepFrames(1);
            if (dynamic_cast<MainScreenScene*>(director->runningScene()) &&
                InteractionsManager::sharedInstance()->ignoreCount == 0)
                home_ = static_cast<MainScreenScene*>(director->runningScene())->homeView;
        }
        if (!home_) return;
        // A returning player is greeted by the new mode's and the daily gift's popups: closed, as
        // the player closes them, before any screen is measured.
        director->stepFrames(30);
        std::vector<PopupView*> popups;
        for (eng::Node* child : director->runningScene()->children())
            if (auto* popup = dynamic_cast<PopupView*>(child)) popups.push_back(popup);
        for (PopupView* popup : popups) popup->hideStatic();
        director->stepFrames(1);
    }
    ~LaunchedGame() {
        benchapp::takeDown();
        app_.reset();
        if (!folder_.empty()) fs::remove_all(folder_);
    }
    LaunchedGame(const LaunchedGame&) = delete;
    LaunchedGame& operator=(const LaunchedGame&) = delete;

    MainScreenViewModes* home() const { return home_; }

  private:
    std::string folder_;
    std::unique_ptr<GameApplication> app_;
    MainScreenViewModes* home_ = nullptr;
};

GameModeView* tileOf(MainScreenViewModes* home, int world) {
    for (GameModeView* tile : home->modeTiles)
        if (tile->world && tile->world->position == world) return tile;
    return nullptr;
}

GameScene* runningLevelScene() {
    return dynamic_cast<GameScene*>(eng::Director::instance()->runningScene());
}

// Opens the screen on the launched game; false (with the reason) when it cannot be opened.
bool open(Screen screen, MainScreenViewModes* home, std::string& label, std::string& why) {
    eng::Director* director = eng::Director::instance();
    auto startLevel = [&](int world) {
        const Heaviest where = heaviestLevel(world);
        LevelDescriptor* level = levelAt(world, where);
        if (!level) {
            why = "no shipped level of world " + std::to_string(world);
            return false;
        }
        label = "world" + std::to_string(world) + "-" + std::to_string(where.page) + " #" +
                std::to_string(where.entry) + ", " + std::to_string(where.bodies) + " bodies, " +
                std::to_string(where.pins) + " pins";
        if (!LevelLauncher::startLevel(level, false)) {
            why = "the level scene did not open";
            return false;
        }
        director->stepFrames(kSettleFrames);
        if (!runningLevelScene()) {
            why = "the level scene is not running";
            return false;
        }
        return true;
    };
    switch (screen) {
        case Screen::Home:
            return true;
        case Screen::ClassicList:
        case Screen::StarsList: {
            GameModeView* tile = tileOf(home, screen == Screen::ClassicList ? 0 : 1);
            if (!tile) {
                why = "no world tile";
                return false;
            }
            tile->openLevelList();
            return true;
        }
        case Screen::ClassicLevel:
            return startLevel(0);
        case Screen::StarsLevel:
            return startLevel(1);
        case Screen::WinPanel: {
            if (!startLevel(0)) return false;
            GameScene* scene = runningLevelScene();
            if (!scene->gameView) {
                why = "no play view";
                return false;
            }
            scene->gameViewLevelComplete(scene->gameView);
            // The panel's reveal: the buttons' arrival and the bar's fill.
            director->stepFrames(180);
            return true;
        }
        case Screen::SkinPopup:
            home->openSkins();
            return true;
        case Screen::SettingsPopup:
            home->openSettings();
            return true;
    }
    return false;
}

// `oldFill`: the fill paths replaced since (whole-buffer stencil clears, opaque pictures blended),
// to compare in one build.
void screenFrames(benchmark::State& state, Screen screen, bool oldFill = false) {
    eng::ClipNode::setBoundedClears(!oldFill);
    eng::Sprite::setOpaqueWithoutBlending(!oldFill);
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    eng::LogCapture quiet;
    registerEconomyScreens();  // the skin popup's factory, as the desktop program registers it
    benchkit::Samples wall("ms"), cpu("ms");
    uint64_t frames = 0, allocations = 0, draws = 0, vertices = 0;
    double peak = 0.0;
    std::string label;
    for (auto _ : state) {
        state.PauseTiming();
        LaunchedGame game(width, height);
        if (!game.home()) {
            state.SkipWithError("the game did not reach the home screen");
            break;
        }
        resetPeakResident();
        std::string why;
        if (!open(screen, game.home(), label, why)) {
            state.SkipWithError(why.c_str());
            break;
        }
        eng::Director* director = eng::Director::instance();
        director->stepFrames(kSettleFrames);
        state.ResumeTiming();
        for (int i = 0; i < kWarmFrames; ++i) {
            const uint64_t before = benchkit::allocationCount();
            const double cpuStart = threadCpuSeconds();
            const auto start = std::chrono::steady_clock::now();
            director->stepFrames(1);
            glFinish();
            wall.add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            cpu.add(threadCpuSeconds() - cpuStart);
            allocations += benchkit::allocationCount() - before;
            const eng::FrameStats& stats = director->renderer()->stats();
            draws += stats.drawCalls;
            vertices += stats.vertices;
            ++frames;
        }
        state.PauseTiming();
        peak = std::max(peak, peakResidentMb());
        state.ResumeTiming();
    }
    if (!frames) return;
    const double n = static_cast<double>(frames);
    wall.report(state, "frame_");
    cpu.report(state, "cpu_");
    state.counters["draws"] = static_cast<double>(draws) / n;
    state.counters["vertices"] = static_cast<double>(vertices) / n;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    state.counters["peak_rss_mb"] = peak;
    state.counters["load_average"] = benchkit::loadAverage();
    state.SetLabel(label);
    eng::ClipNode::setBoundedClears(true);
    eng::Sprite::setOpaqueWithoutBlending(true);
}

// The home's overdraw: the window pixels every draw covers in one frame (a pixel once per
// triangle over it), in screens (1 = every pixel once), all together and for each layer of the
// home (what the frame loses when that layer alone is hidden): the pattern, the rays over it, and
// the content's children (the settings button, the skin tile, the title bar, the scroll list with
// its two mode tiles, each tile also on its own). With $GAME_BENCH_OVERDRAW_TREE set, the share of
// every node of the running scene (a hundredth of a screen or more) is printed, as a tree.
void BM_HomeOverdraw(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    eng::LogCapture quiet;
    registerEconomyScreens();
    LaunchedGame game(width, height);
    MainScreenViewModes* home = game.home();
    if (!home) {
        state.SkipWithError("the game did not reach the home screen");
        return;
    }
    eng::Director* director = eng::Director::instance();
    director->stepFrames(kSettleFrames);
    eng::Renderer* renderer = director->renderer();
    const double screen = static_cast<double>(width) * static_cast<double>(height);
    auto frameScreens = [&] {
        renderer->setCountsPixels(true);
        director->stepFrames(1);
        renderer->setCountsPixels(false);
        return renderer->stats().pixels / screen;
    };
    std::vector<std::pair<std::string, eng::Node*>> layers;
    for (size_t i = 0; i < home->children().size(); ++i) {
        eng::Node* child = home->children()[i];
        if (child == static_cast<eng::Node*>(home->contentNode)) continue;
        layers.emplace_back(i == 0 ? "pattern" : "layer" + std::to_string(i), child);
    }
    layers.emplace_back("settings_button", static_cast<eng::Node*>(home->settingsButton));
    layers.emplace_back("skin_tile", static_cast<eng::Node*>(home->skinTile));
    layers.emplace_back("title_bar", static_cast<eng::Node*>(home->titleBar));
    layers.emplace_back("scroll_list", static_cast<eng::Node*>(home->tileScroll));
    for (GameModeView* tile : home->modeTiles)
        layers.emplace_back(tile == home->classicTile ? "classic_tile" : "star_tile",
                            static_cast<eng::Node*>(tile));
    double total = 0.0;
    if (std::getenv("GAME_BENCH_OVERDRAW_TREE")) {
        const double all = frameScreens();
        std::function<void(eng::Node*, int, const std::string&)> walk = [&](eng::Node* n, int depth,
                                                                            const std::string& path) {
            if (!n->isVisible()) return;
            n->setVisible(false);
            const double d = all - frameScreens();
            n->setVisible(true);
            if (d < 0.01 || depth > 10) return;
            std::fprintf(stderr, "%*s%s %s %.3f size %.0fx%.0f\n", depth * 2, "", path.c_str(),
                         typeid(*n).name(), d, n->contentSize().width, n->contentSize().height);
            for (size_t i = 0; i < n->children().size(); ++i)
                walk(n->children()[i], depth + 1, path + "/" + std::to_string(i));
        };
        eng::Scene* scene = director->runningScene();
        std::fprintf(stderr, "total %.3f\n", all);
        walk(scene, 0, "");
    }
    for (auto _ : state) {
        total = frameScreens();
        for (auto& [name, node] : layers) {
            if (!node || !node->isVisible()) continue;
            node->setVisible(false);
            state.counters[name] = total - frameScreens();
            node->setVisible(true);
        }
    }
    state.counters["total"] = total;
    state.counters["draws"] = static_cast<double>(renderer->stats().drawCalls);
}
BENCHMARK(BM_HomeOverdraw)->Args({1080, 1920})->ArgNames({"w", "h"})->Iterations(1);

void coldStart(benchmark::State& state, bool returning, bool window) {
    benchapp::ColdStart how;
    how.returning = returning;
    how.window = window;
    how.width = static_cast<int>(state.range(0));
    how.height = static_cast<int>(state.range(1));
    benchapp::coldStart(state, how);
    state.counters["load_average"] = benchkit::loadAverage();
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Args({540, 960})->Args({1080, 1920})->ArgNames({"w", "h"});
}

#define SCREEN_BENCHMARK(name, screen)        \
    void BM_##name(benchmark::State& state) { \
        screenFrames(state, Screen::screen);  \
    }                                         \
    BENCHMARK(BM_##name)->Apply(sizes)->Iterations(1)->Unit(benchmark::kMillisecond)

SCREEN_BENCHMARK(Home, Home);
void BM_HomeOldFill(benchmark::State& state) {
    screenFrames(state, Screen::Home, true);
}
BENCHMARK(BM_HomeOldFill)->Apply(sizes)->Iterations(1)->Unit(benchmark::kMillisecond);
SCREEN_BENCHMARK(ClassicLevelList, ClassicList);
SCREEN_BENCHMARK(ThrowingStarLevelList, StarsList);
SCREEN_BENCHMARK(ClassicLevelScene, ClassicLevel);
SCREEN_BENCHMARK(ThrowingStarLevelScene, StarsLevel);
SCREEN_BENCHMARK(WinPanel, WinPanel);
SCREEN_BENCHMARK(SkinPopup, SkinPopup);
SCREEN_BENCHMARK(SettingsPopup, SettingsPopup);

void BM_ColdStartFirstRun(benchmark::State& state) {
    coldStart(state, false, false);
}
void BM_ColdStartReturningPlayer(benchmark::State& state) {
    coldStart(state, true, false);
}
void BM_ColdStartFirstRunInWindow(benchmark::State& state) {
    coldStart(state, false, true);
}
void BM_ColdStartReturningPlayerInWindow(benchmark::State& state) {
    coldStart(state, true, true);
}
BENCHMARK(BM_ColdStartFirstRun)
    ->Args({540, 960})
    ->ArgNames({"w", "h"})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartReturningPlayer)
    ->Args({540, 960})
    ->ArgNames({"w", "h"})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartFirstRunInWindow)
    ->Args({540, 960})
    ->ArgNames({"w", "h"})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartReturningPlayerInWindow)
    ->Args({540, 960})
    ->ArgNames({"w", "h"})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
