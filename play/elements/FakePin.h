#pragma once

#include "core/base/ForwardRef.h"
#include "core/shapes/Polygon.h"
#include "play/elements/OpenGLDrawable.h"

// A pin placeholder: a drawable with an empty polygon and no drawing of its own. Nothing makes
// one.
class FakePin : public OpenGLDrawable {
  public:
    FakePin();
    ~FakePin() override = default;

    ForwardRefPtr<Shapes::Polygon> shape;
};
