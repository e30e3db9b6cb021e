#pragma once

#include "core/shapes/Shape.h"

namespace Shapes {

// A circle of `radius` around a local centre. The physics kind is created by its users; this class
// has no create().
class Circle : public Shape {
  public:
    Circle();
    Circle(const Circle& other);

    // Also resets the centre and radius to zero.
    bool init() override;
    void calculateArea() override;
    // In the local frame.
    eng::Rect containingBox() override;
    // The square around the local origin (not around `center`), texture turned upside down;
    // rebuilt from scratch on every call.
    void calculateOpenGLVertices() override;

    float radius = 0.0f;
    eng::Vec2 center;
};

}  // namespace Shapes
