#pragma once

#include "core/physics/Box2DRectangle.h"
#include "play/elements/CuttableCompatible.h"

// The static outline of the screen in each level's world: the body that pins and ropes without a
// body of their own are anchored to.
class ScreenRect : public Box2DRectangle, public CuttableCompatible {
  public:
    ScreenRect() = default;
    ~ScreenRect() override = default;

    static ScreenRect* create();
};
