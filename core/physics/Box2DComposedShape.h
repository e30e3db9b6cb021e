#pragma once

#include "core/shapes/ComposedShape.h"

// A composed shape that is one Box2D body with a fixture per child; it takes its body out of its
// world when it goes.
class Box2DComposedShape : public Shapes::ComposedShape {
  public:
    Box2DComposedShape() = default;
    ~Box2DComposedShape() override;

    static Box2DComposedShape* create();

    bool init() override;

    using Shapes::ComposedShape::copyFrom;
    using Shapes::ComposedShape::copyWithoutShapesFrom;
    // The composed copies, plus fresh copies of other's physics descriptions.
    virtual void copyFrom(const Box2DComposedShape* other);
    virtual void copyWithoutShapesFrom(const Box2DComposedShape* other);
};
