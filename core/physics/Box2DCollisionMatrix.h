#pragma once

#include "core/base/ForwardRef.h"

// Which collision groups collide: a square table of booleans, all true when made. Both setters
// write symmetric pairs. Group indexes outside the table never touch memory: reads answer true
// (what the world answers without a filter) and writes are ignored, with one log line per matrix.
class Box2DCollisionMatrix : public eng::Ref {
  public:
    explicit Box2DCollisionMatrix(int count);
    ~Box2DCollisionMatrix() override;

    // Whether group a collides with group b.
    bool groupIndex(short a, short b) const;
    void setShouldCollide(bool collide, short a, short b);
    // Row and column of `group`, its own cell included.
    void setShouldCollide(bool collide, short group);

    // A new table of `count` rows of `count` true cells, owned by the caller; free it with
    // clearCollisionMatrix and the same count.
    bool** createCollisionMatrix(int count) const;
    void clearCollisionMatrix(bool** table, int count) const;

    bool** matrix = nullptr;
    int count = 0;

  private:
    bool holds(short group) const;
    void reportOutside(short a, short b) const;
    mutable bool reported_ = false;
};
