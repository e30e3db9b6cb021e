#pragma once

#include "engine/base/Types.h"

// Mix-in through which a view receives its frame. Views override setFrame, call this one first,
// then place themselves at the frame's origin (top-left anchor), take its size and lay out their
// children in `bounds` (or `invertedBounds` when they measure from the top).
class FrameCompatible {
  public:
    virtual void setFrame(const eng::Rect& rect);

    eng::Rect getFrame() const { return frame; }
    eng::Rect getBounds() const { return bounds; }
    eng::Rect getInvertedBounds() const { return invertedBounds; }

    int tag = 0;  // free for the owner
    bool frameSet = false;
    eng::Rect frame;
    eng::Rect bounds;          // (0, 0, width, height)
    eng::Rect invertedBounds;  // (0, height, width, height): origin at the top-left of the bounds

  protected:
    ~FrameCompatible() = default;
};
