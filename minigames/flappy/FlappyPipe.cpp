/*
 * Ties the sprite's time on screen to the pipe's life.
 */
#include "minigames/flappy/FlappyPipe.h"

#include "engine/draw2d/Sprite.h"

FlappyPipe::~FlappyPipe() {
    if (sprite) sprite->removeFromParent();
}
