#pragma once

#include "play/elements/CuttablePin.h"

namespace Shapes {
class Shape;
}

// A pin whose motor turns one body about the other. Its picture is never drawn.
class MotorCuttablePin : public CuttablePin {
  public:
    MotorCuttablePin() = default;
    ~MotorCuttablePin() override = default;

    static MotorCuttablePin* create();

    bool init() override;
    MotorCuttablePin* copy() override;
    void draw() override;
    // The picture follows the body on the other side of `shape`: shape B with local anchor B when
    // `shape` is shape A, else shape A with local anchor A.
    void updateReferenceBody(Shapes::Shape* shape);

    Shapes::Shape* referenceBody = nullptr;  // not owned
};
