#pragma once

#include "engine/base/Types.h"

namespace eng {
class Sprite;
}

// The flip game's hero: its picture, a ghost copy one screen width away (for the wrap at the
// edges), and the points the rules read, all in world-node coordinates. Angles in radians,
// counter-clockwise.
class FlipKiller {
  public:
    // The shoot point: `position` + `shootOffset`, turned about `position` by `angle`.
    void updateShootCenter();
    // The two contact points (the offset turned by `angle` and by `angle` + π) and the centre.
    void updateContactCenters();
    // Both sprites turned to the angle (engine degrees, clockwise).
    void updateRepresentation();

    // Owned by the world node.
    eng::Sprite* sprite = nullptr;
    eng::Sprite* ghostSprite = nullptr;
    eng::Vec2 position;
    eng::Vec2 shootPoint;
    eng::Vec2 shootOffset;
    eng::Vec2 contactOffset;
    eng::Vec2 contactPoints[2];
    eng::Vec2 centre;
    float contactRadius = 0.0f;
    float angle = 0.0f;
};
