/*
 * Spawns the elements of a fire effect and runs them until they finish. createFire adds flames and
 * coloured elements around a moving point, one call per frame, while createExplosionOfRadius adds
 * a whole explosion at once. Both take recycled elements from the manager when it has some,
 * initialise them, and append them to the same list. draw then steps that list, hands finished
 * elements back to the manager and draws the remainder. Scales are relative to the manager's
 * texture radius, so its texture must be set up before elements are created.
 */
#include "core/effects/FireAnimation.h"

#include <algorithm>
#include <cmath>

#include "core/effects/FireAnimationManager.h"
#include "core/geometry/GeometryHelpers.h"
#include "engine/base/SharedRandom.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

}  // namespace

float FireAnimation::randomPercent() {
    return static_cast<float>(eng::SharedRandom::intInRange(0, 999)) / 1000.0f;
}

float FireAnimation::textureRadius() const {
    return manager ? manager->textureRadius : 0.0f;
}

float FireAnimation::fireElementScaleForRadius(float radius) const {
    // The scale at which the element texture gets the wanted radius: 30 with a texture radius of
    // 20 gives 1.5. The texture radius must not be zero.
    return radius / textureRadius();
}

void FireAnimation::prepareElement(FireCompatible* element) {
    // The element's polygon must already exist for the template to be copied into it, so callers
    // initialise the element first.
    element->animation = this;
    if (manager) {
        if (element->polygon && manager->elementPolygon) {
            element->polygon->copyBufferFromShape(manager->elementPolygon.get());
        }
        element->texture = manager->texture.get();
    }
}

Fire* FireAnimation::createFireElementOfType(FireElementType type, int duration, float opacity, float scale,
                                             eng::Vec2 position) {
    FirePtrType handle = manager ? manager->takeSpareFire() : FirePtrType();
    if (!handle.fire) handle.AddFire();
    // The pointer is taken before the handle moves into the list; it stays usable afterwards
    // because the move passes on the element itself, not a copy.
    Fire* fire = handle.fire;
    fire->initWithDuration(duration, opacity, scale);
    elements.push_back(std::move(handle));
    prepareElement(fire);
    if (fire->polygon) {
        Shapes::Polygon& polygon = *fire->polygon;
        polygon.rotation = static_cast<float>(kTwoPi * static_cast<double>(randomPercent()));
        // A gradient flame gets no colour here: Fire::step takes it from the gradient for as long
        // as fixedColor is false.
        if (type == FireElementTypeSecondColor) {
            polygon.color = secondColor;
            fire->fixedColor = true;
        } else if (type != FireElementTypeGradient) {
            polygon.color = firstColor;
            fire->fixedColor = true;
        }
        polygon.position = position;
    }
    return fire;
}

void FireAnimation::createFire(float radius, eng::Vec2 point) {
    if (fireType == 0) return;
    float base = radius / textureRadius();

    // A delay of -2 skips two calls (-2 to -1, -1 to 0) and the third makes a flame. From then on
    // the delay is put back to 0, so each call makes one.
    int32_t delay = flameDelay;
    flameDelay = delay + 1;
    if (delay >= 0) {
        flameDelay = 0;
        if (fireType == 1 || fireType == 2) {
            // The factor lies between 0.96 and just under 1.6 times the base scale, so flames vary
            // in size.
            float scale = base * 1.6f * (0.6f + 0.4f * randomPercent());
            createFireElementOfType(FireElementTypeGradient, 25, 1.0f, scale, point);
        }
    }

    ++spawnCounter;
    // Coloured elements come on every second call, or every third for type 4. Type 1 has both
    // flames and coloured elements, type 2 flames alone, and types 3 and 4 coloured elements
    // alone.
    if (spawnCounter < (fireType == 4 ? 3 : 2)) return;
    spawnCounter = 0;
    float opacity = 0.0f;
    switch (fireType) {
        case 1:
            opacity = 0.25f + 0.25f * randomPercent();
            break;
        case 2:
            return;
        case 3:
            opacity = 0.2f + 0.2f * randomPercent();
            break;
        case 4:
            opacity = 0.05f + 0.15f * randomPercent();
            break;
        default:
            break;
    }
    FireElementType type = fireType == 1 ? FireElementTypeSecondColor : FireElementTypeFirstColor;
    float scale = base * (0.5f + 0.5f * randomPercent());
    // A uniform distance and a uniform angle put more elements near the point than near the rim,
    // as the outer rings have more area to fill.
    float distance = randomPercent() * radius;
    double angle = static_cast<double>(randomPercent()) * kTwoPi;
    eng::Vec2 position = Utils::rotatePointAroundPointRadians(eng::Vec2(point.x, point.y + distance), point,
                                                              static_cast<float>(angle));
    createFireElementOfType(type, 60, opacity, scale, position);
}

