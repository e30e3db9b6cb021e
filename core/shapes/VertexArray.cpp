/*
 * Keeps outline points in the order they were added, beside a declared count and kind that are
 * independent of them.
 */
#include "core/shapes/VertexArray.h"

#include <cstddef>
#include <new>

VertexArray* VertexArray::create() {
    VertexArray* list = new (std::nothrow) VertexArray();
    if (!list) return nullptr;
    if (!list->init()) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

bool VertexArray::init() {
    declaredCount = 0;
    kind = 0;
    return true;
}

void VertexArray::addVertex(eng::Vec2 point) {
    vertices.push_back(point);
}

eng::Vec2 VertexArray::getVertex(int index) const {
    // The negative test must come first, since the cast would turn a negative index into a huge
    // one.
    if (index < 0 || static_cast<size_t>(index) >= vertices.size()) return {};
    return vertices[static_cast<size_t>(index)];
}

bool VertexArray::canDrawPath() const {
    // A declared count of 2 passes for kind 1 but not for kind 0.
    if (kind == 1 || kind == 2) return declaredCount > 1;
    return declaredCount > 2;
}
