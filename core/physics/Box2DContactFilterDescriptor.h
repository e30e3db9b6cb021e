#pragma once

#include "core/base/ForwardRef.h"

#include <cstdint>

// The contact filter values that travel into every fixture built from a fixture description. The
// world's filter delegate reads the group indexes as collision-matrix groups.
class Box2DContactFilterDescriptor : public eng::Ref {
  public:
    ~Box2DContactFilterDescriptor() override = default;

    ForwardRefPtr<Box2DContactFilterDescriptor> copy() const;

    int16_t groupIndex = 0;
    uint16_t categoryBits = 1;
    uint16_t maskBits = 0xFFFF;
};
