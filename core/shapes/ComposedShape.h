#pragma once

#include "core/shapes/Shape.h"

#include <vector>

namespace Shapes {

// A shape made of child shapes (cuttable bodies of convex pieces, walls of lines). Owns one
// reference to each child; children do not nest and live in this shape's local frame, taking its
// position and rotation when added. The physics world builds one body with a fixture per child.
class ComposedShape : public Shape {
  public:
    ComposedShape();
    // Releases the children and clears their parent links.
    ~ComposedShape() override;

    static ComposedShape* create();

    // Ignores composed shapes. A child of another composed shape moves here; a child of this one
    // moves to the end of the list.
    void addShape(Shape* shape);
    // Clears the shape's parent link whether or not it is a child here.
    void removeShape(Shape* shape);

    // Signed sum of the children's areas; a child whose cached area is 0 is computed first.
    void calculateArea() override;
    void calculateOpenGLVertices() override;
    // Union of the children's boxes as each kind gives them; (0, 0, 0, 0) without children.
    eng::Rect containingBox() override;
    bool segmentIntersects(eng::Vec2 a, eng::Vec2 b, bool local) override;
    bool pointIsInside(eng::Vec2 point, bool local) override;

    using Shape::copyFrom;
    virtual void copyFrom(const ComposedShape* other);
    // Base properties with area 0; this shape's own children stay.
    virtual void copyWithoutShapesFrom(const ComposedShape* other);
    // Adds each of other's children's createCopy(): base shapes with their type codes only.
    virtual void copyShapes(const ComposedShape* other);

    std::vector<Shape*> children;
};

}  // namespace Shapes
