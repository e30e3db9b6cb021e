// The desktop program: the game in a window, or headless for tests and screenshots
// (`slicer --help`), or, with `--show NAME`, one component of the game on a plain scene.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/SharedRandom.h"
#include "app/launch/GameApplication.h"
#include "engine/platform/DesktopOptions.h"
#include "engine/platform/DesktopRunner.h"
#include "engine/platform/Device.h"
#include "engine/platform/GLViewSdl.h"
#include "gallery/ComponentGallery.h"
#include "gallery/GalleryApplication.h"
#include "gallery/GalleryOptions.h"
#include "minigames/operations/OperationScreens.h"
#include "screens/registration/EconomyScreens.h"

namespace {

void printUsage(FILE* to) {
    std::fputs(eng::DesktopOptions::usage(), to);
    std::fputs(gallery::GalleryOptions::usage(), to);
}

}  // namespace

int main(int argc, char** argv) {
    // The gallery's options first: the engine's parser refuses any option it does not know.
    gallery::GalleryOptions galleryOptions;
    std::vector<const char*> rest;
    std::string error;
    if (!galleryOptions.take(argc, argv, rest, error)) {
        std::fprintf(stderr, "slicer: %s\n", error.c_str());
        printUsage(stderr);
        return 2;
    }
    eng::DesktopOptions options;
    if (!options.parse(static_cast<int>(rest.size()), rest.data(), error)) {
        std::fprintf(stderr, "slicer: %s\n", error.c_str());
        printUsage(stderr);
        return 2;
    }
    if (options.help) {
        printUsage(stdout);
        return 0;
    }
    const gallery::ComponentGallery::Entry* entry = nullptr;
    if (!galleryOptions.show.empty()) {
        entry = gallery::ComponentGallery::find(galleryOptions.show);
        if (!entry) {
            std::fprintf(stderr, "slicer: no component \"%s\"\n%s", galleryOptions.show.c_str(),
                         gallery::ComponentGallery::listing().c_str());
            return 2;
        }
    }
    if (galleryOptions.seeded) eng::SharedRandom::seed(galleryOptions.seed);
    // Without a display SDL would fall back to drawing nowhere (or print a warning about a runtime
    // folder first): say what to do instead. A display named but not running (a dead X server)
    // is no display either. The offscreen driver, asked for, draws nowhere on purpose.
    if (!options.headless && (!eng::DesktopOptions::hasDisplay() || !eng::GLViewSdl::reachesDisplay())) {
        std::fputs("slicer: no display: run with --headless, or under a display server\n", stderr);
        return 2;
    }
    // Read by the engine's file access when first used.
    if (!options.writablePath.empty()) setenv("GAME_WRITABLE_DIR", options.writablePath.c_str(), 1);

    eng::DesktopRunner runner(options);
    if (!options.inputScript.empty()) {
        eng::InputScript script;
        if (!script.load(options.inputScript, error)) {
            std::fprintf(stderr, "slicer: %s\n", error.c_str());
            return 2;
        }
        runner.setScript(script);
    }
    // A person at the window may follow links; headless runs never start a browser.
    eng::Device::setBrowserLaunchEnabled(!options.headless);

    // The screens of the folders above the shell register here, before the launch.
    registerEconomyScreens();
    OperationScreens::registerFactories();
    int status = 0;
    {
        // Either one's destructor ends the audio engine.
        if (entry) {
            gallery::GalleryApplication app(*entry);
            status = runner.run(app);
        } else {
            GameApplication app;
            status = runner.run(app);
        }
    }
    SDL_Quit();
    return status;
}
