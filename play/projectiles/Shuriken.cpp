/*
 * Moves a thrown star's look along with its circle body, once a frame. The picture, the ribbon,
 * the fire and the particles each take the body's current position, and the parts that are not set
 * are skipped. Particles come last and also use the position of the frame before.
 */
#include "play/projectiles/Shuriken.h"

#include "core/colors/GradientManager.h"
#include "core/effects/ParticleManager.h"
#include "core/geometry/GeometryHelpers.h"
#include "play/animations/GameViewBloodParticleAnimation.h"
#include "play/animations/ParticleSliceAnimation.h"
#include "play/projectiles/RibbonTrail.h"

Shuriken::~Shuriken() {
    if (trail) trail->removeFromParent();
    if (starTexture) starTexture->stopDrawing();
    trailFire.letGo();
}

Shuriken* Shuriken::create() {
    return eng::createAutoreleased<Shuriken>();
}

bool Shuriken::init() {
    if (!Box2DCircle::init()) return false;
    bouncesLeft = kBounces;
    remainingHits = kLifeFrames;
    return true;
}

void Shuriken::draw() {
    if (trail && !trail->parent() && openGLView) openGLView->addChild(trail.get());
    // The picture spins at its own pace, whatever the body's rotation.
    if (starTexture) {
        // The spin is added to the polygon's own rotation while `setPosition` is given 0; at −40°
        // a frame the star makes a full turn in nine frames.
        if (starTexture->polygon) starTexture->polygon->rotation += spinPerFrame;
        starTexture->setPosition(position, 0.0f);
        starTexture->draw();
    }
    if (trail) trail->updateWithPosition(position);
    trailFire.createFire(trailFireSize, position);
    // The particle part ends the method, so a star without a manager leaves `trailStep` and
    // `previousPosition` untouched.
    if (!trailParticleManager) return;
    for (int i = 0; i < kTrailParticlesPerFrame; ++i) {
        const Utils::ColorManagerColor colour =
            trailGradient ? trailGradient->colorStructForStep(
                                ParticleSliceAnimation::colourStep(trailGradient, trailStep))
                          : trailColor;
        ForwardRefPtr<ParticleAnimation> particle = trailParticleManager->getAnimationOfColor(colour);
        if (particle) {
            particle->startPosition = position;
            particle->speedFactor = trailParticleScale;
            // Particles that follow the motion are three times the scale of the others.
            particle->scaleFactor = trailFollowsMotion ? 1.5f : 0.5f;
            if (trailFollowsMotion) {
                // Another manager's particles have no direction to take.
                if (auto* drop = dynamic_cast<GameViewBloodParticleAnimation*>(particle.get()))
                    drop->direction = Utils::angleRadianBetweenPoints(previousPosition, position);
            }
            trailParticleManager->addAnimation(particle);
        }
        // Advances even when the manager gave no particle, so the colour moves on by four steps
        // each frame.
        ++trailStep;
    }
    // Must come after the loop: the particles' direction is taken from the old value to the new
    // position.
    previousPosition = position;
}
