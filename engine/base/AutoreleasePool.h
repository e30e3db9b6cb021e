#pragma once

#include <cstddef>
#include <vector>

namespace eng {

class Ref;

// Holds one pending release per autorelease call. The director drains the current pool once per
// frame after rendering; tests may drain it themselves. Pools nest: a pool pushed with
// `AutoreleasePool::Scope` takes the autoreleases made while it is the innermost one.
class AutoreleasePool {
public:
    // The innermost pool (a process-wide pool exists from the start).
    static AutoreleasePool& current();

    void add(Ref* object);
    // Releases everything added so far (objects added while draining wait for the next drain).
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

    // Pushes a pool for the lifetime of the scope and drains it at its end.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        AutoreleasePool& pool() { return *pool_; }

    private:
        AutoreleasePool* pool_;
    };

private:
    std::vector<Ref*> objects_;
};

}  // namespace eng
