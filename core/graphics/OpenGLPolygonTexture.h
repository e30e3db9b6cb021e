#pragma once

#include <functional>

#include "core/base/ForwardRef.h"
#include "core/drawing/UCGContext.h"
#include "core/graphics/OpenGL2TextureImage.h"
#include "core/shapes/Polygon.h"
#include "engine/base/Ref.h"
#include "engine/core/Node.h"
#include "engine/draw2d/Sprite.h"

// A picture drawn once with vector drawing and shown as a sprite that follows a moving body.
// The box polygon of the picture's size places the sprite inside a holder node (its position,
// scale and rotation), and the holder itself sits at `position`, turned by `angle`, in `parent`.
//
// A size under one whole point makes no texture (one log line): the draw function is not called
// and `draw()` shows nothing.
class OpenGLPolygonTexture : public eng::Ref {
  public:
    using DrawFunction = std::function<void(ForwardRefPtr<Utils::UCGContext>)>;

    // Autoreleased, or null.
    static OpenGLPolygonTexture* create();
    OpenGLPolygonTexture() = default;
    ~OpenGLPolygonTexture() override;

    virtual bool init();

    // A box polygon of `size` centred at `offset`, and a texture of the size truncated to whole
    // points, drawn now by `drawFunction` (called once with the texture's context; may be empty).
    void createPolygonAndTextureWithSize(eng::Size size, eng::Vec2 offset, bool flip,
                                         const DrawFunction& drawFunction);
    void createPolygonAndTextureWithSize(eng::Size size, bool flip, const DrawFunction& drawFunction);

    // Takes effect at the next draw().
    void setPosition(eng::Vec2 position, float angle);
    // Puts the holder and sprite into `parent` on the first call, then places them.
    void draw();
    void drawTinted();
    // Only once the holder exists; it is visible when created.
    void setVisible(bool visible);
    bool isVisible() const;
    // Takes the holder out of the scene; the sprite is kept for the next draw().
    void stopDrawing();
    // A new polygon texture sharing the texture image, with a polygon of the same outline,
    // colour, position and scale but no rotation; autoreleased.
    OpenGLPolygonTexture* copy() const;

    eng::Node* parent = nullptr;
    int zOrder = 0;
    ForwardRefPtr<Shapes::Polygon> polygon;
    ForwardRefPtr<OpenGL2TextureImage> textureImage;
    ForwardRefPtr<eng::Node> container;
    // An eng::PolygonSprite once draw() has made it.
    ForwardRefPtr<eng::Sprite> sprite;
    eng::Vec2 offset;  // kept for the owner
    eng::Size size;
    eng::Vec2 position;
    float angle = 0.0f;  // radians
};
