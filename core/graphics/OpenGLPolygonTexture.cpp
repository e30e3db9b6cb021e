/*
 * Shows a picture, drawn once into a texture, as a sprite under a holder node that can be moved
 * and turned. createPolygonAndTextureWithSize() makes the box polygon and renders the picture;
 * draw() builds the holder and sprite when they are missing, then copies position and angle to the
 * holder and the polygon's placement to the sprite. stopDrawing() detaches the holder but keeps
 * the sprite for reuse.
 */
#include "core/graphics/OpenGLPolygonTexture.h"

#include "engine/draw2d/PolygonSprite.h"

#include <new>

namespace {
// 180/π as a 32-bit float.
constexpr float kRadiansToDegrees = 57.29578f;
}  // namespace

OpenGLPolygonTexture* OpenGLPolygonTexture::create() {
    auto* texture = new (std::nothrow) OpenGLPolygonTexture();
    if (!texture) return nullptr;
    if (!texture->init()) {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

OpenGLPolygonTexture::~OpenGLPolygonTexture() {
    // Dropping the reference alone would not detach the holder from its parent.
    if (container) container->removeFromParent();
    container.reset();
    sprite.reset();
    textureImage.reset();
    polygon.reset();
}

bool OpenGLPolygonTexture::init() {
    return true;
}

void OpenGLPolygonTexture::createPolygonAndTextureWithSize(eng::Size newSize, eng::Vec2 newOffset, bool flip,
                                                           const DrawFunction& drawFunction) {
    size = newSize;
    polygon = Shapes::Polygon::create();
    polygon->setAsBoxOfSize(size);
    polygon->position = newOffset;

    textureImage = AssignForwardRef(new OpenGL2TextureImage());
    // Only the texture size is truncated; the polygon keeps the exact one. A width of 64.7 gives
    // 64, and 0.5 gives 0, which getContextToDrawTexture() refuses.
    textureImage->width = static_cast<int>(size.width);
    textureImage->height = static_cast<int>(size.height);
    ForwardRefPtr<Utils::UCGContext> context = textureImage->getContextToDrawTexture();
    // A refused size leaves nothing to draw into.
    if (!context) return;
    if (flip) textureImage->flipContextVertically();
    if (drawFunction) drawFunction(context);
    // The draw function has only stored geometry in the context; this call renders it into the
    // target.
    textureImage->createTexture();
}

void OpenGLPolygonTexture::createPolygonAndTextureWithSize(eng::Size newSize, bool flip,
                                                           const DrawFunction& drawFunction) {
    createPolygonAndTextureWithSize(newSize, {0, 0}, flip, drawFunction);
}

void OpenGLPolygonTexture::setPosition(eng::Vec2 newPosition, float newAngle) {
    position = newPosition;
    angle = newAngle;
}

void OpenGLPolygonTexture::draw() {
    if (!container) {
        eng::Node* holder = eng::Node::create();
        container = holder;
        // parent and zOrder are read only while the holder is being made, so a later change shows
        // after stopDrawing() and another draw().
        if (parent) parent->addChild(holder, zOrder);
        if (!sprite && textureImage && textureImage->renderTarget) {
            // A polygon sprite, so that its owner can show the picture only under some pieces.
            eng::Sprite* made = eng::PolygonSprite::createWithTexture(textureImage->renderTarget->texture());
            // This blend mode takes colours as already multiplied by their alpha; multiplying them
            // again would darken soft edges.
            made->setBlendFunc(eng::BlendFunc::ALPHA_PREMULTIPLIED);
            sprite = made;
        }
        // A sprite kept by stopDrawing() has no parent and is added again; one that already sits
        // under another node is left there.
        if (sprite && !sprite->parent()) holder->addChild(sprite.get());
    }
    container->setPosition(position);
    // The angle is in radians and is converted to degrees for the node: 1.5708 becomes about 90.
    container->setRotation(angle * kRadiansToDegrees);
    if (sprite && polygon) {
        sprite->setPosition(polygon->position);
        sprite->setScaleX(polygon->scaleX);
        // The texture holds its bottom row first, so the negative scale mirrors the picture
        // upright: a polygon scaleY of 1 gives -1 here.
        sprite->setScaleY(-polygon->scaleY);
        sprite->setRotation(polygon->rotation * -kRadiansToDegrees);
    }
}

void OpenGLPolygonTexture::drawTinted() {}

void OpenGLPolygonTexture::setVisible(bool visible) {
    if (container) container->setVisible(visible);
}

bool OpenGLPolygonTexture::isVisible() const {
    return container && container->isVisible();
}

void OpenGLPolygonTexture::stopDrawing() {
    // The parent check leaves alone a sprite that has been moved under some other node.
    if (!container) return;
    // The holder may outlive this call (autoreleased); the kept sprite must be free for the next one.
    if (sprite && sprite->parent() == container.get()) sprite->removeFromParentAndCleanup(false);
    container->removeFromParent();
    container.reset();
}

// The twin gets no container or sprite, so its first draw() makes its own from the shared image.
// parent is copied as a plain pointer and is not retained.
OpenGLPolygonTexture* OpenGLPolygonTexture::copy() const {
    OpenGLPolygonTexture* twin = create();
    if (!twin) return nullptr;
    twin->size = size;
    twin->zOrder = zOrder;
    twin->textureImage = textureImage;
    twin->parent = parent;
    if (polygon) {
        // The polygon is duplicated, not shared, so that moving or scaling one picture leaves the
        // other where it is.
        twin->polygon = Shapes::Polygon::create();
        twin->polygon->copyBufferFromShape(polygon.get());
        twin->polygon->color = polygon->color;
        twin->polygon->position = polygon->position;
        twin->polygon->scaleX = polygon->scaleX;
        twin->polygon->scaleY = polygon->scaleY;
    }
    twin->position = position;
    twin->angle = angle;
    return twin;
}
