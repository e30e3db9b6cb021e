/*
 * Paints pictures into textures and wraps them in sprites, with helpers that trace and fill
 * rounded shapes. A caller passes a paint function to `painted`, keeps the image it returns and
 * makes sprites of it with `spriteOf`; inside the paint function, `roundedOutline` supplies points
 * that `fillOutline` can fill. A failed image is a null pointer, which `spriteOf` accepts.
 */
#include "minigames/nophysics/MiniGamePictures.h"

#include "engine/draw2d/Sprite.h"
#include "core/drawing/UCGDrawing.h"
#include "engine/render/RenderTarget.h"

#include <cmath>

namespace MiniGamePictures {

ForwardRefPtr<OpenGL2TextureImage> painted(eng::Size size, const std::function<void(Utils::UCGContext*)>& paint) {
    ForwardRefPtr<OpenGL2TextureImage> image = OpenGL2TextureImage::create();
    if (!image) return nullptr;
    image->width = static_cast<int>(size.width);
    image->height = static_cast<int>(size.height);
    ForwardRefPtr<Utils::UCGContext> context = image->getContextToDrawTexture();
    if (!context) return nullptr;
    // Called once, before `painted` returns, so the paint function may capture the caller's locals
    // by reference. It is skipped when there is no context.
    paint(context.get());
    image->createTexture();
    // The render target is the test of success: `spriteOf` takes its texture from there.
    if (!image->renderTarget) return nullptr;
    return image;
}

eng::Sprite* spriteOf(OpenGL2TextureImage* image, bool upright) {
    if (!image || !image->renderTarget) return eng::Sprite::create();
    eng::Sprite* sprite = eng::Sprite::createWithTexture(image->renderTarget->texture());
    // The texture's colours count as already multiplied by their alpha; multiplying them again
    // would darken the soft edges.
    sprite->setBlendFunc(eng::BlendFunc::ALPHA_PREMULTIPLIED);
    sprite->setFlippedY(upright);
    return sprite;
}

std::vector<eng::Vec2> roundedOutline(const eng::Rect& rect, float radius, int pointsPerCorner) {
    std::vector<eng::Vec2> outline;
    // At least two points, the two ends of the arc, which also keeps the divisor n - 1 below from
    // being 0.
    const int n = pointsPerCorner < 2 ? 2 : pointsPerCorner;
    const float x0 = rect.origin.x, y0 = rect.origin.y;
    const float x1 = x0 + rect.size.width, y1 = y0 + rect.size.height;
    // Corner centres and the angle each arc starts at, counter-clockwise.
    const struct {
        float cx, cy, start;
    } corners[4] = {{x0 + radius, y0 + radius, static_cast<float>(M_PI)},
                    {x1 - radius, y0 + radius, static_cast<float>(1.5 * M_PI)},
                    {x1 - radius, y1 - radius, 0.0f},
                    {x0 + radius, y1 - radius, static_cast<float>(0.5 * M_PI)}};
    for (const auto& corner : corners) {
        for (int i = 0; i < n; ++i) {
            // Both ends of the quarter turn are included: n = 3 gives the start angle, then 45 and
            // 90 degrees more. A 10 by 10 rectangle at the origin with radius 2 and n = 2 gives
            // (0,2), (2,0), (8,0), (10,2), (10,8), (8,10), (2,10), (0,8). The radius is not
            // clamped, so it should be at most half the shorter side.
            const float a = corner.start + static_cast<float>(0.5 * M_PI) * static_cast<float>(i) / static_cast<float>(n - 1);
            outline.emplace_back(corner.cx + radius * std::cos(a), corner.cy + radius * std::sin(a));
        }
    }
    return outline;
}

void fillOutline(Utils::UCGContext* context, const std::vector<eng::Vec2>& outline) {
    Utils::UCGContextBeginPath(context);
    for (size_t i = 0; i < outline.size(); ++i) {
        if (i == 0) {
            Utils::UCGContextMoveToPoint(context, outline[i].x, outline[i].y);
        } else {
            Utils::UCGContextAddLineToPoint(context, outline[i].x, outline[i].y);
        }
    }
    Utils::UCGContextFillPath(context);
}

}  // namespace MiniGamePictures
