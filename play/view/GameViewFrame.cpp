// One frame of play, once per engine frame.
#include "play/view/GameView.h"

#include "core/geometry/GeometryHelpers.h"
#include "engine/draw2d/VectorNode.h"

#include <vector>

void GameView::update(float) {
    if (skipStoreOpen || !world) return;
    frameCount += 1.0f;
    drawGame();
}

void GameView::drawGame() {
    if (!physicsFrozen) stepWorld();

    lineDrawNode->clear();

    particleManager.draw();
    bloodParticleManager.draw();
    explosionFireManager.draw();
    sliceFireManager.draw();
    shotFireManager.draw();

    if (bladeVisible) bladeLine->draw();

    if (tutorialActive) {
        const float p = tutorialProgress + tutorialStep;
        tutorialProgress = p < 1.0f ? p : 0.0f;
        const eng::Vec2 finger = tutorialStart + (tutorialEnd - tutorialStart) * tutorialProgress;
        tutorialLine->update(tutorialStart, finger);
        tutorialLine->draw();
    }

    // Everything queued during the frame leaves the world now.
    cleanPolygonsToRemove();
}

void GameView::stepWorld() {
    if (!world) return;
    world->step();
    for (Shapes::Shape* shape : world->shapes) world->synchronizeShape(shape);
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
