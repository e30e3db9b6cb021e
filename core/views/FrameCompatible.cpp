/*
 * Stores the frame and derives both bounds from its size, leaving out its origin.
 */
#include "core/views/FrameCompatible.h"

void FrameCompatible::setFrame(const eng::Rect& rect) {
    frame = rect;
    bounds = {0, 0, rect.size.width, rect.size.height};
    invertedBounds = {0, rect.size.height, rect.size.width, rect.size.height};
    frameSet = true;
}
