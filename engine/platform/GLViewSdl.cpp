/*
 * Runs an SDL window with a GL ES context, from opening through event delivery and buffer swaps to
 * teardown. Opening sets the context attributes, creates window and context, and takes the frame
 * size from the real drawable. Each poll drains SDL's queue, turns every SDL event into engine
 * events and passes them to the handler or to a router made on demand. Requested screenshots wait
 * in a list until the next present.
 */
#include "engine/platform/GLViewSdl.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/DesktopEventRouter.h"
#include "engine/platform/Screenshot.h"

namespace eng {

namespace {

// SDL unloads the GL driver when video stops; Mesa's DRI driver keeps allocations past its unload,
// which then show up as leaks nobody can name. Keeping the loaded drivers ("*_dri.so") for the
// life of the process avoids that (and a reload when a window opens again).
void pinGlDriver() {
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            const std::string suffix = "_dri.so";
            // The strict comparison skips a name that is nothing but the suffix.
            if (name.size() > suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                static_cast<std::vector<std::string>*>(data)->push_back(name);
            return 0;
        },
        &drivers);
    // RTLD_NOLOAD loads nothing new and only finds the library already in memory, while
    // RTLD_NODELETE marks it to stay there. This happens after the walk, so the list of loaded
    // objects is not touched while it is being read.
    for (const std::string& path : drivers) dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace

GLViewSdl* GLViewSdl::create(const std::string& title, int width, int height) {
    auto* view = new GLViewSdl();
    if (!view->init(title, width, height)) {
        // init may stop halfway, and end() frees just the parts that were made. The destructor
        // calls it again, which is harmless because each part is cleared once freed.
        view->end();
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool GLViewSdl::reachesDisplay() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Without a Wayland display only X can answer; asking Wayland anyway prints its own error
    // about the runtime folder before ours.
    const bool xOnly = !(asked && *asked) && !(wayland && *wayland);
    // SDL reads the hint while video starts, so it is set before and cleared right after, leaving
    // later starts with SDL's own choice.
    if (xOnly) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (xOnly) SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    if (!started) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool nowhere = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    // Example: landing on "dummy" counts as reached when SDL_VIDEODRIVER is "dummy" in any letter
    // case, but not when the variable is unset.
    const bool reached = driver && (!nowhere || (asked && SDL_strcasecmp(asked, driver) == 0));
    // SDL counts subsystem starts, so this undoes only the start made above and leaves video
    // running if a view already uses it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return reached;
}

bool GLViewSdl::init(const std::string& title, int width, int height) {
    if (width <= 0 || height <= 0) {
        log("GLViewSdl: bad frame size %dx%d", width, height);
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("GLViewSdl: no video system: %s", SDL_GetError());
        return false;
    }
    // Set straight away, so that a failure further down still gives back this start in end().
    videoStarted_ = true;
    const GLContextAttrs a = glContextAttrs();
    // SDL applies these attributes when it creates the window and context, so they must all be set
    // before that.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.multisamplingCount > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.multisamplingCount);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL);
    if (!window_) {
        log("GLViewSdl: cannot open a %dx%d window: %s", width, height, SDL_GetError());
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        log("GLViewSdl: no OpenGL ES 2.0 context: %s", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // The driver is loaded by now, since a context exists; any earlier and the search might not
    // find it.
    pinGlDriver();
    // Vsync where the driver allows it, against tearing; the director's loop keeps the game's
    // rate whatever the display's (it sleeps until an update is due, and catches up after a
    // slow frame).
    vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    // The drawable may differ from the requested size, for example on scaled displays, so the
    // frame size is asked for in pixels.
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    setFrameSize(static_cast<float>(w), static_cast<float>(h));
    return true;
}

GLViewSdl::GLViewSdl() = default;

GLViewSdl::~GLViewSdl() {
    end();
}

void GLViewSdl::makeCurrent() {
    if (context_) SDL_GL_MakeCurrent(window_, context_);
}

void GLViewSdl::present() {
    if (!context_) return;
    // The back buffer is only defined before the swap.
    for (const std::string& path : screenshotPaths_) saveScreenshot(*this, path);
    // Cleared so that each request is written once. Without a context, present returns earlier and
    // the requests stay queued.
    screenshotPaths_.clear();
    SDL_GL_SwapWindow(window_);
}

bool GLViewSdl::pollEvents() {
    if (!window_) return false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Resizing comes before translation and delivery, so handlers already see the new frame
        // size.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(window_, &w, &h);
            setFrameSize(static_cast<float>(w), static_cast<float>(h));
        }
        events_.clear();
        input_.translate(event, events_);
        for (const DesktopEvent& e : events_) {
            // Only recorded here: the event is still delivered and the rest of the queue drained
            // before the result is returned. Nothing resets the flag, so later polls answer false
            // too.
            if (e.kind == DesktopEvent::Kind::Quit) closed_ = true;
            if (handler_) {
                handler_(e);
            } else {
                // Made on the first event that finds no handler, then kept for later ones.
                if (!defaultRouter_)
                    defaultRouter_ = std::make_unique<DesktopEventRouter>(*this, Application::instance(), nullptr);
                defaultRouter_->route(e);
            }
        }
    }
    return !closed_;
}

// Frees in reverse order of creation: the context needs its window, and the window needs the video
// system.
void GLViewSdl::end() {
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
}

GLContextAttrs GLViewSdl::actualAttributes() const {
    GLContextAttrs a;
    // SDL answers for the current context, so this view's context must be current when asking.
    SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &a.red);
    SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &a.green);
    SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &a.blue);
    SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &a.alpha);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &a.depth);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &a.stencil);
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &a.multisamplingCount);
    return a;
}

}  // namespace eng
