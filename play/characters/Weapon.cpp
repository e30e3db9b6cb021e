/*
 * Wraps one picture and forwards drawing calls to it; each call does nothing while there is no
 * picture.
 */
#include "play/characters/Weapon.h"

Weapon::~Weapon() {
    texture.reset();
}

Weapon* Weapon::create() {
    return eng::createAutoreleased<Weapon>();
}

// Fails when the picture cannot be made.
bool Weapon::init() {
    texture = OpenGLPolygonTexture::create();
    powerUpType = 0;
    return texture != nullptr;
}

void Weapon::draw() {
    if (texture) texture->draw();
}

void Weapon::setVisible(bool visible) {
    if (texture) texture->setVisible(visible);
}

void Weapon::stopDrawing() {
    if (texture) texture->stopDrawing();
}
