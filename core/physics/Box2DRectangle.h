#pragma once

#include "core/shapes/Rectangle.h"

// A rectangle that can be a Box2D body (a box, or a hollow outline with a chain fixture); it
// takes its body out of its world when it goes.
class Box2DRectangle : public Shapes::Rectangle {
  public:
    Box2DRectangle() = default;
    ~Box2DRectangle() override;

    static Box2DRectangle* create();

    bool init() override;
};
