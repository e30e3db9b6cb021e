/*
 * Builds a white texture and a batch node over it, then circulates particles between an idle pool
 * and a running list. A caller takes a particle with getAnimationOfColor, may adjust it, and
 * starts it with addAnimation; draw steps the running ones and returns the finished to the back of
 * the pool. The buffer has to be created before particles are made, because their sprites are
 * built from the batch node's texture.
 */
#include "core/effects/ParticleManager.h"

#include <algorithm>
#include <cmath>

#include "core/colors/ColorByte.h"
#include "core/drawing/UCGDrawing.h"
#include "core/graphics/OpenGL2TextureImage.h"
#include "engine/base/Log.h"
#include "engine/draw2d/Sprite.h"
#include "engine/draw2d/SpriteBatch.h"

ParticleManager::ParticleManager() = default;

ParticleManager::~ParticleManager() {
    // The parent holds a reference of its own, so releasing ours alone would leave the batch on
    // the stage.
    if (batchNode) batchNode->removeFromParent();
}

void ParticleManager::createParticleBufferWithSize(float size, eng::Node* parent) {
    createBuffer(size, parent, false);
}

void ParticleManager::createRoundParticleBufferWithSize(float size, eng::Node* parent) {
    createBuffer(size, parent, true);
}

void ParticleManager::createBuffer(float size, eng::Node* parent, bool round) {
    parentNode = parent;
    particleSize = size;
    // Done before the size is checked, so a refused size also leaves the manager with no batch and
    // no particles.
    clearParticleBuffer();

    // Said here, once: the texture would refuse such a size with a line of its own.
    if (!(size > 0.0f) || !std::isfinite(size)) {
        eng::log("ParticleManager: no particle texture of size %g", static_cast<double>(size));
        return;
    }
    ForwardRefPtr<OpenGL2TextureImage> image = OpenGL2TextureImage::create();
    if (!image) return;
    // A particle under a pixel (a very small screen) still gets a texture of one pixel.
    image->width = std::max(1, static_cast<int>(size));
    // The width is truncated to whole pixels while the shape drawn below keeps the fraction: size
    // 10.7 gives a width of 10 and a rectangle of 10.7.
    image->height = image->width;
    ForwardRefPtr<Utils::UCGContext> context = image->getContextToDrawTexture();
    if (!context || !image->renderTarget) {
        eng::log("ParticleManager: no particle texture of size %g", static_cast<double>(size));
        return;
    }
    Utils::UCGContextSetFillColorWithColor(context.get(), eng::Color4F(1.0f, 1.0f, 1.0f, 1.0f));
    eng::Rect square(0.0f, 0.0f, size, size);
    if (round) {
        Utils::UCGContextFillEllipseInRect(context.get(), square);
    } else {
        Utils::UCGContextFillRect(context.get(), square);
    }
    image->createTexture();

    batchNode = eng::SpriteBatch::createWithTexture(image->renderTarget->texture(),
                                                    eng::SpriteBatch::DEFAULT_CAPACITY);
    if (!batchNode) return;
    if (parent) {
        parent->addChild(batchNode.get());
        batchNode->setContentSize(parent->contentSize());
    }
    // The image goes with this scope; the batch node keeps the texture and the engine keeps the
    // target until the frame that renders it is over.
}

// Puts the particle in no list; the caller decides where it goes. Without a batch node the
// particle has no sprite, which is why the sprite is tested before each use here.
ForwardRefPtr<ParticleAnimation> ParticleManager::makeAnimation() {
    ForwardRefPtr<ParticleAnimation> animation = delegate ? delegate->createAnimation(this) : nullptr;
    if (!animation) {
        eng::log("ParticleManager: the delegate made no particle");
        return nullptr;
    }
    static_cast<ParticleAnimation*>(animation.get())->init(batchNode.get());
    return animation;
}

ForwardRefPtr<ParticleAnimation> ParticleManager::createAvailableAnimation() {
    ForwardRefPtr<ParticleAnimation> animation = makeAnimation();
    // The pool and the caller then share the same particle, which a later getAnimationOfColor can
    // hand out.
    if (animation) availableAnimations.push_back(animation);
    return animation;
}

