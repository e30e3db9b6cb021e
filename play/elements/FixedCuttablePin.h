#pragma once

#include "play/elements/CuttablePin.h"

// A pin whose bodies cannot turn against each other (its angle limits closed at 0).
class FixedCuttablePin : public CuttablePin {
  public:
    FixedCuttablePin() = default;
    ~FixedCuttablePin() override = default;

    static FixedCuttablePin* create();

    bool init() override;
    FixedCuttablePin* copy() override;
};
