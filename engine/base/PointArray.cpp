/*
 * Creates autoreleased point arrays; init() drops old points before reserving, so it leaves an
 * empty list.
 */
#include "engine/base/PointArray.h"

namespace eng {

PointArray* PointArray::create(size_t capacity) {
    return createAutoreleased<PointArray>(capacity);
}

bool PointArray::init(size_t capacity) {
    points_.clear();
    points_.reserve(capacity);
    return true;
}

}  // namespace eng
