#pragma once

#include "core/base/ForwardRef.h"
#include "core/drawing/UCGContext.h"
#include "core/graphics/OpenGL2TextureImage.h"
#include "core/shapes/Polygon.h"
#include "engine/draw2d/Sprite.h"

namespace eng {
class Node;
}

// One life icon of the play view's row: a polygon placed by the row's layout whose picture, one of
// the view's two icon textures, is shown by a sprite in a drawing context on the parent node.
class LifePolygon : public Shapes::Polygon {
  public:
    LifePolygon() = default;
    // Takes the drawing context off its parent.
    ~LifePolygon() override;

    static LifePolygon* create();

    // The first call makes the context on `parent` and the sprite of `texture`; every call puts the
    // sprite where the polygon is, at its scale, mirrored vertically (the texture holds its picture
    // bottom row first).
    void draw();

    ForwardRefPtr<Utils::UCGContext> context;
    ForwardRefPtr<eng::Sprite> sprite;
    ForwardRefPtr<eng::Node> parent;
    ForwardRefPtr<OpenGL2TextureImage> texture;
};
