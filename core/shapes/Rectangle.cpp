/*
 * Derives everything from the size: setSize works out the half sizes, and the box, the vertex
 * build and the fill read them, so the size has to be set first. Vertices and fill are in the
 * local frame around the centre, while the containing box adds the position.
 */
#include "core/shapes/Rectangle.h"

#include "core/drawing/UCGDrawing.h"

#include <new>

namespace Shapes {

Rectangle::Rectangle() : Shape(ShapeTypeRectangle) {}

Rectangle::Rectangle(const Rectangle& other) : Shape(other) {
    setSize(other.size);
}

Rectangle::~Rectangle() = default;

Rectangle* Rectangle::create() {
    Rectangle* rectangle = new (std::nothrow) Rectangle();
    if (!rectangle) return nullptr;
    if (!rectangle->init()) {
        delete rectangle;
        return nullptr;
    }
    rectangle->autorelease();
    return rectangle;
}

void Rectangle::setSize(eng::Size newSize) {
    size = newSize;
    halfSize = {newSize.width * 0.5f, newSize.height * 0.5f};
    minusHalfSize = {newSize.width * -0.5f, newSize.height * -0.5f};
}

void Rectangle::calculateArea() {
    // Runs only when called: setSize leaves the cached area as it was, so call this again after a
    // size change.
    area = size.width * size.height;
}

eng::Rect Rectangle::containingBox() {
    return eng::Rect(position.x - halfSize.width, position.y - halfSize.height, size.width, size.height);
}

void Rectangle::calculateOpenGLVertices() {
    prepareOpenGLVertices(8);
    float x0 = minusHalfSize.width, y0 = minusHalfSize.height;
    float x1 = x0 + size.width, y1 = y0 + size.height;
    // A size of 4 by 2 gives x from -2 to 2 and y from -1 to 1. In this order the strip's two
    // triangles share the diagonal from (x0, y1) to (x1, y0), and the texture table must keep the
    // same order.
    const float positions[8] = {x0, y0, x0, y1, x1, y0, x1, y1};
    const float texture[8] = {0, 0, 0, 1, 1, 0, 1, 1};
    for (int i = 0; i < 8; ++i) {
        openGLVertices[i] = positions[i];
        openGLTextureVertices[i] = texture[i];
    }
}

void Rectangle::drawInContext(Utils::UCGContext* context, eng::Vec2 offset, const eng::Color4F& colour) {
    if (!context) return;
    // The base call only selects the fill colour, so it has to come before the fill.
    Shape::drawInContext(context, offset, colour);
    Utils::UCGContextSaveGState(context);
    Utils::UCGContextTranslateCTM(context, offset.x + position.x, offset.y + position.y);
    Utils::UCGContextRotateCTM(context, rotation);
    Utils::UCGContextFillRect(context,
                              eng::Rect(minusHalfSize.width, minusHalfSize.height, size.width, size.height));
    Utils::UCGContextRestoreGState(context);
}

}  // namespace Shapes
