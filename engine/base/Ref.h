#pragma once

#include <cstdint>

namespace eng {

// Base of every engine-counted object. One ownership model for the whole engine:
// - a new object starts with a count of 1, owned by whoever called `new`;
// - `create()` functions hand objects back autoreleased: the pool releases them once at the end
//   of the current frame, so an object nobody retained lives exactly until then;
// - `retain` / `release` (or `RefPtr`) keep an object alive; the last `release` deletes it.
// Not thread-safe: counts are touched on the main thread only.
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the count reaches 0.
    void release();
    // Queues one release for the end of the frame (in the current autorelease pool).
    Ref* autorelease();

    uint32_t referenceCount() const { return refCount_; }

private:
    uint32_t refCount_ = 1;
};

// Owning pointer: retains on copy and assignment, releases on reset and destruction.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {  // NOLINT: implicit by design, like a raw pointer
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() {
        if (p_) p_->release();
    }
    RefPtr& operator=(const RefPtr& o) {
        reset(o.p_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            if (p_) p_->release();
            p_ = o.p_;
            o.p_ = nullptr;
        }
        return *this;
    }
    RefPtr& operator=(T* p) {
        reset(p);
        return *this;
    }
    void reset(T* p = nullptr) {
        if (p) p->retain();
        if (p_) p_->release();
        p_ = p;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator!=(const RefPtr& o) const { return p_ != o.p_; }

private:
    T* p_ = nullptr;
};

// The usual create(): allocate, run the virtual initialiser, hand back autoreleased on success;
// on failure delete and answer null. T::init must return bool.
template <typename T, typename... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (object->init(static_cast<Args&&>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace eng
