#pragma once

#include "core/base/ForwardRef.h"
#include "core/colors/ColorManagerColor.h"
#include "core/shapes/VertexArray.h"
#include "engine/base/PointArray.h"
#include "engine/base/RefVector.h"
#include "engine/base/Types.h"

namespace Utils {
class UCGContext;
}

// The hole outlines of a body, one vertex list each.
using VertexHoles = eng::RefVector<VertexArray>;

// Base of the body painters: the colours and darkening settings every painter kind reads, and the
// geometry, stroke, dot and clip helpers they share. The catalogue makes each painter and fills its
// fields once; what a colour paints depends on the kind. A vertex v of a body is drawn at
// origin + v × scale in the context's own coordinates.
class BodyTheme {
  public:
    BodyTheme();
    virtual ~BodyTheme();
    BodyTheme(const BodyTheme&) = delete;
    BodyTheme& operator=(const BodyTheme&) = delete;

    // The colour of one particle of the body when it breaks; the base answers `mainColor`.
    virtual Utils::ColorManagerColor particleColor(int index);
    // A polygon body with its holes, covering `bounds`. The base draws nothing.
    virtual void drawEnvelop(VertexArray* vertices, ForwardRefPtr<Utils::UCGContext> context,
                             const VertexHoles& holes, eng::Vec2 origin, float scale, eng::Rect bounds);
    // A round body of `radius` context units. The base draws nothing.
    virtual void drawBallInContext(ForwardRefPtr<Utils::UCGContext> context, eng::Vec2 center, float radius,
                                   float scale);

    // The unit of every border width: 12 × scale.
    static float borderSize(float scale);
    // `mainColor` mixed with `darkeningColor`, keeping 1 − `darkeningFactor` of it.
    eng::Color4F borderColor() const;

    // Turns only pictures drawn afterwards (translations do nothing in these contexts).
    void rotateContext(Utils::UCGContext* context, eng::Vec2 point, float angle);
    // The bounding rectangle of the mapped vertices; an empty list gives (1e6, 1e6, 2e6, 2e6).
    eng::Rect rectWithVertices(const VertexArray* vertices, eng::Vec2 origin, float scale) const;
    // The mapped outline, closed by repeating its first point.
    ForwardRefPtr<eng::PointArray> pathWithVertices(const VertexArray* vertices, eng::Vec2 origin,
                                                    float scale) const;
    // Strokes the outline and then every hole with rounded joins at line width 2 × width, in the
    // stroke colour the caller set; inside a body the visible band is `width` wide.
    void drawBordersOfEnvelop(const VertexArray* vertices, Utils::UCGContext* context,
                              const VertexHoles& holes, eng::Vec2 origin, float scale, float width,
                              bool unused);
    void drawBordersOfCircleOfRadius(float radius, Utils::UCGContext* context, eng::Vec2 center, float width,
                                     bool unused);
    // Filled dots in the fill colour, `spacing` apart along the closed outline, the first on its
    // first vertex.
    void drawCircleBordersOfEnvelop(const VertexArray* vertices, Utils::UCGContext* context, eng::Vec2 origin,
                                    float scale, float dotRadius, float spacing);
    // The same for the outline and then every hole, each starting afresh.
    void drawCircleBordersOfEnvelop(const VertexArray* vertices, Utils::UCGContext* context,
                                    const VertexHoles& holes, eng::Vec2 origin, float scale, float dotRadius,
                                    float spacing);
    // ceil(2π × radius ÷ spacing) dots around the circle, the first straight above the centre.
    void drawCircleBordersOfCircleOfRadius(float radius, Utils::UCGContext* context, eng::Vec2 center,
                                           float dotRadius, float spacing);
    // Do nothing: painters cover the whole bounding rectangle and the body's polygon shows only its
    // shape.
    void clearHoles(const VertexHoles& holes, Utils::UCGContext* context, eng::Vec2 origin, float scale);
    void clipEnvelop(const VertexArray* vertices, Utils::UCGContext* context, eng::Vec2 origin, float scale);
    // Clips the context to the circle; the caller saves and restores around it.
    void clipCircleOfRadius(float radius, Utils::UCGContext* context, eng::Vec2 center);

    // The solid painter strokes its outer band when set; no other kind reads it.
    bool hasOuterBorder = true;
    // Share of `darkeningColor` mixed into `mainColor` for the border colour.
    float darkeningFactor = 0.15f;
    eng::Color4F darkeningColor{0.0f, 0.0f, 0.0f, 1.0f};
    // The body's fill.
    Utils::ColorManagerColor mainColor;
    Utils::ColorManagerColor secondColor;
    Utils::ColorManagerColor thirdColor;
    Utils::ColorManagerColor fourthColor;
    Utils::ColorManagerColor fifthColor;
};
