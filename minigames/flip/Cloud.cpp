/*
 * Deleting a cloud also takes its picture off the layer.
 */
#include "minigames/flip/Cloud.h"

#include "engine/draw2d/Sprite.h"

Cloud::~Cloud() {
    if (sprite) sprite->removeFromParent();
}
