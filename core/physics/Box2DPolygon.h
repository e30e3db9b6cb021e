#pragma once

#include "core/shapes/Polygon.h"

// A polygon that can be a Box2D body, with the rules for what Box2D can take; it takes its body
// out of its world when it goes. Ratios are the world's (shape units per physics unit).
class Box2DPolygon : public Shapes::Polygon {
  public:
    Box2DPolygon() = default;
    ~Box2DPolygon() override;

    static Box2DPolygon* create();

    bool init() override;
    // 3 to 20 vertices, every edge (the closing one too) longer than minEdgeLength * ratio, and a
    // signed area above minArea * ratio^2: a clockwise outline never passes. Computes the cached
    // area when it is 0.
    bool isValidForBox2D(float ratio) override;
    // Merges edges of at most minEdgeLength * ratio until none is left (outlines of fewer than four
    // vertices are left alone).
    void removeEdgesTooSmallForBox2D(float ratio);
    bool edgeIsValidForBox2D(eng::Vec2 a, eng::Vec2 b, float ratio) const;

    using Shapes::Polygon::copyFrom;
    using Shapes::Polygon::copyWithoutVerticesFrom;
    // The polygon copies, plus fresh copies of other's physics descriptions.
    virtual void copyFrom(const Box2DPolygon* other);
    virtual void copyWithoutVerticesFrom(const Box2DPolygon* other);

    float minEdgeLength = 0.003f;  // physics units
    float minArea = 0.00001f;      // square physics units
};
