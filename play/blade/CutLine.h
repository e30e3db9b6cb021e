#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "play/elements/OpenGLDrawable.h"

namespace eng {
class VectorNode;
}

// A drawn stroke: black and white dashes between two points with a black dot at each end. The
// play view's blade and tutorial lines draw into its line node, which it clears every frame.
class CutLine : public eng::Ref, public OpenGLDrawable {
  public:
    CutLine() = default;
    ~CutLine() override = default;

    // Everything zero, then init.
    static CutLine* create();
    virtual bool init();
    void draw() override;

    void update(eng::Vec2 start, eng::Vec2 end);
    // The segment a-b widened to `width`, with square ends half the width beyond each point.
    void DrawThickLine(eng::Vec2 a, eng::Vec2 b, float width, const eng::Color4F& colour);

    float lineWidth = 0.0f;
    float dashLength = 0.0f;
    eng::VectorNode* drawNode = nullptr;  // not owned
    eng::Vec2 startPoint;
    eng::Vec2 endPoint;
};
