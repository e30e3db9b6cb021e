// Sprite::create(name) of a picture already in the texture cache, found under the tenth of ten
// search paths (the game's launch appends ten), and of one in the resource root. Reports the time
// per create (with the autorelease drain that frees it) and the file-system look-ups per create
// (the bench support's counting access/stat).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/draw2d/Sprite.h"
#include "engine/platform/Files.h"
#include "engine/testkit/EngineFixture.h"
#include "support/FileSystemCalls.h"

namespace {

namespace fs = std::filesystem;

const char* const kFolders[] = {"Backgrounds", "Characters", "Swords", "Characters/Killer", "sound",
                                "Symbols",     "Modes",      "Icons",  "Shop",              "Social"};

// A resource root of our own with the ten folders; `where` holds the picture "bench-picture.png".
struct PictureRoot {
    explicit PictureRoot(const std::string& where) {
        root = (fs::temp_directory_path() / "engine-sprite-create-bench").string() + "/";
        fs::remove_all(root);
        for (const char* f : kFolders) fs::create_directories(root + f);
        eng::testkit::writeSolidPng(root + where + "/bench-picture.png", 16, 16, {255, 255, 255, 255});
        eng::Files& files = eng::Files::shared();
        oldRoot = files.resourceRoot();
        oldPaths = files.searchPaths();
        oldPaths.erase(oldPaths.begin());  // the root itself
        files.setResourceRoot(root);
        files.setSearchPaths(std::vector<std::string>(std::begin(kFolders), std::end(kFolders)));
    }
    ~PictureRoot() {
        eng::Files& files = eng::Files::shared();
        files.setResourceRoot(oldRoot);
        files.setSearchPaths(oldPaths);
        fs::remove_all(root);
    }
    std::string root, oldRoot;
    std::vector<std::string> oldPaths;
};

void BM_SpriteCreateOfACachedPicture(benchmark::State& state) {
    eng::testkit::HeadlessSession session(64, 64);
    if (!session.ok()) {
        state.SkipWithError("no headless GL view");
        return;
    }
    PictureRoot pictures(state.range(0) ? "Social" : ".");
    eng::Sprite::create("bench-picture.png");  // loads it into the texture cache
    eng::AutoreleasePool::current().drain();
    const uint64_t calls = benchkit::fileSystemCalls();
    int pending = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(eng::Sprite::create("bench-picture.png"));
        if (++pending == 256) {
            eng::AutoreleasePool::current().drain();
            pending = 0;
        }
    }
    eng::AutoreleasePool::current().drain();
    state.counters["fs_calls_per_create"] = static_cast<double>(benchkit::fileSystemCalls() - calls) /
                                            static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_SpriteCreateOfACachedPicture)->ArgName("tenth_search_path")->Arg(1)->Arg(0)->Unit(benchmark::kNanosecond);

}  // namespace
