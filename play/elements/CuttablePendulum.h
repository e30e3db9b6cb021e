#pragma once

#include "core/physics/Box2DCircle.h"
#include "play/elements/CuttableCompatible.h"

// The small weight that regrouping hangs on a rope end left without a body.
class CuttablePendulum : public Box2DCircle, public CuttableCompatible {
  public:
    CuttablePendulum() = default;
    ~CuttablePendulum() override = default;

    static CuttablePendulum* create();

    bool init() override;
    // A new pendulum with this one's colour, position, scale, rotation and area (nothing more).
    CuttablePendulum* copy();
};
