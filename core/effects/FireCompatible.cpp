#include "core/effects/FireCompatible.h"

#include "core/effects/FireAnimation.h"
#include "core/effects/FireAnimationManager.h"

FireCompatible::~FireCompatible() {
    if (sprite) sprite->removeFromParent();
}

void FireCompatible::drawWithOpacity(float opacity, int zOrder) {
    FireAnimationManager* manager = animation ? animation->manager : nullptr;
    if (!manager || !polygon) return;
    sprite = manager->drawTexture(texture, polygon.get(), opacity, true, sprite.get(), zOrder);
}

void FireCompatible::makePolygon(int debugTag) {
    polygon = Shapes::Polygon::create();
    if (polygon) polygon->debug(debugTag);
}
