#pragma once

#include "core/base/ForwardRef.h"
#include "core/colors/ColorManagerColor.h"
#include "core/shapes/Polygon.h"
#include "engine/base/Ref.h"
#include "play/elements/OpenGLDrawable.h"

// The base of the small animations of a level element: an animated copy of the element's outline
// (`shape`, which carries colour, position, scale and rotation) and a finished flag its kinds set.
class ElementAnimation : public eng::Ref, public OpenGLDrawable {
  public:
    ElementAnimation() = default;
    ~ElementAnimation() override = default;

    // Initialised as init does, autoreleased.
    static ElementAnimation* create(eng::Vec2 position, const Utils::ColorManagerColor& colour,
                                    const Shapes::Polygon* outline);

    // A new shape of the colour, at the position, with the outline's vertices (none for a null
    // outline); true.
    virtual bool init(eng::Vec2 position, const Utils::ColorManagerColor& colour,
                      const Shapes::Polygon* outline);
    // Both do nothing here.
    void draw() override;
    virtual void drawBack();

    bool finished = false;
    ForwardRefPtr<Shapes::Polygon> shape;
};
