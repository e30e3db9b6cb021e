#pragma once

#include "core/base/ForwardRef.h"
#include "core/drawing/UCGContext.h"
#include "engine/base/Ref.h"
#include "engine/render/RenderTarget.h"

// Renders vector drawing once into a texture. The owner sets `width` and `height` (whole points),
// draws into `getContextToDrawTexture()`, calls `createTexture()`, then makes sprites from
// `renderTarget->texture()`. The texture holds the drawing bottom row first: a sprite made
// straight from it shows the drawing upside down unless mirrored vertically.
//
// A zero or negative size is refused: no target, a null context and one log line, and the
// image stays empty (`createTexture()` then does nothing).
class OpenGL2TextureImage : public eng::Ref {
  public:
    // Autoreleased, or null.
    static OpenGL2TextureImage* create();
    OpenGL2TextureImage() = default;
    ~OpenGL2TextureImage() override;

    virtual bool init();

    // Creates the target and the context on the first call (`drawing` becomes true); every later
    // call answers the same context (until `clearContext()`).
    ForwardRefPtr<Utils::UCGContext> getContextToDrawTexture();
    // Renders the context and all its children into the target, once: only the first call after
    // `getContextToDrawTexture()` does anything. Drawing added later is never rendered.
    void createTexture();
    void createRepeatingTexture();
    void getBitmapFromRenderTexture();
    // Drops the image's hold on the context; the node stays a child of the target. The next
    // `getContextToDrawTexture()` starts over with a new target.
    void clearContext();
    // Does nothing: the texture keeps the engine's orientation.
    void flipContextVertically();

    ForwardRefPtr<Utils::UCGContext> context;
    ForwardRefPtr<eng::RenderTarget> renderTarget;
    bool drawing = false;
    int width = 0;
    int height = 0;
};
