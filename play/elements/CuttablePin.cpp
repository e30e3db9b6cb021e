/*
 * Joins two bodies at an anchor and shows the pin's picture on shape A. The picture hangs in a
 * node that takes over shape A's place, scale and angle at each draw, so the sprite itself only
 * needs the local anchor kept in pinPolygon. Copies share the image but have their own polygon and
 * drawing nodes.
 */
#include "play/elements/CuttablePin.h"

#include "core/shapes/Shape.h"
#include "play/elements/ColourBytes.h"
#include "play/elements/NodeRotation.h"

CuttablePin* CuttablePin::create() {
    return eng::createAutoreleased<CuttablePin>();
}

bool CuttablePin::init() {
    if (!Box2DRevoluteJoint::init()) return false;
    pinPolygon = Shapes::Polygon::create();
    return pinPolygon != nullptr;
}

CuttablePin* CuttablePin::copy() {
    CuttablePin* pin = create();
    if (pin) pin->copyFrom(this);
    return pin;
}

void CuttablePin::copyFrom(const CuttablePin* other) {
    if (!other || other == this) return;
    Box2DRevoluteJoint::copyFrom(static_cast<const Box2DRevoluteJoint*>(other));
    openGLView = other->openGLView;
    // The old context leaves its parent before the reference is dropped; with context empty, the
    // next draw builds a new one under the copied layer.
    if (context) context->removeFromParent();
    context.reset();
    pinImage = other->pinImage;
    // A polygon of its own lets either pin's picture move or change tint without touching the
    // other's.
    pinPolygon = Shapes::Polygon::create();
    if (other->pinPolygon) pinPolygon->copyWithoutVerticesFrom(other->pinPolygon.get());
    bringsShapeAToFront = other->bringsShapeAToFront;
    bringsShapeBToFront = other->bringsShapeBToFront;
    isAnchoredToScreen = other->isAnchoredToScreen;
    swingsFreely = other->swingsFreely;
    limitLower = other->limitLower;
    limitUpper = other->limitUpper;
    isRagdollJoint = other->isRagdollJoint;
}

void CuttablePin::setLocalAnchorA(eng::Vec2 anchor) {
    Box2DRevoluteJoint::setLocalAnchorA(anchor);
    if (pinPolygon) pinPolygon->position = anchor;
}

void CuttablePin::draw() {
    if (!pinImage) return;
    if (!context) {
        context = Utils::UCGContext::createWithParent(openGLView);
        if (!context) return;
        pinSprite = eng::Sprite::createWithTexture(pinImage->texture());
        pinNode = eng::Node::create();
        context->addChild(pinNode.get());
        pinNode->addChild(pinSprite.get(), 5);
    }
    if (shapeA) {
        // With shape A at (100, 50), scale 1, a quarter turn counter-clockwise and the anchor at
        // (10, 0), the picture appears at (100, 60).
        pinNode->setPosition(shapeA->position);
        pinNode->setScaleX(shapeA->scaleX);
        pinNode->setScaleY(shapeA->scaleY);
        pinNode->setRotation(nodeRotation(shapeA->rotation));
    }
    if (pinPolygon) {
        pinSprite->setPosition(pinPolygon->position);
        pinSprite->setColor(tintOf(pinPolygon->color));
    }
}
