#pragma once

#include "core/shapes/Shape.h"

namespace Shapes {

// An axis-aligned rectangle centred on its local origin (the screen boundary of the play view).
class Rectangle : public Shape {
  public:
    Rectangle();
    // The base copy, then the size and both half sizes.
    Rectangle(const Rectangle& other);
    ~Rectangle() override;

    static Rectangle* create();

    void setSize(eng::Size newSize);
    void calculateArea() override;
    // Placed at the world position (position - halfSize); rotation is not applied.
    eng::Rect containingBox() override;
    // Four vertices in triangle-strip order: (x0, y0), (x0, y1), (x1, y0), (x1, y1).
    void calculateOpenGLVertices() override;
    // Fills (minusHalfSize, size) in the context.
    void drawInContext(Utils::UCGContext* context, eng::Vec2 offset, const eng::Color4F& colour) override;

    // Write through setSize: the half sizes follow it.
    eng::Size size;
    eng::Size halfSize;
    eng::Size minusHalfSize;  // the lower-left corner in the local frame
};

}  // namespace Shapes
