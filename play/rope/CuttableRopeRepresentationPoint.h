#pragma once

#include "engine/base/Types.h"

// One point of a rope's drawn chain, moved by Verlet steps. The two ends are pinned: they are
// drawn at their pinned position, whatever the steps did to them.
struct CuttableRopeRepresentationPoint {
    // Current and previous position both, so the point carries no motion.
    void setXY(float newX, float newY);
    // One Verlet step: the last step's motion times the inertia, and gravity × timeStep² down.
    void update(float gravity, float timeStep);
    eng::Vec2 pointRepresentation() const { return eng::Vec2(x, y); }
    // Where the point is drawn (and crossed): the pinned position of an end.
    eng::Vec2 pointRepresentationDraw() const;

    float x = 0.0f;
    float y = 0.0f;
    float inertia = 0.98f;
    float pinnedX = 0.0f;
    float pinnedY = 0.0f;
    bool isPinned = false;
    float previousX = 0.0f;
    float previousY = 0.0f;
};
