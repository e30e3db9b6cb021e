#pragma once

#include "core/shapes/Shape.h"

namespace Shapes {

// A segment between two local points (wall pieces, built as edges). Area 0.
class Line : public Shape {
  public:
    Line();
    Line(const Line& other);

    static Line* create();

    // Positions only: start.x, start.y, end.x, end.y; no texture coordinates.
    void calculateOpenGLVertices() override;
    // In the local frame.
    eng::Rect containingBox() override;

    eng::Vec2 start;
    eng::Vec2 end;
};

}  // namespace Shapes
