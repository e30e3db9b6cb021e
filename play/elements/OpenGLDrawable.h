#pragma once

#include "core/base/ForwardRef.h"
#include "core/drawing/UCGContext.h"

namespace eng {
class Node;
}

// What the play view draws itself once per frame.
class OpenGLDrawable {
  public:
    OpenGLDrawable() = default;
    // Takes the drawing context out of its parent.
    virtual ~OpenGLDrawable();
    OpenGLDrawable(const OpenGLDrawable&) = delete;
    OpenGLDrawable& operator=(const OpenGLDrawable&) = delete;

    virtual void draw() = 0;

    eng::Node* openGLView = nullptr;             // not owned: the layer the context is made under
    ForwardRefPtr<Utils::UCGContext> context;    // made at the first draw
    bool drawnByOwner = false;                   // something else draws it: not a view drawable
};