FirePtrType FireAnimation::spareExplosion() {
    FirePtrType handle = manager ? manager->takeSpareExplosion() : FirePtrType();
    if (!handle.explosion) handle.AddExplosion();
    return handle;
}

void FireAnimation::createExplosionOfRadius(float radius, eng::Vec2 centre) {
    float texRadius = textureRadius();

    FirePtrType flashHandle = spareExplosion();
    ExplosionFire* flash = flashHandle.explosion;
    flash->init();
    prepareElement(flash);
    flash->isFlash = true;
    flash->startPosition = centre;
    flash->growDuration = 20;
    // The flash grows towards 1.5 times the explosion radius: radius 100 with a texture radius of
    // 50 gives a scale of 3.
    flash->flashScale = 1.5f * radius / texRadius;
    flash->baseOpacity = 0.8f;
    elements.push_back(std::move(flashHandle));

    float angle = 0.0f;
    // Twenty steps of 0.31415927 radians, 18 degrees each, make one full turn.
    for (int i = 0; i < 20; ++i, angle += 0.31415927f) {
        FirePtrType handle = spareExplosion();
        ExplosionFire* puff = handle.explosion;
        puff->init();
        prepareElement(puff);
        puff->isFlash = false;
        puff->phase = 0;
        puff->startPosition = centre;
        float u1 = randomPercent();
        float u2 = randomPercent();
        float size = (0.1f + 0.2f * u1) * radius;
        puff->maximumScale = size / texRadius;
        // A point 0.15 to 0.5 radii above the centre is turned by the puff's angle; the puff
        // travels there in its first 8 frames.
        puff->endPosition = Utils::rotatePointAroundPointRadians(
            eng::Vec2(centre.x, centre.y + (0.15f + 0.35f * u2) * radius), centre, angle);
        puff->growDuration = 8;
        puff->fadeDuration = 50;
        puff->baseOpacity = 0.8f;
        puff->scaleGrowth = 0.001f;
        float s = (radius / 100.0f) * 0.6f;
        // The quarter turn is needed because angle is measured from straight up, while cos and sin
        // measure from the x axis. With radius 100 the outward speed is 0.6 and a constant 0.2 is
        // added to y, so the first puff drifts at (0, 0.8) and the opposite one at (0, -0.4).
        float b = static_cast<float>(static_cast<double>(angle) + kTwoPi / 4.0);
        puff->velocity = eng::Vec2(s * std::cos(b), (radius / 100.0f) * 0.2f + s * std::sin(b));
        elements.push_back(std::move(handle));
    }
}

void FireAnimation::draw() {
    bool anyFinished = false;
    for (FirePtrType& handle : elements) {
        FireCompatible* element = handle.GetPtr();
        if (element && !element->finished) {
            // Stepping comes before drawing, so a new element is first shown with one frame
            // already elapsed.
            element->step();
            if (element->finished) anyFinished = true;
        }
    }
    if (anyFinished) {
        // Moving keeps the order of the rest; both lists keep their capacity.
        auto keep = elements.begin();
        for (auto it = elements.begin(); it != elements.end(); ++it) {
            FireCompatible* element = it->GetPtr();
            if (!element || element->finished) {
                if (manager) {
                    manager->recycleElement(std::move(*it));
                } else {
                    finishedElements.push_back(std::move(*it));
                }
            } else {
                // The check avoids moving a handle onto itself, which happens for the elements
                // ahead of the first finished one.
                if (keep != it) *keep = std::move(*it);
                ++keep;
            }
        }
        // What remains past keep are handles already moved from, so this erases no live element.
        elements.erase(keep, elements.end());
        finishedElements.clear();
    }
    for (FirePtrType& handle : elements) handle.GetPtr()->draw();
}

void FireAnimation::removeFromManager() {
    if (manager) manager->removeFireAnimation(this);
}
