/*
 * Starts a circle body with 600 frames and its own picture, failing without either.
 */
#include "play/projectiles/Rocket.h"

Rocket* Rocket::create() {
    return eng::createAutoreleased<Rocket>();
}

bool Rocket::init() {
    if (!Box2DCircle::init()) return false;
    remainingHits = 600;
    picture = OpenGLPolygonTexture::create();
    return picture != nullptr;
}
