/*
 * Owns an SDL window with its OpenGL ES 2.0 context and passes SDL's event queue through the input
 * translator. Opening sets up the video system, GL attributes, window and context in that order,
 * and a failure of the video system, window or context returns null with SDL's message. Polled
 * positions are scaled from window points to drawable pixels. Each open window holds one reference
 * on SDL's video subsystem, which the destructor gives back.
 */
#include "engine/platform/SdlWindow.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

namespace eng {

namespace {

// SDL unloads the GL driver when video stops; Mesa's DRI driver keeps allocations past its unload,
// which then show up as leaks nobody can name. Keeping the loaded drivers ("*_dri.so") for the
// life of the process avoids that (and a reload when a window opens again).
void pinGlDriver() {
    // Names are collected first and reopened after the walk, so dlopen does not run inside the
    // dl_iterate_phdr callback. RTLD_NOLOAD limits it to libraries already in the process, and
    // RTLD_NODELETE keeps them mapped when SDL later closes its own handle.
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            const std::string suffix = "_dri.so";
            if (name.size() > suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                static_cast<std::vector<std::string>*>(data)->push_back(name);
            return 0;
        },
        &drivers);
    for (const std::string& path : drivers) dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int width, int height,
                                           const Attributes& a, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video system: ") + SDL_GetError();
        return nullptr;
    }
    // SDL uses these attributes when it creates the window and context, so they must be set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.multisampleSamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.multisampleSamples);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    // From here on an early return destroys self, whose destructor frees what exists so far and
    // releases the video subsystem.
    std::unique_ptr<SdlWindow> self(new SdlWindow());
    self->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                     height, SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!self->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    self->context_ = SDL_GL_CreateContext(self->window_);
    if (!self->context_) {
        error = std::string("no OpenGL ES 2.0 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(self->window_, self->context_);
    // The driver is loaded by the time a context exists, so the walk can find it.
    pinGlDriver();
    // The caller paces frames; waiting for the display would tie the rate to its refresh.
    SDL_GL_SetSwapInterval(0);
    return self;
}

// The context goes before its window, and both before the video subsystem. Either may be null
// after a failed open.
SdlWindow::~SdlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::pollEvents(std::vector<DesktopEvent>& out) {
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    // A window 800 points wide with a drawable of 1600 pixels gives sx = 2, so a click at x = 100
    // becomes 200. A zero window size falls back to a factor of 1 instead of dividing by zero.
    const float sx = windowW > 0 ? static_cast<float>(frameWidth()) / windowW : 1.0f;
    const float sy = windowH > 0 ? static_cast<float>(frameHeight()) / windowH : 1.0f;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Only entries added by this translate call are scaled; older ones in out would otherwise
        // be multiplied again.
        const size_t first = out.size();
        input_.translate(event, out);
        // Mouse positions are in window points; the frame may have more pixels (high DPI).
        for (size_t i = first; i < out.size(); ++i) {
            out[i].x *= sx;
            out[i].y *= sy;
        }
    }
}

void SdlWindow::swap() {
    SDL_GL_SwapWindow(window_);
}

void SdlWindow::makeCurrent() {
    SDL_GL_MakeCurrent(window_, context_);
}

int SdlWindow::frameWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int SdlWindow::frameHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

SdlWindow::Attributes SdlWindow::actualAttributes() const {
    // SDL answers for the current context, so this window's context must be current.
    Attributes a;
    SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &a.red);
    SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &a.green);
    SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &a.blue);
    SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &a.alpha);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &a.depth);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &a.stencil);
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &a.multisampleSamples);
    return a;
}

}  // namespace eng
