#pragma once

#include "core/base/ForwardRef.h"
#include "engine/base/Types.h"
#include "engine/draw2d/Sprite.h"
#include "engine/draw2d/VectorNode.h"

#include <cstdint>
#include <vector>

// A textured band behind a moving point: it keeps the last positions it was fed, newest first,
// and draws a triangle strip through them that is widest at the newest position and narrows to
// nothing at the oldest, carrying its picture along its length (u 0 at the newest point, 1 at the
// oldest; v across the band). One draw call of its own per frame.
//
// The owner sets `halfWidth` and the picture right after creation, adds the ribbon under its
// drawing node and feeds it one position a frame in that node's coordinates. The node's colour
// and opacity have no effect on the band.
class RibbonTrail : public eng::VectorNode {
  public:
    RibbonTrail() = default;
    ~RibbonTrail() override = default;

    // A ribbon keeping `maxPoints` positions (autoreleased), or null.
    static RibbonTrail* createType(int maxPoints);

    // The node's initialisation; holds nothing.
    bool init() override;
    // Room for `maxPoints` positions, taken once; false for a capacity under 1.
    virtual bool initType(int maxPoints);

    // Takes a position every `sampleInterval` calls: the first call only places the ribbon, later
    // ones shift the older positions back (the oldest drops off once full) and rebuild the band.
    void updateWithPosition(eng::Vec2 position);
    // Both newest points take the cross direction of the last step; needs 2 points.
    void calculateAngles();
    // The band's vertices and texture coordinates from the points; needs 2 points.
    void updateVertices();

    void draw(eng::Renderer* renderer, const eng::Mat4& transform, uint32_t flags) override;
    // The render step itself: one triangle strip of 2 × pointCount vertices, premultiplied blend.
    void drawTexture(eng::Renderer* renderer, const eng::Mat4& modelView);

    // Its texture is painted along the band.
    ForwardRefPtr<eng::Sprite> textureSprite;
    float halfWidth = 0.0f;
    int32_t maxPoints = 0;
    int32_t sampleInterval = 1;
    int32_t pointCount = 0;
    int32_t framesSinceSample = 0;
    // Each holds room for maxPoints; newest first.
    std::vector<eng::Vec2> points;
    std::vector<float> angles;     // radians: the band's cross direction at each point
    std::vector<float> vertices;   // two 2D vertices a point: the left edge, then the right
    std::vector<float> texCoords;  // (u, v) for each vertex
};
