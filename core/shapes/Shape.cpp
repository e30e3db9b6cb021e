/*
 * Supplies the state and default behaviour that the shape kinds build on. The geometry methods
 * here give neutral answers, such as an empty box, no hit and no vertices, and a kind overrides
 * those it supports. A kind's vertex build first calls prepareOpenGLVertices to size the position
 * and texture buffers together, then fills them by index. The recorded float count ties those two
 * buffers to the last build, while the outline buffer is managed apart from it.
 */
#include "core/shapes/Shape.h"

#include "core/colors/ColorManager.h"
#include "core/drawing/UCGContext.h"

#include <new>

namespace Shapes {

int Shape::shapeCount = 0;
int Shape::shapeTypeCount[5] = {0, 0, 0, 0, 0};

namespace {
// Both constructors add one and the destructor takes one away, so each entry follows the shapes of
// that type now alive. The range check keeps an unknown type code from indexing outside the table.
void countType(ShapeType type, int delta) {
    if (type >= 0 && type < 5) Shape::shapeTypeCount[type] += delta;
}
}  // namespace

Shape::Shape(ShapeType type) : shapeType(type) {
    countType(type, +1);
}

Shape::Shape(const Shape& other) : Box2DShape(), shapeType(other.shapeType) {
    countType(shapeType, +1);
    // Copies the base properties only. The derived part does not exist yet at this point, so a
    // kind's own copy constructor has to bring its geometry over.
    Shape::copyFrom(&other);
}

Shape::~Shape() {
    previousOpenGLVertexCount = 0;
    --shapeCount;
    countType(shapeType, -1);
}

Shape* Shape::create(ShapeType type) {
    Shape* shape = new (std::nothrow) Shape(type);
    if (!shape) return nullptr;
    if (!shape->init()) {
        // A direct delete is right here because the shape has not been handed to the autorelease
        // pool yet.
        delete shape;
        return nullptr;
    }
    shape->autorelease();
    return shape;
}

bool Shape::init() {
    if (!Box2DShape::init()) return false;
    scaleX = 1.0f;
    scaleY = 1.0f;
    openGLVertices.clear();
    openGLTextureVertices.clear();
    openGLLineVertices.clear();
    previousOpenGLVertexCount = 0;
    sourceVertexArray[0] = sourceVertexArray[1] = 0;
    sourceTextureVertexArray[0] = sourceTextureVertexArray[1] = 0;
    vertexBuffer[0] = 0;
    ++shapeCount;
    return true;
}

Shape* Shape::createCopy() {
    Shape* copy = create(shapeType);
    if (copy) copy->copyFrom(this);
    return copy;
}

void Shape::copyFrom(const Shape* other) {
    if (!other) return;
    color = other->color;
    position = other->position;
    scaleX = other->scaleX;
    scaleY = other->scaleY;
    rotation = other->rotation;
    area = other->area;
}

void Shape::calculateArea() {
    area = 0.0f;
}

void Shape::clearOpenGL() {
    clearOpenGLLineVertices();
    clearOpenGLVertices();
}

void Shape::clearOpenGLLineVertices() {
    openGLLineVertices.clear();
}

void Shape::clearOpenGLVertices() {
    openGLVertices.clear();
    openGLTextureVertices.clear();
    // The count has to drop with the buffers: a leftover 8 would claim that eight floats are still
    // there.
    previousOpenGLVertexCount = 0;
}

void Shape::calculateOpenGLLineVertices() {}
void Shape::calculateOpenGLVertices() {}

void Shape::setPreviousOpenGLVertexCount(int floats) {
    previousOpenGLVertexCount = floats;
}

// Counts floats, not vertices: four vertices are 8.
bool Shape::shouldClearOpenGLVertices(int floats) {
    return floats != previousOpenGLVertexCount;
}

eng::Rect Shape::containingBox() {
    return eng::Rect(0, 0, 0, 0);
}

bool Shape::segmentIntersects(eng::Vec2, eng::Vec2, bool) {
    return false;
}
bool Shape::pointIsInside(eng::Vec2, bool) {
    return false;
}

uint32_t* Shape::getVertexBufferAddress() {
    return &vertexBuffer[0];
}
uint32_t* Shape::getSourceVertexArrayAddress() {
    return &sourceVertexArray[0];
}
uint32_t* Shape::getSourceTextureVertexArrayAddress() {
    return &sourceTextureVertexArray[0];
}

void Shape::copyBufferFromShape(Shape* other) {
    if (!other) return;
    sourceVertexArray[1] = other->sourceVertexArray[1];
    sourceTextureVertexArray[1] = other->sourceTextureVertexArray[1];
}

void Shape::calculateOpenGLVerticesWithRepeatingTextureSizeFromTop(eng::Size, bool) {}
void Shape::calculateOpenGLVerticesWithRepeatingTextureSizeFromTop(eng::Size, eng::Rect, bool) {}
void Shape::addOffsetYToOpenGLTextureVertices(float) {}

void Shape::drawInContext(Utils::UCGContext* context, eng::Vec2, const eng::Color4F& colour) {
    // Only all four components at zero mean that no colour was given. Opaque black (0, 0, 0, 1)
    // and even (1, 0, 0, 0) count as given.
    bool given = colour.r != 0.0f || colour.g != 0.0f || colour.b != 0.0f || colour.a != 0.0f;
    Utils::UCGContextSetFillColorWithColor(context,
                                           given ? colour : Utils::ColorManager::colorForColorStruct(color));
}

void Shape::prepareOpenGLVertices(int floats) {
    size_t size = static_cast<size_t>(floats);
    // The size check also covers buffers that a caller changed behind the recorded count.
    if (shouldClearOpenGLVertices(floats) || openGLVertices.size() != size ||
        openGLTextureVertices.size() != size) {
        // Clearing first makes resize fill every element with zero. When the size already matches,
        // the old values stay, so a build must write every float. After a build of 8 floats,
        // another 8 are written in place, while 10 come through here.
        clearOpenGLVertices();
        openGLVertices.resize(size);
        openGLTextureVertices.resize(size);
    }
    // Comes last because clearOpenGLVertices sets the count back to 0.
    setPreviousOpenGLVertexCount(floats);
}

}  // namespace Shapes
