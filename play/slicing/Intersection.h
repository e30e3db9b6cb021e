#pragma once

#include "core/base/ForwardRef.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "play/elements/CuttablePolygon.h"

#include <cstdint>

// One blade edge's passage through one convex piece: where the forward ray entered it and where
// the backward ray entered it (which is where the edge leaves it), in level units in the frame of
// the piece's body, and the halves the cut builds from it. A point never set is missing: the edge
// began or ended inside the piece.
class Intersection : public eng::Ref {
  public:
    Intersection() = default;
    // Releases both halves.
    ~Intersection() override = default;

    // Both points missing, no piece, no halves; autoreleased, or null when init fails.
    static Intersection* create();
    // Both points missing, no piece, no halves.
    virtual bool init();

    // At least one of the two points is set.
    bool isValid() const;
    // Drops a crossing that would split the piece badly: one through a vertex of the piece, or one
    // running along a side. Nothing while a point is missing.
    void clear();
    // Builds one half of the piece: the right half (left of the stroke direction, y up) when
    // `right`, else the left half; both counter-clockwise for a counter-clockwise piece. Nothing
    // while a point is missing; a side with no vertex gives a half without vertices.
    void splitPolygon(bool right);

    void setEntryPoint(eng::Vec2 p);
    void setExitPoint(eng::Vec2 p);

    eng::Vec2 entryPoint;
    bool entryMissing = true;
    eng::Vec2 exitPoint;
    bool exitMissing = true;
    CuttablePolygon* piece = nullptr;  // not owned
    ForwardRefPtr<CuttablePolygon> leftHalf;
    ForwardRefPtr<CuttablePolygon> rightHalf;
    bool isLinked = false;  // scratch of the chain search
    uint8_t edgeIndex = 0;  // 0: the edge right of the stroke direction, 1: left of it (y up)
};
