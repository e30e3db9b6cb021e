#pragma once

#include "themes/bodies/BodyTheme.h"

// Painter without fill: an outline in `secondColor` and dots in `thirdColor`.
class DottedBodyTheme : public BodyTheme {
  public:
    DottedBodyTheme();

    void drawEnvelop(VertexArray* vertices, ForwardRefPtr<Utils::UCGContext> context,
                     const VertexHoles& holes, eng::Vec2 origin, float scale, eng::Rect bounds) override;
    void drawBallInContext(ForwardRefPtr<Utils::UCGContext> context, eng::Vec2 center, float radius,
                           float scale) override;
    // A polygon (vertices set) or a ball (no vertices, `radius`); the bounds are not read.
    void drawEnvelop(VertexArray* vertices, float radius, Utils::UCGContext* context,
                     const VertexHoles& holes, eng::Vec2 origin, float scale, eng::Rect bounds);
};
