/*
 * Makes pins with a locked angle; setFixed comes last in init, so nothing the base initialisation
 * sets can undo it.
 */
#include "play/elements/FixedCuttablePin.h"

FixedCuttablePin* FixedCuttablePin::create() {
    return eng::createAutoreleased<FixedCuttablePin>();
}

bool FixedCuttablePin::init() {
    if (!CuttablePin::init()) return false;
    setFixed();
    return true;
}

FixedCuttablePin* FixedCuttablePin::copy() {
    FixedCuttablePin* pin = create();
    if (pin) pin->copyFrom(this);
    return pin;
}
