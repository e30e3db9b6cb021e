#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <cstdint>
#include <vector>

class Box2DWorld;
class CuttableComposedShape;

// Moves a kinematic body along a path of moves, for ever: at a constant speed along each move,
// snapped exactly onto the move's end, and put back at the start after the last one.
class KinematicAnimation : public eng::Ref {
  public:
    KinematicAnimation() = default;
    ~KinematicAnimation() override = default;

    static KinematicAnimation* create();

    // Not started.
    virtual bool init();
    // One frame: starts the path, or goes on to the next move once the body has gone the current
    // move's length. Nothing for a path of fewer than two entries.
    void update();
    // Puts the body there, shape and Box2D body alike, keeping its angle.
    void forceCenter(eng::Vec2 p);
    // The current move and where it started.
    void updateCurrents();
    // The body's speed along the current move (a static body is left alone).
    void updateVelocity();

    // Entry 0 is (0, 0); entry i the move from point i − 1 to point i (view points).
    std::vector<eng::Vec2> waypoints;
    CuttableComposedShape* shape = nullptr;  // not owned: the body's own path holds this
    Box2DWorld* world = nullptr;             // not owned
    float speed = 0.0f;                      // world units a second
    int32_t waypointIndex = 0;
    eng::Vec2 currentTarget;
    int32_t state = 0;  // 0 not started, 1 moving
    eng::Vec2 segmentStart;
    eng::Vec2 origin;
    float segmentLength = 0.0f;
};
