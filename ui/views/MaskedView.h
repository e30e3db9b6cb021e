#pragma once

#include "core/views/FrameCompatible.h"
#include "engine/base/Types.h"
#include "engine/draw2d/ClipNode.h"

#include <vector>

namespace eng {
class Sprite;
class VectorNode;
}  // namespace eng

// Clips everything added to its masked node to a rectangle, a rectangle with rounded corners or a
// circle, and can draw a border just inside the outline. Laid out from a frame (origin = top-left
// corner in the parent, anchor top left). It has no shape until `rect` or `round` is called.
class MaskedView : public eng::ClipNode, public FrameCompatible {
  public:
    // Corner mask bits of `round` and `roundedPath`: 16 rounds all four whatever the others say.
    enum CornerMask : unsigned {
        TopLeft = 1,
        BottomLeft = 2,
        TopRight = 4,
        BottomRight = 8,
        AllCorners = 16,
    };

    // Autoreleased; null when the clipping node cannot be initialised.
    static MaskedView* create();
    bool init() override;

    // Places and sizes the view; the stencil and the masked node are resized to cover it exactly,
    // but the stencil's shape is only redrawn by `rect` and `round`.
    void setFrame(const eng::Rect& frame) override;
    // The frame, clipped to the whole bounds rectangle. `cornerRadius` is left as it was.
    void rect(const eng::Rect& frame);
    // The frame, clipped to `roundedPath` of the bounds; a radius of 0.499 × the height or more
    // clips to a circle of half the width, centred in the bounds.
    void round(const eng::Rect& frame, float radius, unsigned cornerMask);
    // The outline of the rectangle, counter-clockwise from the bottom-left corner (engine space):
    // a square corner gives its single point, a rounded one nine points of a quarter circle. The
    // radius is not limited (larger than half a side, neighbouring arcs overlap).
    static std::vector<eng::Vec2> roundedPath(const eng::Rect& rect, float radius, unsigned cornerMask);

    // A band `width` points wide in `colour` just inside the rounded outline of the current bounds
    // and `cornerRadius` (all four corners); replaces the previous border. Call after `rect` or
    // `round`: the border keeps its size when the frame changes later.
    void addBorder(float width, const eng::Color4F& colour);
    void clearBorder();

    // Add what is to be clipped here. Owned by the node tree.
    eng::Node* getMaskedNode() const { return maskedNode; }

    float cornerRadius = 0.0f;
    // The clip shape, drawn in opaque magenta (only its coverage matters). Retained by the clip node.
    eng::VectorNode* stencil = nullptr;
    eng::Node* maskedNode = nullptr;
    // Child of the view at z-order 100, or null.
    eng::Sprite* borderSprite = nullptr;
};
