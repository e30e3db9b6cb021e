#pragma once

#include "core/shapes/Shape.h"

#include <vector>

namespace Shapes {

using VertexList = std::vector<eng::Vec2>;

// An ordered outline in the local frame; the last vertex joins the first. Outlines run
// counter-clockwise: the inside and convexity tests accept only that order, and a clockwise outline
// has a negative area. Every operation works on the size of `vertices`, never on `count`.
class Polygon : public Shape {
  public:
    Polygon();
    ~Polygon() override;

    // Autoreleased, or null when memory runs out or initialisation fails.
    static Polygon* create();

    bool init() override;
    void calculateArea() override;
    void calculateOpenGLLineVertices() override;
    void calculateOpenGLVertices() override;
    // Bounding box in the local frame; (0, 0, 0, 0) without vertices.
    eng::Rect containingBox() override;
    bool segmentIntersects(eng::Vec2 a, eng::Vec2 b, bool local) override;
    bool pointIsInside(eng::Vec2 point, bool local) override;
    // Also takes other's recorded count when other is a polygon.
    void copyBufferFromShape(Shape* other) override;
    void calculateOpenGLVerticesWithRepeatingTextureSizeFromTop(eng::Size textureSize,
                                                                bool alignTop) override;
    void calculateOpenGLVerticesWithRepeatingTextureSizeFromTop(eng::Size textureSize, eng::Rect box,
                                                                bool alignTop) override;
    void addOffsetYToOpenGLTextureVertices(float dy) override;
    // Fills the outline (a triangle fan around the first vertex) in the context.
    void drawInContext(Utils::UCGContext* context, eng::Vec2 offset, const eng::Color4F& colour) override;

    using Shape::copyFrom;
    // Base properties, then copyWithoutVerticesFrom and copyVertices through the virtual table.
    virtual void copyFrom(const Polygon* other);
    // Base properties, no vertices, area 0, other's count and closed flag.
    virtual void copyWithoutVerticesFrom(const Polygon* other);
    virtual void copyVertices(const Polygon* other);
    // Box centred on the local origin.
    virtual void setAsBoxOfSize(eng::Size size);
    virtual void setAsBoxOfSizeAtCenter(eng::Size size, eng::Vec2 center);
    // Counter-clockwise from the lower-left corner `origin`.
    virtual void setAsBoxOfSizeAtOrigin(eng::Size size, eng::Vec2 origin);
    // Regular polygon, counter-clockwise from `startAngle` (radians); empty for fewer than 1 side.
    virtual void setAsPolygonOfRadius(float radius, int sides, float startAngle);
    virtual void setAsPolygonOfRadius(float radius, int sides, float startAngle, eng::Vec2 center);
    // Positions and texture coordinates; u, v run (p - box origin) / textureSize.
    virtual void calculateOpenGLVerticesWithContainingBox(eng::Rect box, eng::Size textureSize);
    virtual void calculateOpenGLVerticesWithContainingBox(eng::Rect box);
    virtual void calculateOpenGLVerticesWithRepeatingTextureSizeCentered(eng::Size textureSize, bool center);
    virtual void calculateOpenGLVerticesWithRepeatingTextureSizeCentered(eng::Size textureSize, eng::Rect box,
                                                                         bool center);
    // Adds the offset to every texture coordinate of the last build.
    virtual void addOffsetToOpenGLTextureVertices(eng::Vec2 offset);

    void addVertex(eng::Vec2 point);
    // Vertex i, or (0, 0) for an index outside the list.
    eng::Vec2 vertexAtIndex(int index) const;
    // Ignored for an index outside the list.
    void replaceVertexAtIndex(int index, eng::Vec2 point);
    // Vertex (index modulo size), negative indexes counting back from the end; (0, 0) when empty.
    eng::Vec2 safeVertexAtIndex(int index) const;
    void updateCount();

    static bool polygonIsCCW(const VertexList& list);
    bool isCCW() const;
    static bool polygonIsConvex(const VertexList& list);
    bool isConvex() const;
    static VertexList reversedVertices(const VertexList& list);
    void reverseVerticesOrder();

    // Hit tests. World points enter the list's frame as R(-rotation) * (p - origin).
    // On the outline: `tolerance` bounds the raw cross product of each edge (so the accepted band
    // narrows on long edges); without `includeEndPoints` a point within tolerance of an edge's end
    // does not count on that edge.
    static bool pointIntersectsWithPolygon(eng::Vec2 point, const VertexList& list, eng::Vec2 origin,
                                           float rotation, float tolerance, bool includeEndPoints);
    bool pointIntersects(eng::Vec2 point, float tolerance, bool includeEndPoints, bool local) const;
    // Strictly inside a convex counter-clockwise outline (edges and vertices are outside).
    static bool pointIsInsidePolygon(eng::Vec2 point, const VertexList& list, eng::Vec2 origin,
                                     float rotation);
    static bool segmentIntersectsWithPolygon(const VertexList& list, eng::Vec2 a, eng::Vec2 b,
                                             eng::Vec2 origin, float rotation);

    // Rounds corners with arcs of `radius` in `segments` steps. Corners whose edges are shorter than
    // 2.1 radii keep their point when `keepShortCorners` is set, else get a smaller arc.
    void smoothCorners(float radius, int segments, bool keepShortCorners);
    static VertexList smoothedCornersVertices(const VertexList& list, float radius, int segments,
                                              bool keepShortCorners, bool closed);

    // Merges edges no longer than `length` into their midpoints, from the first vertex on, until none
    // is left; it can shrink the outline below three vertices, even to nothing. Lists of fewer than
    // four vertices are left alone. True when something merged. `count` is not updated.
    bool removeEdgesSmallerThanLength(float length);

    // Diagnostics: tag 0..7 counted in debugTypeCount while the polygon lives.
    void debug(int tag);

    static int polygonsCreated;
    static int polygonsInited;
    static int debugTypeCount[8];

    VertexList vertices;
    int count = 0;  // recorded vertex count, see updateCount
    bool closed = true;
    int debugType = -1;
};

}  // namespace Shapes
