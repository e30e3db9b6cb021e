#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

// Bits of the GL context a view asks for. The application sets them (its GL-context hook) before
// the first view is made.
struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8;
    int depth = 24, stencil = 8;
    int multisamplingCount = 0;
};

enum class ResolutionPolicy {
    // Scales the design size uniformly until it covers the frame; parts of it may be cut off.
    NO_BORDER,
};

// A surface with a current GL ES 2.0 context. Subclasses (headless EGL here, an SDL window on the
// desktop) implement the platform calls; the base keeps the frame size and the design-resolution
// arithmetic shared by all.
//
// Coordinates: the frame is measured in pixels; the design resolution is the size in points the
// game lays out for; with the no-border policy one scale factor maps points to pixels and the
// visible size is the part of the design area that falls inside the frame.
class GLView : public Ref {
  public:
    ~GLView() override;

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs glContextAttrs();

    // "Create full-screen, titled": asks the installed factory (the desktop installs its window
    // view), else makes a headless view of `defaultHeadlessSize`. Answers autoreleased, or null.
    using Factory = std::function<GLView*(const std::string& title)>;
    static void setFactory(Factory factory);
    static GLView* create(const std::string& title);
    static Size defaultHeadlessSize;

    // Platform side.
    virtual bool isContextReady() const = 0;
    virtual void makeCurrent() = 0;
    // Shows the frame just drawn (a no-op headless).
    virtual void present() = 0;
    // Handles window-system events; answers false once the window wants to close.
    virtual bool pollEvents() { return true; }
    // Frees the surface and the context; the view is unusable afterwards.
    virtual void end() = 0;
    // The framebuffer the frame is drawn into (0 for a window or pbuffer).
    virtual uint32_t defaultFramebuffer() const { return 0; }
    // True for views without a display (the director then paces the loop by sleeping).
    virtual bool isHeadless() const { return false; }

    Size frameSize() const { return frameSize_; }
    // Subclasses call this when their surface changes size; the design arithmetic follows.
    virtual void setFrameSize(float width, float height);

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size designResolutionSize() const { return designSize_; }
    ResolutionPolicy resolutionPolicy() const { return policy_; }
    // Design points visible in the frame, and where the visible part starts (bottom-left).
    Size visibleSize() const;
    Vec2 visibleOrigin() const;
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // The GL viewport (pixels) that maps the whole design area onto the frame.
    void viewportForDesign(int out[4]) const;

    // RGBA bytes of the current framebuffer, rows bottom-up (GL order); origin and size in pixels.
    std::vector<uint8_t> readPixels(int x, int y, int width, int height) const;

  protected:
    GLView() = default;

  private:
    void updateDesignScale();

    Size frameSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::NO_BORDER;
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
};

}  // namespace eng
