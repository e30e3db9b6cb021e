// The desktop program: the game in a window, or headless for tests and screenshots
// (`slicer --help`).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/launch/GameApplication.h"
#include "engine/platform/DesktopOptions.h"
#include "engine/platform/DesktopRunner.h"
#include "engine/platform/Device.h"

int main(int argc, char** argv) {
    eng::DesktopOptions options;
    std::string error;
    if (!options.parse(argc, argv, error)) {
        std::fprintf(stderr, "slicer: %s\n%s", error.c_str(), eng::DesktopOptions::usage());
        return 2;
    }
    if (options.help) {
        std::fputs(eng::DesktopOptions::usage(), stdout);
        return 0;
    }
    // Without a display SDL would fall back to drawing nowhere (or print a warning about a runtime
    // folder first): say what to do instead. The offscreen driver, asked for, draws nowhere on
    // purpose.
    if (!options.headless && !eng::DesktopOptions::hasDisplay()) {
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

    // The screens of the folders above the shell register here, before the launch, once those
    // folders exist.
    int status = 0;
    {
        // Its destructor ends the audio engine.
        GameApplication app;
        status = runner.run(app);
    }
    SDL_Quit();
    return status;
}
