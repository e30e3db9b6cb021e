/*
 * Owns the fire animations and what their elements share: one white texture, one template polygon
 * and the store of spare elements. A texture is made first, then animations are registered and
 * draw is called once per frame. Elements circulate: an animation takes a spare or makes a new
 * one, and returns it through recycleElement when it finishes. Handles find their animation again
 * by its registration number, which is never given out twice.
 */
#include "core/effects/FireAnimationManager.h"

#include <algorithm>
#include <cmath>

#include "core/colors/ColorByte.h"
#include "core/drawing/UCGDrawing.h"
#include "core/geometry/GeometryHelpers.h"
#include "core/graphics/OpenGL2TextureImage.h"
#include "engine/base/Log.h"
#include "engine/draw2d/Sprite.h"

FireAnimationManager::FireAnimationManager() = default;

FireAnimationManager::~FireAnimationManager() {
    reset();
}

void FireAnimationManager::setOpenGLView(eng::Node* node) {
    openGLView = node;
}

ForwardRefPtr<Utils::UCGContext> FireAnimationManager::startTexture(float radius) {
    texture.reset();
    elementPolygon.reset();
    textureRadius = radius;
    // Kept elements show the old texture through their sprites.
    spareFires_.clear();
    spareExplosions_.clear();

    elementPolygon = Shapes::Polygon::create();
    if (elementPolygon) {
        elementPolygon->debug(1);
        elementPolygon->setAsBoxOfSize(eng::Size(2.0f * radius, 2.0f * radius));
    }
    texture = OpenGL2TextureImage::create();
    if (!texture) return nullptr;
    // The conversion cuts off fractions: a radius of 12.25 gives a picture 24 wide, while
    // textureRadius stays 12.25.
    texture->width = static_cast<int>(2.0f * radius);
    texture->height = static_cast<int>(2.0f * radius);
    ForwardRefPtr<Utils::UCGContext> context = texture->getContextToDrawTexture();
    // With a null result the callers return before createTexture, though the template polygon and
    // radius are already set.
    if (!context) {
        eng::log("FireAnimationManager: no element texture of radius %g", static_cast<double>(radius));
        return nullptr;
    }
    Utils::UCGContextSetFillColorWithColor(context.get(), eng::Color4F(1.0f, 1.0f, 1.0f, 1.0f));
    return context;
}

void FireAnimationManager::createFireBufferAndTextureWithRadius(float radius) {
    ForwardRefPtr<Utils::UCGContext> context = startTexture(radius);
    if (!context) return;
    // The ellipse takes the picture's whole-number size, not 2R, so that it touches all four
    // edges.
    Utils::UCGContextFillEllipseInRect(
        context.get(),
        eng::Rect(0.0f, 0.0f, static_cast<float>(texture->width), static_cast<float>(texture->height)));
    texture->createTexture();
}

void FireAnimationManager::createHexagonFireBufferAndTextureWithRadius(float radius, int corners) {
    ForwardRefPtr<Utils::UCGContext> context = startTexture(radius);
    if (!context) return;
    // Below two corners nothing is filled and the picture is finished empty; this also keeps a
    // corner count of 0 out of the division.
    if (corners >= 2) {
        eng::Vec2 centre(radius, radius);
        eng::Vec2 point(2.0f * radius, radius);
        float turn = static_cast<float>(2.0 * M_PI / static_cast<double>(corners));
        Utils::UCGContextBeginPath(context.get());
        Utils::UCGContextMoveToPoint(context.get(), point.x, point.y);
        // The first corner is already in the path, so corners - 1 more follow, each turned from
        // the one before: 60 degrees at a time for six corners.
        for (int i = 1; i < corners; ++i) {
            point = Utils::rotatePointAroundPointRadians(point, centre, turn);
            Utils::UCGContextAddLineToPoint(context.get(), point.x, point.y);
        }
        Utils::UCGContextFillPath(context.get());
    }
    texture->createTexture();
}

FireAnimationHandle FireAnimationManager::addFireAnimation(std::unique_ptr<FireAnimation> animation) {
    if (!animation) return {};
    FireAnimation* raw = animation.get();
    raw->manager = this;
    // The type is copied once, so changing the renderer's fireType later affects only animations
    // added after that.
    raw->fireType = fireType;
    // Numbers start at 1, so the 0 of an unregistered animation or an empty handle matches nothing
    // in the list.
    raw->registration_ = ++lastRegistration_;
    animations.push_back(std::move(animation));
    return FireAnimationHandle(this, raw, raw->registration_);
}

