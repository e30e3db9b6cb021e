/*
 * Gives each placeholder an empty polygon of its own at construction.
 */
#include "play/elements/FakePin.h"

FakePin::FakePin() : shape(Shapes::Polygon::create()) {}
