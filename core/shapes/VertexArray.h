#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <cstdint>
#include <vector>

// The points of one outline of a level, as the level reader found them, with the array's two
// optional header integers (written directly by the reader).
class VertexArray : public eng::Ref {
  public:
    ~VertexArray() override = default;

    // Autoreleased, or null when memory runs out.
    static VertexArray* create();
    // Clears the header integers; the points stay.
    virtual bool init();

    void addVertex(eng::Vec2 point);
    // The point at index, or (0, 0) outside the list.
    eng::Vec2 getVertex(int index) const;
    // Kinds 1 and 2 need a declared count above 1, every other kind above 2; the stored points
    // play no part.
    bool canDrawPath() const;

    int32_t declaredCount = 0;  // points of a generated outline; 0 without a header
    int32_t kind = 0;           // 0: the points are the outline itself; else a generated outline
    std::vector<eng::Vec2> vertices;
};
