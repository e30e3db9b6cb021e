#pragma once

#include "themes/bodies/BodyTheme.h"

// Painter of a half-transparent fill with an outline band, both in `secondColor`.
class PlimoBodyTheme : public BodyTheme {
  public:
    PlimoBodyTheme();

    void drawEnvelop(VertexArray* vertices, ForwardRefPtr<Utils::UCGContext> context,
                     const VertexHoles& holes, eng::Vec2 origin, float scale, eng::Rect bounds) override;
    void drawBallInContext(ForwardRefPtr<Utils::UCGContext> context, eng::Vec2 center, float radius,
                           float scale) override;
    // A polygon (vertices set) or a ball (no vertices, `radius`); the bounds are not read.
    void drawEnvelop(VertexArray* vertices, float radius, Utils::UCGContext* context,
                     const VertexHoles& holes, eng::Vec2 origin, float scale, eng::Rect bounds);
};
