/*
 * Creates line segments and derives their vertex buffer and bounding box straight from the two end
 * points.
 */
#include "core/shapes/Line.h"

#include <algorithm>
#include <new>

namespace Shapes {

Line::Line() : Shape(ShapeTypeLine) {}

Line::Line(const Line& other) : Shape(other), start(other.start), end(other.end) {}

Line* Line::create() {
    Line* line = new (std::nothrow) Line();
    if (!line) return nullptr;
    if (!line->init()) {
        delete line;
        return nullptr;
    }
    line->autorelease();
    return line;
}

void Line::calculateOpenGLVertices() {
    clearOpenGLVertices();
    openGLVertices = {start.x, start.y, end.x, end.y};
}

eng::Rect Line::containingBox() {
    // The ends may come in either order: start (5,1) and end (2,3) give the box at (2,1) with
    // width 3 and height 2.
    float minX = std::min(start.x, end.x), minY = std::min(start.y, end.y);
    return eng::Rect(minX, minY, std::max(start.x, end.x) - minX, std::max(start.y, end.y) - minY);
}

}  // namespace Shapes
