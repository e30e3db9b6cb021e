#pragma once

#include "core/shapes/Circle.h"

// A circle that can be a Box2D body; it takes its body out of its world when it goes.
class Box2DCircle : public Shapes::Circle {
  public:
    Box2DCircle() = default;
    ~Box2DCircle() override;

    static Box2DCircle* create();

    bool init() override;
    bool isValidForBox2D(float ratio) override;
};
