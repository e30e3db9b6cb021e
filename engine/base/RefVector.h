#pragma once

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

// A vector of reference-counted objects that owns one reference to each element: inserting
// retains, erasing, replacing, clearing and destruction release. Copies retain every element
// again; moves hand the references over. Null pointers are not stored.
template <typename T>
class RefVector {
  public:
    using const_iterator = typename std::vector<T*>::const_iterator;

    RefVector() = default;
    RefVector(const RefVector& other) : items_(other.items_) { retainAll(); }
    RefVector(RefVector&& other) noexcept : items_(std::move(other.items_)) { other.items_.clear(); }
    ~RefVector() {
        // Here rather than at class scope, so a class can hold a RefVector of its own type.
        static_assert(std::is_base_of<Ref, T>::value, "RefVector holds Ref objects");
        clear();
    }
    RefVector& operator=(const RefVector& other) {
        if (this != &other) {
            other.retainAll();
            clear();
            items_ = other.items_;
        }
        return *this;
    }
    RefVector& operator=(RefVector&& other) noexcept {
        if (this != &other) {
            clear();
            items_ = std::move(other.items_);
            other.items_.clear();
        }
        return *this;
    }

    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void reserve(size_t n) { items_.reserve(n); }

    T* at(size_t index) const { return items_.at(index); }
    T* operator[](size_t index) const { return items_[index]; }
    T* front() const { return items_.front(); }
    T* back() const { return items_.back(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

    bool contains(const T* object) const {
        return std::find(items_.begin(), items_.end(), object) != items_.end();
    }
    // Index of the first occurrence, or -1.
    long indexOf(const T* object) const {
        auto it = std::find(items_.begin(), items_.end(), object);
        return it == items_.end() ? -1 : static_cast<long>(it - items_.begin());
    }

    void pushBack(T* object) {
        if (!object) return;
        object->retain();
        items_.push_back(object);
    }
    // Inserts before `index` (index == size() appends).
    void insert(size_t index, T* object) {
        if (!object || index > items_.size()) return;
        object->retain();
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), object);
    }
    void replace(size_t index, T* object) {
        if (!object || index >= items_.size()) return;
        object->retain();
        T* old = items_[index];
        items_[index] = object;
        old->release();
    }
    void erase(size_t index) {
        if (index >= items_.size()) return;
        T* old = items_[index];
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        old->release();
    }
    // Erases the first occurrence (or every occurrence); answers whether one was found.
    bool eraseObject(T* object, bool all = false) {
        bool found = false;
        for (size_t i = 0; i < items_.size();) {
            if (items_[i] == object) {
                erase(i);
                found = true;
                if (!all) break;
            } else {
                ++i;
            }
        }
        return found;
    }
    void popBack() {
        if (!items_.empty()) erase(items_.size() - 1);
    }
    void clear() {
        // Release after emptying so a destructor that looks at this vector sees it consistent.
        std::vector<T*> old;
        old.swap(items_);
        for (T* object : old) object->release();
    }

  private:
    void retainAll() const {
        for (T* object : items_) object->retain();
    }

    std::vector<T*> items_;
};

}  // namespace eng
