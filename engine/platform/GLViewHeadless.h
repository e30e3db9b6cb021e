#pragma once

#include "engine/platform/GLView.h"

namespace eng {

// A view without a display: Mesa's surfaceless EGL platform with a pbuffer of the frame size
// (8/8/8/8 colour, 24 depth, 8 stencil by default). Tests and screenshots draw here and read the
// pixels back with `readPixels`.
class GLViewHeadless : public GLView {
  public:
    // Answers autoreleased, or null (with one log line) when no EGL context can be made.
    static GLViewHeadless* create(int width, int height);

    ~GLViewHeadless() override;

    bool isContextReady() const override;
    void makeCurrent() override;
    void present() override;
    void end() override;
    bool isHeadless() const override { return true; }

  private:
    GLViewHeadless() = default;
    bool init(int width, int height);

    void* display_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace eng
