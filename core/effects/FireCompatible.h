#pragma once

#include "core/base/ForwardRef.h"
#include "core/shapes/Polygon.h"
#include "engine/draw2d/Sprite.h"

class FireAnimation;
class OpenGL2TextureImage;

// What the fire and explosion elements share. An element is one sprite of its renderer's white
// texture, placed, scaled, turned and tinted from its polygon. Elements are destroyed through their
// concrete type (their handle knows which one it holds).
class FireCompatible {
  public:
    virtual void step() = 0;
    virtual void draw() = 0;
    // Back to the state of a new element, keeping the polygon and the sprite (hidden in the node)
    // for the next use: the renderer reuses finished elements instead of allocating.
    virtual void clearForReuse();

    OpenGL2TextureImage* texture = nullptr;  // the renderer's
    FireAnimation* animation = nullptr;      // the effect that owns the element
    bool finished = false;
    // Burning elements only: a fixed colour that fades and grows, else a gradient flame that shrinks.
    bool fixedColor = false;
    ForwardRefPtr<Shapes::Polygon> polygon;
    // Made on the first draw and shown by the renderer's node; held here too so that taking it out
    // of the node stays safe whatever happened to the node.
    ForwardRefPtr<eng::Sprite> sprite;

  protected:
    FireCompatible() = default;
    FireCompatible(const FireCompatible&) = delete;
    FireCompatible& operator=(const FireCompatible&) = delete;
    // Takes the sprite out of the node.
    ~FireCompatible();

    // The renderer's drawTexture of this element, keeping the sprite it answers.
    void drawWithOpacity(float opacity, int zOrder);
    // A new polygon tagged for diagnostics; a reused element keeps its own, back at the origin,
    // unscaled, unturned and of the default colour.
    void makePolygon(int debugTag);
};
