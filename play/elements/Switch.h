#pragma once

#include "core/base/ForwardRef.h"
#include "core/graphics/OpenGLPolygonTexture.h"
#include "core/physics/Box2DPolygon.h"
#include "play/elements/CuttableCompatible.h"
#include "play/elements/OpenGLDrawable.h"

#include <vector>

class CutElement;
class CuttableComposedShape;

// A button of a level: a static sensor that flips once when something touches it, making the
// bodies it controls appear or vanish. Shown raised until it flips, pressed afterwards; both
// pictures share one polygon, so they always stand at the same place and angle.
class Switch : public Box2DPolygon, public OpenGLDrawable, public CuttableCompatible {
  public:
    Switch() = default;
    // Both pictures leave the scene.
    ~Switch() override;

    static Switch* create();

    // Not flipped, controlling nothing.
    bool init() override;
    // The first call flips it and stops showing the raised picture; later calls do nothing.
    void flipSwitch();
    // The pressed picture once flipped, else the raised one.
    void draw() override;

    bool isFlipped = false;
    std::vector<CuttableComposedShape*> controlledBodies;  // not owned
    ForwardRefPtr<OpenGLPolygonTexture> normalTexture;
    ForwardRefPtr<OpenGLPolygonTexture> flippedTexture;
    // Its level element, whose switch-index list names the bodies it controls.
    ForwardRefPtr<CutElement> element;
};
