/*
 * Implements the shared count behind engine objects and the stack of autorelease pools:
 * autorelease() queues an object in the pool on top of the stack, and that pool's drain() later
 * performs one release per queued entry.
 */
#include "engine/base/Ref.h"

#include <cassert>
#include <memory>

#include "engine/base/AutoreleasePool.h"

namespace eng {

Ref::~Ref() = default;

void Ref::retain() {
    assert(refCount_ > 0 && "retain of a deleted object");
    ++refCount_;
}

void Ref::release() {
    assert(refCount_ > 0 && "release of a deleted object");
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

namespace {

// The stack starts with one pool at the bottom, so current() has something to return even outside
// any Scope.
std::vector<AutoreleasePool*>& poolStack() {
    // Never destroyed: objects may be autoreleased during static destruction.
    static auto* stack = new std::vector<AutoreleasePool*>{new AutoreleasePool()};
    return *stack;
}

}  // namespace

AutoreleasePool& AutoreleasePool::current() { return *poolStack().back(); }

void AutoreleasePool::add(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::drain() {
    std::vector<Ref*> pending;
    // Swapped out first because a release can run a destructor that autoreleases more objects, and
    // growing the vector being walked would invalidate the loop.
    pending.swap(objects_);
    for (Ref* object : pending) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    for (const Ref* o : objects_)
        if (o == object) return true;
    return false;
}

AutoreleasePool::Scope::Scope() : pool_(new AutoreleasePool()) { poolStack().push_back(pool_); }

AutoreleasePool::Scope::~Scope() {
    pool_->drain();
    poolStack().pop_back();
    delete pool_;
}

}  // namespace eng
