#pragma once

#include "core/colors/ColorManagerColor.h"
#include "core/physics/Box2DShape.h"
#include "engine/base/Types.h"

#include <cstdint>
#include <vector>

namespace Utils {
class UCGContext;
}

namespace Shapes {

// Other code branches on this code, never on the class.
enum ShapeType : int32_t {
    ShapeTypeRectangle = 0,
    ShapeTypeCircle = 1,
    ShapeTypeLine = 2,
    ShapeTypePolygon = 3,
    ShapeTypeComposed = 4,
};

class ComposedShape;

// Base of every geometric shape, in shape units. A kind's geometry is in the local frame; a local
// point p lies at world point position + R(rotation) * p (radians, counter-clockwise). The scale is
// for drawing only. Engine-counted; kinds are made through their create().
class Shape : public Box2DShape {
  public:
    explicit Shape(ShapeType type);
    // Takes the source's type code and what copyFrom copies; buffers, handles, parent and physics
    // state start empty.
    Shape(const Shape& other);
    ~Shape() override;

    // A base shape with `type` (autoreleased), or null when initialisation fails.
    static Shape* create(ShapeType type);

    bool init() override;
    // A base shape with this one's type code and base properties only, never the kind's geometry.
    virtual Shape* createCopy();
    // Colour, position, scale, rotation and the cached area; type, parent, buffers, handles and
    // physics state stay.
    virtual void copyFrom(const Shape* other);
    virtual void calculateArea();
    virtual void clearOpenGL();
    virtual void clearOpenGLLineVertices();
    virtual void clearOpenGLVertices();
    virtual void calculateOpenGLLineVertices();
    virtual void calculateOpenGLVertices();
    virtual void setPreviousOpenGLVertexCount(int floats);
    virtual bool shouldClearOpenGLVertices(int floats);
    virtual eng::Rect containingBox();
    // `local` set: the arguments are in the shape's local frame; else they are world points.
    virtual bool segmentIntersects(eng::Vec2 a, eng::Vec2 b, bool local);
    virtual bool pointIsInside(eng::Vec2 point, bool local);
    virtual uint32_t* getVertexBufferAddress();
    virtual uint32_t* getSourceVertexArrayAddress();
    virtual uint32_t* getSourceTextureVertexArrayAddress();
    // Takes the second handle words of other's source arrays (a shared template's identity).
    virtual void copyBufferFromShape(Shape* other);
    virtual void calculateOpenGLVerticesWithRepeatingTextureSizeFromTop(eng::Size textureSize, bool alignTop);
    virtual void calculateOpenGLVerticesWithRepeatingTextureSizeFromTop(eng::Size textureSize, eng::Rect box,
                                                                        bool alignTop);
    virtual void addOffsetYToOpenGLTextureVertices(float dy);
    // Sets the context's fill colour: `colour` unless it is (0, 0, 0, 0), else the shape's own.
    // Kinds that draw then fill their outline at its local coordinates (the context's transform
    // acts on images only, so offset, position and rotation do not move the fill).
    virtual void drawInContext(Utils::UCGContext* context, eng::Vec2 offset, const eng::Color4F& colour);

    // Diagnostics: live initialised shapes, and shapes constructed per type code.
    static int shapeCount;
    static int shapeTypeCount[5];

    ShapeType shapeType;
    Utils::ColorManagerColor color;
    ComposedShape* parent = nullptr;  // not owned; set and cleared by the composed shape only
    eng::Vec2 position;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotation = 0.0f;
    // Cached signed area, 0 = not computed. Changing the geometry does not reset it.
    float area = 0.0f;
    std::vector<float> openGLVertices;         // x, y per vertex, local frame
    std::vector<float> openGLTextureVertices;  // u, v per vertex, same order
    std::vector<float> openGLLineVertices;     // x, y per outline point
    uint32_t sourceVertexArray[2] = {0, 0};
    uint32_t sourceTextureVertexArray[2] = {0, 0};
    uint32_t vertexBuffer[2] = {0, 0};
    // Floats in each vertex buffer at the last build; a build of the same size writes in place.
    int previousOpenGLVertexCount = 0;

  protected:
    // Step 2 of the buffer build: clears and resizes both vertex buffers when the size changes,
    // then records it.
    void prepareOpenGLVertices(int floats);
};

}  // namespace Shapes
