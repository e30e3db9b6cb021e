#pragma once

#include "core/base/ForwardRef.h"
#include "core/colors/ColorManagerColor.h"
#include "core/physics/Box2DComposedShape.h"
#include "core/shapes/Polygon.h"
#include "play/elements/CuttableCompatible.h"
#include "play/elements/OpenGLDrawable.h"

// A static body that thickens a path into a band: band pieces of the path's segments, shown from
// `displayShape`, and a collision outline of lines around the band. No level element builds one.
class Wall : public Box2DComposedShape, public OpenGLDrawable, public CuttableCompatible {
  public:
    Wall() = default;
    ~Wall() override = default;

    static Wall* create();

    // Builds the band of `path` (at least two vertices; a closed path of three or more closes
    // the band into a ring).
    void initWithPolygon(const Shapes::Polygon* path, float thickness,
                         const Utils::ColorManagerColor& colour);
    // The segment a–b widened to 2 × halfThickness and lengthened by halfThickness at both ends:
    // corners a − h·u − h·v, a − h·u + h·v, b + h·u + h·v, b + h·u − h·v (u along a–b, v a quarter
    // turn from it); autoreleased.
    static Shapes::Polygon* wallPolygon(eng::Vec2 a, eng::Vec2 b, float halfThickness);
    // Paints the band afresh at every call.
    void draw() override;

    ForwardRefPtr<Shapes::ComposedShape> displayShape;
};
