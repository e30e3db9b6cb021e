/*
 * Holds the process-wide context settings and view factory, and the arithmetic between frame
 * pixels and design points. Both size setters end in updateDesignScale, and the visible area and
 * viewport are computed on request from the scale it stored.
 */
#include "engine/platform/GLView.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/GLViewHeadless.h"

namespace eng {

namespace {

GLContextAttrs& contextAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}

GLView::Factory& factory() {
    // Allocated once and never freed, so the factory stays usable while other statics are
    // destroyed at exit.
    static auto* f = new GLView::Factory();
    return *f;
}

}  // namespace

Size GLView::defaultHeadlessSize{1080.0f, 1920.0f};

GLView::~GLView() = default;

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
    contextAttrs() = attrs;
}
GLContextAttrs GLView::glContextAttrs() {
    return contextAttrs();
}

void GLView::setFactory(Factory f) {
    factory() = std::move(f);
}

GLView* GLView::create(const std::string& title) {
    if (factory()) return factory()(title);
    return GLViewHeadless::create(static_cast<int>(defaultHeadlessSize.width),
                                  static_cast<int>(defaultHeadlessSize.height));
}

void GLView::setFrameSize(float width, float height) {
    frameSize_ = {width, height};
    // Until a design size is set, the first frame size serves as one, giving scale 1. Later
    // resizes keep that design size and change the scale.
    if (designSize_.width <= 0 || designSize_.height <= 0) designSize_ = frameSize_;
    updateDesignScale();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) return;
    designSize_ = {width, height};
    policy_ = policy;
    updateDesignScale();
}

void GLView::updateDesignScale() {
    if (designSize_.width <= 0 || designSize_.height <= 0 || frameSize_.width <= 0) {
        scaleX_ = scaleY_ = 1.0f;
        return;
    }
    float sx = frameSize_.width / designSize_.width;
    float sy = frameSize_.height / designSize_.height;
    // Example: a 720x1080 design in a 1080x1920 frame gives ratios 1.5 and 1.778, and the larger
    // wins. The design then covers 1280x1920 pixels, so the viewport starts at x = -100 and 607.5
    // points of width stay visible, from x = 56.25.
    scaleX_ = scaleY_ = std::max(sx, sy);  // no border: cover the frame
}

Size GLView::visibleSize() const {
    if (frameSize_.width <= 0) return designSize_;
    return {std::min(designSize_.width, frameSize_.width / scaleX_),
            std::min(designSize_.height, frameSize_.height / scaleY_)};
}

Vec2 GLView::visibleOrigin() const {
    Size v = visibleSize();
    return {(designSize_.width - v.width) * 0.5f, (designSize_.height - v.height) * 0.5f};
}

void GLView::viewportForDesign(int out[4]) const {
    float w = designSize_.width * scaleX_;
    float h = designSize_.height * scaleY_;
    out[0] = static_cast<int>(std::lround((frameSize_.width - w) * 0.5f));
    out[1] = static_cast<int>(std::lround((frameSize_.height - h) * 0.5f));
    out[2] = static_cast<int>(std::lround(w));
    out[3] = static_cast<int>(std::lround(h));
}

std::vector<uint8_t> GLView::readPixels(int x, int y, int width, int height) const {
    std::vector<uint8_t> out;
    if (width <= 0 || height <= 0) return out;
    out.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Rows are packed without padding, matching the buffer size above. The setting is GL state and
    // stays at 1 after the call.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

}  // namespace eng
