/*
 * Derives the hero's turned points and sprite rotation from its position and angle; the points go
 * stale until updated again.
 */
#include "minigames/flip/FlipKiller.h"

#include "core/geometry/GeometryHelpers.h"
#include "engine/draw2d/Sprite.h"

#include <cmath>

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
}

void FlipKiller::updateShootCenter() {
    shootPoint = Utils::rotatePointAroundPointRadians(position + shootOffset, position, angle);
}

// With position (100, 200), offset (0, 20) and angle 0 the points are (100, 220) and (100, 180).
void FlipKiller::updateContactCenters() {
    contactPoints[0] = Utils::rotatePointAroundPointRadians(position + contactOffset, position, angle);
    contactPoints[1] =
        Utils::rotatePointAroundPointRadians(position + contactOffset, position, angle + static_cast<float>(M_PI));
    centre = position;
}

void FlipKiller::updateRepresentation() {
    for (eng::Sprite* s : {sprite, ghostSprite}) {
        if (s) s->setRotation(-angle * kDegreesPerRadian);
    }
}
