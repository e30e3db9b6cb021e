#pragma once

#include "themes/bodies/BodyTheme.h"

#include <functional>

// Painter of ordinary bodies: a flat fill, an optional tiled pattern and a border.
class SolidBodyTheme : public BodyTheme {
  public:
    SolidBodyTheme();

    void drawEnvelop(VertexArray* vertices, ForwardRefPtr<Utils::UCGContext> context,
                     const VertexHoles& holes, eng::Vec2 origin, float scale, eng::Rect bounds) override;
    void drawBallInContext(ForwardRefPtr<Utils::UCGContext> context, eng::Vec2 center, float radius,
                           float scale) override;
    // The whole drawing: fill, pattern and borders of a polygon (vertices set) or a ball (no
    // vertices, `radius`). The pattern covers `bounds`, the part of the drawing area that shows.
    void drawEnvelop(VertexArray* vertices, float radius, Utils::UCGContext* context,
                     const VertexHoles& holes, eng::Vec2 origin, float scale, eng::Rect bounds);
    // Calls `tile` with (column, row, tile rectangle) for the tiles covering `area`, row by row.
    void drawPatternOfSize(eng::Size tileSize, eng::Rect area,
                           const std::function<void(int column, int row, eng::Rect tile)>& tile);
    // `mainColor` darkened by `patternDarkening` of `patternDarkeningColor`.
    eng::Color4F patternGroundColor() const;

    // 0 no band; 1 band in `secondColor` and a thin line; 2 the same at 0.3 of the width; 3 dots in
    // `secondColor` and a thin line.
    int borderStyle = 0;
    // 0 no pattern, 1 to 14 the pattern kinds.
    int patternKind = 0;
    // Leaves out the thin `thirdColor` line of styles 1 to 3.
    bool omitsInnerLine = false;
    // Mixed into `mainColor` for the pattern's ground colour.
    eng::Color4F patternDarkeningColor{0.0f, 0.0f, 0.0f, 1.0f};
    float patternDarkening = 0.25f;
};
