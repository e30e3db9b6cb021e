/*
 * Copies the three filter values into a new description, so later changes to one leave the other
 * alone.
 */
#include "core/physics/Box2DContactFilterDescriptor.h"

ForwardRefPtr<Box2DContactFilterDescriptor> Box2DContactFilterDescriptor::copy() const {
    auto result = AssignForwardRef(new Box2DContactFilterDescriptor());
    result->groupIndex = groupIndex;
    result->categoryBits = categoryBits;
    result->maskBits = maskBits;
    return result;
}
