#include "core/effects/FireCompatible.h"

#include "core/effects/FireAnimation.h"
#include "core/effects/FireAnimationManager.h"

FireCompatible::~FireCompatible() {
    if (sprite) sprite->removeFromParent();
}

void FireCompatible::clearForReuse() {
    // Hidden, not taken out: leaving and entering the stage again would cost allocations.
    if (sprite) sprite->setVisible(false);
    texture = nullptr;
    animation = nullptr;
    finished = false;
    fixedColor = false;
}

void FireCompatible::drawWithOpacity(float opacity, int zOrder) {
    FireAnimationManager* manager = animation ? animation->manager : nullptr;
    if (!manager || !polygon) return;
    // A reused element's sprite shows again, on top of those in the node, as a new one would.
    if (sprite && !sprite->isVisible()) {
        sprite->setVisible(true);
        if (eng::Node* parent = sprite->parent()) {
            parent->reorderChild(sprite.get(), zOrder);
        } else if (manager->openGLView) {
            manager->openGLView->addChild(sprite.get(), zOrder);
        }
    }
    sprite = manager->drawTexture(texture, polygon.get(), opacity, true, sprite.get(), zOrder);
}

void FireCompatible::makePolygon(int debugTag) {
    if (polygon) {
        polygon->position = eng::Vec2();
        polygon->rotation = 0.0f;
        polygon->scaleX = 1.0f;
        polygon->scaleY = 1.0f;
        polygon->color = Utils::ColorManagerColor();
        return;
    }
    polygon = Shapes::Polygon::create();
    if (polygon) polygon->debug(debugTag);
}
