#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

// A reference-counted, growable list of points (drawing paths are built from it).
class PointArray : public Ref {
  public:
    static constexpr size_t DEFAULT_CAPACITY = 32;

    // Autoreleased, empty, with room for `capacity` points before it reallocates.
    static PointArray* create(size_t capacity = DEFAULT_CAPACITY);

    bool init(size_t capacity);

    void append(const Vec2& point) { points_.push_back(point); }
    size_t count() const { return points_.size(); }
    size_t capacity() const { return points_.capacity(); }
    // Index access; an index past the end answers the origin.
    Vec2 pointAt(size_t index) const { return index < points_.size() ? points_[index] : Vec2(); }
    // Replaces the point at `index`; an index past the end changes nothing.
    void replace(size_t index, const Vec2& point) {
        if (index < points_.size()) points_[index] = point;
    }
    void clear() { points_.clear(); }
    const std::vector<Vec2>& points() const { return points_; }

  private:
    std::vector<Vec2> points_;
};

}  // namespace eng
