#pragma once

#include "engine/base/Types.h"
#include "engine/core/Node.h"

// Base node of the play views: a drawing scale with conversions, and a full-screen frame.
// The scale is 1 after init(), so the scaled conversions return their input.
class OpenGLES2ViewToExtend : public eng::Node {
  public:
    ~OpenGLES2ViewToExtend() override = default;

    bool init() override;
    // frame = DeviceInfo's visible size at the origin, times `scale`; roundedFrame its rounding.
    void layout();

    float scaledValue(float v) const;
    // Rounded to the nearest whole number, halves away from zero.
    float roundedScaledValue(float v) const;
    eng::Vec2 scaledPoint(eng::Vec2 p) const;
    eng::Size scaledSize(eng::Size s) const;
    eng::Rect scaledRect(const eng::Rect& r) const;
    // These divide by `s`, not by `scale`.
    eng::Vec2 point(eng::Vec2 p, float s) const;
    eng::Size size(eng::Size sz, float s) const;
    eng::Rect rect(const eng::Rect& r, float s) const;

    float scale = 1.0f;
    eng::Rect frame;
    eng::Rect roundedFrame;
};
