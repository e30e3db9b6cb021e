/*
 * Builds an off-screen GL ES 2 context on an EGL display that all headless views share. Creation
 * goes from display to config, pbuffer and context, and the view stores its handles only when all
 * of them exist. It then makes itself current and reports its frame size to the base class.
 * Teardown frees the view's own surface and context and leaves the display initialised for other
 * views.
 */
#include "engine/platform/GLViewHeadless.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include "engine/base/Log.h"

namespace eng {

namespace {

// One display for the process: initialising EGL is the slow part, contexts are cheap.
EGLDisplay sharedDisplay() {
    // The lambda runs on the first call only, so a failure is remembered too: later calls get
    // EGL_NO_DISPLAY without another try.
    static EGLDisplay display = [] {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        EGLDisplay d = EGL_NO_DISPLAY;
        // The entry point belongs to an EGL extension and is looked up at run time; without it the
        // display stays EGL_NO_DISPLAY.
        if (getPlatformDisplay)
            d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d == EGL_NO_DISPLAY) return d;
        EGLint major = 0, minor = 0;
        if (!eglInitialize(d, &major, &minor)) return EGL_NO_DISPLAY;
        return d;
    }();
    return display;
}

}  // namespace

GLViewHeadless* GLViewHeadless::create(int width, int height) {
    auto* view = new GLViewHeadless();
    // A failed init has stored no handles, so the end() run by the destructor returns at once.
    if (!view->init(width, height)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool GLViewHeadless::init(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("GLViewHeadless: bad frame size %dx%d", width, height);
        return false;
    }
    EGLDisplay display = sharedDisplay();
    if (display == EGL_NO_DISPLAY) {
        log("GLViewHeadless: no surfaceless EGL display");
        return false;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    GLContextAttrs a = glContextAttrs();
    const EGLint configAttrs[] = {EGL_SURFACE_TYPE,
                                  EGL_PBUFFER_BIT,
                                  EGL_RENDERABLE_TYPE,
                                  EGL_OPENGL_ES2_BIT,
                                  EGL_RED_SIZE,
                                  a.red,
                                  EGL_GREEN_SIZE,
                                  a.green,
                                  EGL_BLUE_SIZE,
                                  a.blue,
                                  EGL_ALPHA_SIZE,
                                  a.alpha,
                                  EGL_DEPTH_SIZE,
                                  a.depth,
                                  EGL_STENCIL_SIZE,
                                  a.stencil,
                                  EGL_SAMPLES,
                                  a.multisamplingCount,
                                  EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed with no match, so the count is checked as well. The sizes asked
    // for are minimums, and the chosen config may have more bits.
    if (!eglChooseConfig(display, configAttrs, &config, 1, &count) || count < 1) {
        log("GLViewHeadless: no EGL config for %d/%d/%d/%d/%d/%d", a.red, a.green, a.blue, a.alpha, a.depth,
            a.stencil);
        return false;
    }
    const EGLint surfaceAttrs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttrs);
    if (surface == EGL_NO_SURFACE) {
        log("GLViewHeadless: cannot create a %dx%d pbuffer (EGL error 0x%x)", width, height, eglGetError());
        return false;
    }
    const EGLint contextAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttrs);
    if (context == EGL_NO_CONTEXT) {
        eglDestroySurface(display, surface);
        log("GLViewHeadless: cannot create a GL ES 2 context (EGL error 0x%x)", eglGetError());
        return false;
    }
    // Stored only after the last step that can fail, because end() and isContextReady() take a
    // non-null context to mean that the surface exists too.
    display_ = display;
    surface_ = surface;
    context_ = context;
    makeCurrent();
    setFrameSize(static_cast<float>(width), static_cast<float>(height));
    return true;
}

GLViewHeadless::~GLViewHeadless() {
    end();
}

bool GLViewHeadless::isContextReady() const {
    return context_ != nullptr;
}

void GLViewHeadless::makeCurrent() {
    if (context_) eglMakeCurrent(display_, surface_, surface_, context_);
}

void GLViewHeadless::present() {
    // A pbuffer has no front buffer: the frame stays readable until the next one is drawn.
    if (context_) glFlush();
}

// Runs from the destructor as well; clearing context_ makes a second call do nothing.
void GLViewHeadless::end() {
    if (!context_) return;
    // EGL puts off destroying a context that is still current, so it is released first. Another
    // view's current context is left alone.
    if (eglGetCurrentContext() == context_)
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    eglDestroySurface(display_, surface_);
    context_ = nullptr;
    surface_ = nullptr;
}

}  // namespace eng
