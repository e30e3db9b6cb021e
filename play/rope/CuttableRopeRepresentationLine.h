#pragma once

#include "core/base/ForwardRef.h"
#include "core/colors/ColorManagerColor.h"
#include "core/shapes/Rectangle.h"
#include "engine/draw2d/VectorNode.h"

struct CuttableRopeRepresentationPoint;

// One drawn segment of a rope's chain, between two neighbouring points: a distance constraint
// while the chain is stepped, and a stretched rectangle picture when it is drawn. `rectangle`
// carries the segment's colour and its middle, angle and horizontal stretch.
class CuttableRopeRepresentationLine {
  public:
    CuttableRopeRepresentationLine() = default;
    // Takes the picture out of the rope's node.
    ~CuttableRopeRepresentationLine();
    CuttableRopeRepresentationLine(const CuttableRopeRepresentationLine&) = delete;
    CuttableRopeRepresentationLine& operator=(const CuttableRopeRepresentationLine&) = delete;

    // A new rectangle of that colour replaces the one held.
    void createRectangleWithColor(const Utils::ColorManagerColor& colour);
    void setRealWidth(float width);
    void setRealHeight(float height);
    // realHeight ÷ realWidth × 0.9, so that neighbouring pictures overlap (kept while realWidth
    // is not above 0).
    void calculateExtraRatio();
    // Pulls the two points towards restLength × factor apart, each by half the difference; points
    // within 0.001 of each other are left alone.
    void contract(float factor);
    // The rectangle between the two drawn points: their middle, the angle from start to end, and
    // a horizontal scale that makes the picture the gap plus 0.9 of its thickness long.
    void updateLine();

    CuttableRopeRepresentationPoint* startPoint = nullptr;  // not owned: the point nearer end A
    CuttableRopeRepresentationPoint* endPoint = nullptr;    // not owned
    ForwardRefPtr<Shapes::Rectangle> rectangle;
    ForwardRefPtr<eng::VectorNode> drawNode;  // made at the first draw
    float realWidth = 0.0f;
    float realHeight = 0.0f;
    float restLength = 0.0f;
    float extraRatio = 0.0f;
};
