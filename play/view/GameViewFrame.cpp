// One frame of play, once per engine frame.
#include "play/view/GameView.h"

#include "play/powerup/PowerUpView.h"

#include "core/geometry/GeometryHelpers.h"
#include "engine/draw2d/VectorNode.h"
#include "play/animations/GameViewBloodParticleAnimation.h"
#include "play/characters/KillablePart.h"
#include "play/characters/Victim.h"
#include "play/elements/CuttableCompatible.h"
#include "play/elements/OpenGLDrawable.h"

#include <algorithm>
#include <vector>

void GameView::update(float) {
    if (skipStoreOpen || !world) return;
    frameCount += 1.0f;
    drawGame();
}

void GameView::drawGame() {
    // Sword levels: the hero, vanished by a long stroke's effects, comes back once every effect
    // has ended, and shows its own pictures once its return has ended too.
    if (hero && !gunMode) {
        if (animations.empty() && !physicsFrozen) {
            if (heroVanishState == 2) {
                heroVanishState = 0;
            } else if (heroVanishState == 1) {
                heroVanishState = 2;
                addDisappearingAnimation(false, false);
            }
        }
        hero->setVisible(heroVanishState == 0);
    }

    if (!physicsFrozen) stepWorld();
    checkLimits();

    // The background of the frame: the fixed scenery, then the switches.
    lineDrawNode->clear();
    if (fixedElementsTexture) fixedElementsTexture->draw();
    for (Switch* button : switches) button->draw();

    if (!bloodDisabled) reserveBloodDrops();
    for (Victim* victim : victims) {
        if (!bloodDisabled) {
            for (KillablePart* part : victim->parts) part->addBloodParticles(&bloodParticleManager, finalScale);
        }
        victim->draw();
        victim->updateAwake(1.5f);
    }

    bulletsTTL();

    // The ropes' chains follow their joints' anchors as just stepped.
    for (CuttableRope* rope : ropes) {
        if (world) world->synchronizeJoin(rope);
        if (!rope->representation) continue;
        rope->representation->update(rope->anchorA, rope->anchorB);
        rope->representation->updateLines();
    }
    checkBulletRopesContact();

    bool allStopped = true;
    for (Shapes::Shape* shape : cuttableShapes) {
        auto* element = dynamic_cast<CuttableCompatible*>(shape);
        if (!element) continue;
        if (element->kinematicAnimation) element->kinematicAnimation->update();
        if (!element->isWatchedForRest) continue;
        element->updateStopped(stoppedThreshold);
        if (!element->isStopped) allStopped = false;
    }
    allWatchedBodiesStopped = allStopped;

    // Hostage levels are won here, once the level rests or the wait has run out.
    if (hostageLevel && allVictimsKilled) {
        endCountdown -= 1;
        if ((allStopped || endCountdown < 0) && !resetting && !levelDone && levelComplete()) {
            tellDelegate(GameViewDelegate::Call::LevelComplete);
            levelDone = true;
            restartCount = 0;
            if (powerUpView) powerUpView->stopAnimation();
        }
    }

    for (Shapes::Shape* shape : drawableShapes) {
        if (auto* drawable = dynamic_cast<OpenGLDrawable*>(shape)) drawable->draw();
    }
    for (Box2DJoint* joint : drawableJoints) {
        if (auto* drawable = dynamic_cast<OpenGLDrawable*>(joint)) drawable->draw();
    }

    if (hero) {
        if (heroBody && heroBody->killed) {
            hero->stopDrawing();
        } else {
            hero->draw();
        }
    }

    drawAnimations();
    particleManager.draw();
    bloodParticleManager.draw();
    explosionFireManager.draw();
    sliceFireManager.draw();
    shotFireManager.draw();

    drawAimingLine();
    if (!showLifeCount()) {
        for (LifePolygon* icon : lives) icon->draw();
    }

    if (bladeVisible) bladeLine->draw();

    if (tutorialFinger) tutorialFinger->setVisible(tutorialActive);
    if (tutorialActive) {
        const float p = tutorialProgress + tutorialStep;
        tutorialProgress = p < 1.0f ? p : 0.0f;
        const eng::Vec2 finger = tutorialStart + (tutorialEnd - tutorialStart) * tutorialProgress;
        if (tutorialFinger) tutorialFinger->setPosition(finger);
        tutorialLine->update(tutorialStart, finger);
        tutorialLine->draw();
    }

    // Everything queued during the frame leaves the world now.
    cleanPolygonsToRemove();
}

void GameView::reserveBloodDrops() {
    // An emitter sprays at most one drop a frame, and no more than its burst and every fourth
    // frame after it; a drop lives a fixed number of frames. The drops of emitters that have
    // stopped are among those on screen.
    size_t drops = 0;
    bool started = false;
    for (Victim* victim : victims) {
        for (KillablePart* part : victim->parts) {
            for (KillablePartBlood* blood : part->bloods) {
                const int sprays = std::max(0, blood->burstFrames) +
                                   std::max(0, blood->totalFrames - blood->burstFrames) / 4 + 1;
                drops +=
                    static_cast<size_t>(std::min(sprays, GameViewBloodParticleAnimation::kMostFramesAlive));
                // An emitter sprays its first drop in the frame after it was added.
                started = started || blood->framesEmitted == 0;
            }
        }
    }
    if (started) bloodParticleManager.reserve(bloodParticleManager.animations.size() + drops);
}

void GameView::stepWorld() {
    if (!world) return;
    world->step();
    // The world ran them right after its step.
    stepActions.clear();
    for (Shapes::Shape* shape : world->shapes) world->synchronizeShape(shape);
}

void GameView::checkLimits() {
    for (Shapes::Shape* shape : cuttableShapes) {
        auto* element = dynamic_cast<CuttableCompatible*>(shape);
        if (!element || element->isQueuedForRemoval) continue;
        const eng::Vec2 p = shape->position;
        // Strict comparisons: a position that is not a number never leaves.
        if (!(p.y < element->limitBottom || p.y > element->limitTop || p.x > element->limitRight ||
              p.x < element->limitLeft)) {
            continue;
        }
        queueShapeForRemoval(shape);
        // A character leaves whole; what was cut off it (another collision index) stays.
        auto* part = dynamic_cast<KillablePart*>(shape);
        if (!part || !part->ownerVictim) continue;
        for (KillablePart* other : part->ownerVictim->parts) {
            if (other->collisionIndex == part->collisionIndex) queueShapeForRemoval(other);
        }
    }
}

bool GameView::queueShapeForRemoval(Shapes::Shape* shape) {
    auto* element = dynamic_cast<CuttableCompatible*>(shape);
    if (!element || element->isQueuedForRemoval) return false;
    element->isQueuedForRemoval = true;
    shapesToRemove.pushBack(shape);
    return true;
}

void GameView::drawPolygonWithBuffer(eng::VectorNode* node, Shapes::Polygon* polygon) {
    if (!node || !polygon) return;
    std::vector<eng::Vec2> points = polygon->vertices;
    for (eng::Vec2& p : points) {
        p = Utils::rotatePointAroundCenterRadians(eng::Vec2(p.x * polygon->scaleX, p.y * polygon->scaleY),
                                                  -polygon->rotation) +
            polygon->position;
    }
    const Utils::ColorManagerColor& c = polygon->color;
    node->drawSolidPoly(points.data(), points.size(), eng::Color4F(c.red, c.green, c.blue, c.alpha));
}
