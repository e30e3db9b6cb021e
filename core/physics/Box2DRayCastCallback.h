#pragma once

#include "deps/box2d/box2d_check.h"

#include <functional>

class Box2DRayCastCallback;

// Box2D's side of a ray cast: forwards each reported fixture to its Box2DRayCastCallback.
class Box2DWorldCallback : public b2RayCastCallback {
  public:
    ~Box2DWorldCallback() override = default;

    // Box2D's convention: -1 skips the fixture, 0 ends the cast, a fraction clips the ray there,
    // 1 goes on unclipped. Without a callback the cast ends (0). Point and normal are in physics
    // units.
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override;
    void setCallBack(Box2DRayCastCallback* callback) { callBack = callback; }

    Box2DRayCastCallback* callBack = nullptr;  // not owned
};

// The ray-cast callback its owner creates, fills and deletes.
class Box2DRayCastCallback {
  public:
    using Callback =
        std::function<float(b2Fixture*, const b2Vec2& point, const b2Vec2& normal, float fraction)>;

    Box2DRayCastCallback();
    ~Box2DRayCastCallback();
    Box2DRayCastCallback(const Box2DRayCastCallback&) = delete;
    Box2DRayCastCallback& operator=(const Box2DRayCastCallback&) = delete;

    Callback callback;
    Box2DWorldCallback* worldCallback;  // owned, points back at this object
};
