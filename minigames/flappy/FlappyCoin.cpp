/*
 * Deleting a coin takes its picture, if still there, off stage.
 */
#include "minigames/flappy/FlappyCoin.h"

#include "engine/draw2d/Sprite.h"

FlappyCoin::~FlappyCoin() {
    if (sprite) sprite->removeFromParent();
}