void FireAnimationManager::removeFireAnimation(FireAnimation* animation) {
    auto it =
        std::find_if(animations.begin(), animations.end(),
                     [animation](const std::unique_ptr<FireAnimation>& a) { return a.get() == animation; });
    if (it == animations.end()) return;
    // Out of the list first, so that the list is consistent while the animation goes.
    std::unique_ptr<FireAnimation> gone = std::move(*it);
    animations.erase(it);
}

void FireAnimationManager::reset() {
    std::vector<std::unique_ptr<FireAnimation>> gone;
    // The member list is already empty while the animations are destroyed, so a lookup made
    // meanwhile finds none of them.
    gone.swap(animations);
    gone.clear();
    spareFires_.clear();
    spareExplosions_.clear();
}

void FireAnimationManager::recycleElement(FirePtrType&& element) {
    FireCompatible* e = element.GetPtr();
    if (!e) return;
    // Clearing happens on return, so a waiting element holds no state of the effect it came from.
    e->clearForReuse();
    (element.fire ? spareFires_ : spareExplosions_).push_back(std::move(element));
}

namespace {
// The caller makes a new element when no spare is left: room for it to come back is made now,
// in the frame that makes it, not in the later frame where it finishes.
void keepRoomForOneMore(std::vector<FirePtrType>& spares, size_t& made) {
    ++made;
    // Capacity at least doubles when it falls short: requests for 1, 2, 3 and 5 elements made
    // reserve 1, 2, 4 and 8. With room for as many as were handed out, recycleElement can store
    // them without allocating.
    if (spares.capacity() < made) spares.reserve(std::max(made, 2 * spares.capacity()));
}
}  // namespace

FirePtrType FireAnimationManager::takeSpareFire() {
    if (spareFires_.empty()) {
        keepRoomForOneMore(spareFires_, firesMade_);
        return {};
    }
    // The element is moved out before pop_back destroys the emptied slot; taking from the back
    // shifts no other spare.
    FirePtrType element = std::move(spareFires_.back());
    spareFires_.pop_back();
    return element;
}

FirePtrType FireAnimationManager::takeSpareExplosion() {
    if (spareExplosions_.empty()) {
        keepRoomForOneMore(spareExplosions_, explosionsMade_);
        return {};
    }
    FirePtrType element = std::move(spareExplosions_.back());
    spareExplosions_.pop_back();
    return element;
}

void FireAnimationManager::draw() {
    // By index: the list may grow while an animation draws.
    for (size_t i = 0; i < animations.size(); ++i) animations[i]->draw();
    // Removal waits until the loop is over so that no index shifts during it. removeWhenEmpty
    // starts out true, so a trail that may pause without elements needs it set to false, or it is
    // dropped here.
    animations.erase(std::remove_if(animations.begin(), animations.end(),
                                    [](const std::unique_ptr<FireAnimation>& a) {
                                        return a->removeWhenEmpty && a->elements.empty();
                                    }),
                     animations.end());
}

eng::Sprite* FireAnimationManager::drawTexture(OpenGL2TextureImage* image, Shapes::Polygon* polygon,
                                               float opacity, bool tint, eng::Sprite* sprite, int zOrder) {
    if (!polygon) return sprite;
    if (!sprite) {
        // The image and the node matter just for making a sprite; an existing one is updated
        // without them.
        if (!image || !image->renderTarget || !openGLView) return nullptr;
        sprite = eng::Sprite::createWithTexture(image->renderTarget->texture());
        if (!sprite) return nullptr;
        openGLView->addChild(sprite, zOrder);
    }
    sprite->setPosition(polygon->position);
    sprite->setScaleX(polygon->scaleX);
    sprite->setScaleY(-polygon->scaleY);
    // Converts radians to degrees, 180 / pi: 1.5708 becomes 90.
    sprite->setRotation(polygon->rotation * 57.29578f);
    sprite->setOpacity(Utils::colorByte(opacity));
    // Without tint the sprite keeps whatever colour it had.
    if (tint) {
        sprite->setColor(eng::Color3B(Utils::colorByte(polygon->color.red), Utils::colorByte(polygon->color.green),
                                      Utils::colorByte(polygon->color.blue)));
    }
    return sprite;
}

FireAnimation* FireAnimationManager::animationWithRegistration(const FireAnimation* animation,
                                                               uint64_t registration) const {
    for (const auto& a : animations) {
        // The address alone is not enough, since a new animation may be allocated where a
        // destroyed one was; the number tells them apart. The pointer passed in is compared but
        // never followed, so it may be stale.
        if (a.get() == animation && a->registration_ == registration) return a.get();
    }
    return nullptr;
}