void ParticleManager::reserve(size_t total) {
    while (animations.size() + availableAnimations.size() < total) {
        // Stops at the first failure; the count would not grow and the loop would never end. With
        // 3 running and 5 idle, a total of 10 makes two more.
        if (!createAvailableAnimation()) break;
    }
    // Counted again, since the pool may already have held more than `total` or have stopped short
    // of it.
    const size_t held = animations.size() + availableAnimations.size();
    animations.reserve(held);
    availableAnimations.reserve(held);
    finishedAnimations.reserve(held);
}

ForwardRefPtr<ParticleAnimation> ParticleManager::getAnimationOfColor(Utils::ColorManagerColor colour) {
    ForwardRefPtr<ParticleAnimation> animation;
    if (!availableAnimations.empty()) {
        animation = std::move(availableAnimations.front());
        availableAnimations.erase(availableAnimations.begin());
    } else {
        // A particle served from here on is in neither list until addAnimation gets it, so one
        // that is dropped instead does not return to the pool.
        animation = makeAnimation();
        if (!animation) return nullptr;
    }
    if (eng::Sprite* sprite = animation->sprite.get()) {
        // A pooled sprite still has the look of its last use and was hidden when it finished, so
        // visibility, colour and opacity are all set again.
        sprite->setVisible(true);
        sprite->setColor(
            eng::Color3B(Utils::colorByte(colour.red), Utils::colorByte(colour.green), Utils::colorByte(colour.blue)));
        sprite->setOpacity(255);
    }
    return animation;
}

void ParticleManager::addAnimation(const ForwardRefPtr<ParticleAnimation>& animation) {
    if (!animation) return;
    animation->reset();
    // Room for every animation held in each list, made as one starts, so that its end in a
    // later frame moves it between the lists without an allocation.
    const size_t held = animations.size() + availableAnimations.size() + 1;
    for (auto* list : {&animations, &availableAnimations, &finishedAnimations}) {
        // Doubling keeps a slowly growing pool from reallocating at each new particle: capacity 8
        // with 9 held goes to 16, not 9.
        if (list->capacity() < held) list->reserve(std::max(held, 2 * list->capacity()));
    }
    animations.push_back(animation);
}

void ParticleManager::draw() {
    for (const auto& animation : animations) {
        // Tested on both sides of the step: a particle marked finished from outside is retired
        // without moving again, and one that ends in this step is retired in the same frame.
        if (!animation->finished) animation->step();
        if (animation->finished) finishedAnimations.push_back(animation);
    }
    if (finishedAnimations.empty()) return;
    for (const auto& animation : finishedAnimations) {
        if (animation->sprite) animation->sprite->setVisible(false);
        availableAnimations.push_back(animation);
    }
    // Erased in a pass of its own, because erasing inside the loop over `animations` would
    // invalidate its iterators. The running order of the others is kept.
    for (const auto& animation : finishedAnimations) {
        auto it = std::find(animations.begin(), animations.end(), animation);
        if (it != animations.end()) animations.erase(it);
    }
    // clear() keeps the capacity, so a warm pool draws without allocating.
    finishedAnimations.clear();
}

void ParticleManager::clearAnimations() {
    for (auto& animation : animations) {
        if (animation->sprite) animation->sprite->setVisible(false);
        // Moving leaves null entries behind in `animations`, so the clear below must follow before
        // anything walks the list.
        availableAnimations.push_back(std::move(animation));
    }
    animations.clear();
}

void ParticleManager::init() {
    animations.clear();
    availableAnimations.clear();
}

void ParticleManager::clearBuffer() {
    if (batchNode) batchNode->removeFromParent();
    batchNode.reset();
}

void ParticleManager::clearParticleBuffer() {
    clearBuffer();
    // The particles go with the batch: their sprites are children of the removed node and would
    // not appear under a new one.
    animations.clear();
    availableAnimations.clear();
}

void ParticleManager::drawPolygonWithBuffer(Shapes::Polygon*) {}
