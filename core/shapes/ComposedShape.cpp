/*
 * Groups child shapes and answers area, box and hit queries by asking each child in turn. The
 * `children` list and each child's `parent` link change together in addShape and removeShape,
 * which also take and give back the one reference held per child. Copying runs in two stages, base
 * properties and then children, because addShape stamps this shape's current position and rotation
 * on whatever it adds.
 */
#include "core/shapes/ComposedShape.h"

#include <algorithm>
#include <new>

namespace Shapes {

ComposedShape::ComposedShape() : Shape(ShapeTypeComposed) {}

ComposedShape::~ComposedShape() {
    for (Shape* child : children) {
        // A child that outlives this shape must not point back at it.
        child->parent = nullptr;
        child->release();
    }
    children.clear();
}

ComposedShape* ComposedShape::create() {
    ComposedShape* shape = new (std::nothrow) ComposedShape();
    if (!shape) return nullptr;
    if (!shape->init()) {
        delete shape;
        return nullptr;
    }
    shape->autorelease();
    return shape;
}

void ComposedShape::addShape(Shape* shape) {
    if (!shape || shape->shapeType == ShapeTypeComposed) return;
    // Taken before the old parent lets go: removeShape releases its reference, which may be the
    // last one, and the shape would be destroyed in mid-move. This same reference then becomes the
    // one the list owns.
    shape->retain();
    if (shape->parent) shape->parent->removeShape(shape);
    shape->parent = this;
    children.push_back(shape);
    shape->retain();
    shape->position = position;
    shape->rotation = rotation;
    shape->release();
}

void ComposedShape::removeShape(Shape* shape) {
    if (!shape) return;
    // Must come before the release below, after which the shape may no longer exist. A caller that
    // goes on using a removed shape needs its own reference.
    shape->parent = nullptr;
    auto found = std::find(children.begin(), children.end(), shape);
    if (found == children.end()) return;
    children.erase(found);
    shape->release();
}

void ComposedShape::calculateArea() {
    area = 0.0f;
    for (Shape* child : children) {
        // A non-zero area is taken as it stands, so a child whose geometry changed needs its own
        // calculateArea() first.
        if (child->area == 0.0f) child->calculateArea();
        area += child->area;
    }
}

void ComposedShape::calculateOpenGLVertices() {
    for (Shape* child : children) child->calculateOpenGLVertices();
}

eng::Rect ComposedShape::containingBox() {
    if (children.empty()) return eng::Rect(0, 0, 0, 0);
    // Starting from a real box rather than zeros keeps the origin out of the union: x ranges 2..4
    // and 3..7 give 2..7, not 0..7.
    eng::Rect first = children.front()->containingBox();
    float left = first.minX(), bottom = first.minY(), right = first.maxX(), top = first.maxY();
    for (Shape* child : children) {
        eng::Rect box = child->containingBox();
        left = std::min(left, box.minX());
        bottom = std::min(bottom, box.minY());
        right = std::max(right, box.maxX());
        top = std::max(top, box.maxY());
    }
    return eng::Rect(left, bottom, right - left, top - bottom);
}

bool ComposedShape::segmentIntersects(eng::Vec2 a, eng::Vec2 b, bool local) {
    for (Shape* child : children) {
        if (child->segmentIntersects(a, b, local)) return true;
    }
    return false;
}

bool ComposedShape::pointIsInside(eng::Vec2 point, bool local) {
    for (Shape* child : children) {
        if (child->pointIsInside(point, local)) return true;
    }
    return false;
}

void ComposedShape::copyFrom(const ComposedShape* other) {
    if (!other) return;
    copyWithoutShapesFrom(other);
    copyShapes(other);
}

void ComposedShape::copyWithoutShapesFrom(const ComposedShape* other) {
    if (!other) return;
    Shape::copyFrom(other);
    area = 0.0f;
}

void ComposedShape::copyShapes(const ComposedShape* other) {
    if (!other) return;
    // A snapshot: copying from this very shape must not walk a list that grows.
    std::vector<Shape*> sources = other->children;
    for (Shape* child : sources) {
        if (Shape* copy = child->createCopy()) addShape(copy);
    }
}

}  // namespace Shapes
