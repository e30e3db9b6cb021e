#pragma once

#include "themes/bodies/BodyTheme.h"

// Painter of wooden crates; an explosive crate shows "BOOM" instead of its plank and nails.
class CrateBodyTheme : public BodyTheme {
  public:
    CrateBodyTheme();

    // `secondColor`, `thirdColor` or `mainColor`, one chance in three each, from the shared random
    // engine; the index is not read.
    Utils::ColorManagerColor particleColor(int index) override;
    // Boards, plank and nails (or "BOOM") over the body's bounding rectangle; holes and bounds are
    // not read.
    void drawEnvelop(VertexArray* vertices, ForwardRefPtr<Utils::UCGContext> context,
                     const VertexHoles& holes, eng::Vec2 origin, float scale, eng::Rect bounds) override;
    void drawBallInContext(ForwardRefPtr<Utils::UCGContext> context, eng::Vec2 center, float radius,
                           float scale) override;

    bool isExplosive = false;
    // Shade in the border colour.
    bool hasShade = true;
};
