/*
 * Converts lengths, points, sizes and rectangles by multiplying with the node's scale or dividing
 * by a factor the caller passes, so passing `scale` to the dividing ones undoes the scaling. The
 * frames are stored results: after a change of `scale` or of the visible size, layout() has to run
 * again.
 */
#include "core/views/OpenGLES2ViewToExtend.h"

#include <cmath>

#include "core/drawing/UCGPath.h"
#include "core/geometry/GeometryHelpers.h"
#include "core/metrics/DeviceInfo.h"

bool OpenGLES2ViewToExtend::init() {
    if (!Node::init()) return false;
    // A scale set before init() is lost here.
    scale = 1.0f;
    return true;
}

void OpenGLES2ViewToExtend::layout() {
    const eng::Size visible = DeviceInfo::getInstance()->visibleSize;
    // With a scale of 2, a visible size of 320 x 480 gives a frame of 640 x 960.
    frame = scaledRect(Utils::UCGRectMake(0, 0, visible.width, visible.height));
    roundedFrame = Utils::roundRect(frame);
}

float OpenGLES2ViewToExtend::scaledValue(float v) const {
    return v * scale;
}

float OpenGLES2ViewToExtend::roundedScaledValue(float v) const {
    return std::round(v * scale);
}

eng::Vec2 OpenGLES2ViewToExtend::scaledPoint(eng::Vec2 p) const {
    return Utils::UCGPointMake(p.x * scale, p.y * scale);
}

eng::Size OpenGLES2ViewToExtend::scaledSize(eng::Size s) const {
    return Utils::UCGSizeMake(s.width * scale, s.height * scale);
}

eng::Rect OpenGLES2ViewToExtend::scaledRect(const eng::Rect& r) const {
    return Utils::UCGRectMake(r.origin.x * scale, r.origin.y * scale, r.size.width * scale,
                              r.size.height * scale);
}

eng::Vec2 OpenGLES2ViewToExtend::point(eng::Vec2 p, float s) const {
    // `s` must not be 0, here and in size() and rect().
    return Utils::UCGPointMake(p.x / s, p.y / s);
}

eng::Size OpenGLES2ViewToExtend::size(eng::Size sz, float s) const {
    return Utils::UCGSizeMake(sz.width / s, sz.height / s);
}

eng::Rect OpenGLES2ViewToExtend::rect(const eng::Rect& r, float s) const {
    return Utils::UCGRectMake(r.origin.x / s, r.origin.y / s, r.size.width / s, r.size.height / s);
}
