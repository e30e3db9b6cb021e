/*
 * Derives a circle's area, bounding box and textured quad from its radius and centre, storing the
 * area and quad in fields inherited from Shape.
 */
#include "core/shapes/Circle.h"

namespace Shapes {

Circle::Circle() : Shape(ShapeTypeCircle) {}

Circle::Circle(const Circle& other) : Shape(other), radius(other.radius), center(other.center) {}

bool Circle::init() {
    if (!Shape::init()) return false;
    center = {0, 0};
    radius = 0.0f;
    return true;
}

void Circle::calculateArea() {
    area = static_cast<float>(static_cast<double>(radius) *
                              (static_cast<double>(radius) * 3.14159265358979323846));
}

eng::Rect Circle::containingBox() {
    return eng::Rect(center.x - radius, center.y - radius, 2.0f * radius, 2.0f * radius);
}

void Circle::calculateOpenGLVertices() {
    clearOpenGLVertices();
    float r = radius;
    // Corners go lower left, upper left, lower right, upper right, the order of a two-triangle
    // strip. Radius 2 gives (-2,-2), (-2,2), (2,-2), (2,2); the texture list below must keep the
    // same order.
    openGLVertices = {-r, -r, -r, -r + 2 * r, -r + 2 * r, -r, -r + 2 * r, -r + 2 * r};
    openGLTextureVertices = {0, 1, 0, 0, 1, 1, 1, 0};
}

}  // namespace Shapes
