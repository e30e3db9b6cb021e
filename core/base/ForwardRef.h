#pragma once

#include "engine/base/Ref.h"

// Owning reference to an engine-counted object: retains on assignment, releases on reset and
// destruction.
template <typename T>
using ForwardRefPtr = eng::RefPtr<T>;

// Wraps a freshly allocated object (count 1, not autoreleased) into an owning reference that
// holds the only count.
template <typename T>
ForwardRefPtr<T> AssignForwardRef(T* fresh) {
    ForwardRefPtr<T> ref(fresh);
    if (fresh) fresh->release();
    return ref;
}
