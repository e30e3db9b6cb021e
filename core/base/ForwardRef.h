#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"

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

// Erases the first occurrence of `item` from a retaining list and releases it; nothing happens when
// the item is not there.
template <typename T>
void RemoveMatching(eng::RefVector<T>& list, T* item) {
    list.eraseObject(item);
}
