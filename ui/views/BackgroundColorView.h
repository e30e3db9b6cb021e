#pragma once

#include "core/views/FrameCompatible.h"
#include "engine/base/Types.h"
#include "engine/draw2d/VectorNode.h"

// A filled circle, rounded rectangle or rectangle in one colour, laid out from a frame (anchor top
// left). Owners write the fields, then call `update` or `setFrame`.
class BackgroundColorView : public eng::VectorNode, public FrameCompatible {
  public:
    // Autoreleased, transparent; null when the drawing node cannot be initialised.
    static BackgroundColorView* create();
    bool init() override;

    // Places and sizes the view, then redraws it.
    void setFrame(const eng::Rect& frame) override;
    using eng::Node::update;
    // Redraws the fill from the current bounds: a circle of half the width when `round`, else the
    // rounded outline when `cornerRadius` > 0.1, else the plain rectangle.
    void update();

    float cornerRadius = 0.0f;
    eng::Color4F fillColor{0, 0, 0, 0};
    bool round = false;
};
