/*
 * Deleting a sensor removes its picture, unless the pointer was nulled earlier.
 */
#include "minigames/flip/FlipSensor.h"

#include "engine/draw2d/Sprite.h"

FlipSensor::~FlipSensor() {
    if (sprite) sprite->removeFromParent();
}
