#pragma once

#include "core/base/ForwardRef.h"
#include "core/colors/ColorManagerColor.h"
#include "core/shapes/Polygon.h"
#include "engine/base/Ref.h"
#include "engine/core/Node.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/RenderTarget.h"
#include "play/elements/OpenGLDrawable.h"
#include "play/rope/CuttableRopeRepresentationLine.h"
#include "play/rope/CuttableRopeRepresentationPoint.h"

#include <cstdint>
#include <memory>
#include <vector>

// What the player sees of a rope: a chain of points between the rope joint's two anchors, moved
// by Verlet steps with a fixed step of 1/60 s and drawn as short rectangles in two alternating
// colours, with a small picture at each end. The physics never sees it. It also answers which of
// its drawn segments a path crosses, and renders itself into a sprite when the rope is cut. All
// positions are view points.
class CuttableRopeRepresentation : public eng::Ref, public OpenGLDrawable {
  public:
    CuttableRopeRepresentation() = default;
    ~CuttableRopeRepresentation() override;

    static CuttableRopeRepresentation* create();

    // Does nothing.
    virtual bool init();
    // segmentCount segments (segmentCount + 1 points) from end A to end B, striped from colour A
    // at end A; drawn under `node`; settled by 200 steps between the anchors. False, with one log
    // line and no chain, for a negative count.
    bool init(eng::Vec2 anchorA, eng::Vec2 anchorB, float gravity, float length, int32_t segments,
              float thickness, const Utils::ColorManagerColor& colourA,
              const Utils::ColorManagerColor& colourB, eng::Node* node);

    // One step: the ends put on the anchors, every point stepped, the ends pinned there, three
    // contraction passes with a target length that shrinks towards 0 as the anchors move apart.
    void update(eng::Vec2 anchorA, eng::Vec2 anchorB);
    // Every segment's rectangle placed between its two drawn points.
    void updateLines();
    // Segment pictures made once, then only moved, turned and stretched; the end pictures over
    // them.
    void draw() override;
    // The rope as last drawn, rendered into a texture of the screen's size: a sprite flipped
    // upright, at (0, 0), anchored bottom-left (autoreleased). Null for a rope never drawn.
    eng::Sprite* snapshot();
    // The first segment, counting from end A, that the segment p–q crosses, or −1.
    int32_t indexOfSegmentIntersectingSegment(eng::Vec2 p, eng::Vec2 q) const;

    ForwardRefPtr<Shapes::Polygon> endShapeA;
    ForwardRefPtr<Shapes::Polygon> endShapeB;
    std::vector<std::unique_ptr<CuttableRopeRepresentationLine>> lines;
    std::vector<std::unique_ptr<CuttableRopeRepresentationPoint>> points;
    // Made at the first draw. Held here too, so that the chain stays safe when its layer is
    // emptied first.
    ForwardRefPtr<eng::Node> ropeNode;
    ForwardRefPtr<eng::RenderTarget> endPicture;
    ForwardRefPtr<eng::Sprite> endSpriteA;
    ForwardRefPtr<eng::Sprite> endSpriteB;
    float ropeLength = 0.0f;
    float timeStep = 1.0f / 60.0f;
    float gravity = 0.0f;  // view points per s², downwards
    int32_t segmentCount = 0;
    CuttableRopeRepresentationPoint* firstPoint = nullptr;  // not owned
    CuttableRopeRepresentationPoint* lastPoint = nullptr;   // not owned
};
