/*
 * Holds the drawing rules that keep pages and cards alike: when a level counts as played, which
 * theme colours it takes, and how backgrounds, rounded clips and stars are made. Nothing is kept
 * between calls. `background` draws into a texture of its own and hands back a sprite, while
 * `clipToRoundedRect` and `drawStar` work on the caller's context, where the clip comes before the
 * drawing it should limit.
 */
#include "app/levels/LevelDrawing.h"

#include "app/common/DrawnPictures.h"
#include "core/colors/ColorManager.h"
#include "core/drawing/UCGDrawing.h"
#include "core/graphics/OpenGL2TextureImage.h"
#include "engine/draw2d/Sprite.h"
#include "model/levels/LevelDescriptor.h"
#include "themes/level/Theme.h"
#include "themes/manager/ThemeManager.h"
#include "ui/views/MaskedView.h"
#include "ui/views/SpriteWithRatio.h"

#include <vector>

bool LevelDrawing::isPlayed(const LevelDescriptor& level) {
    // Stars outweigh a skip: 2 stars count as played even when `skipped` is set. A negative count
    // is never played, whatever `skipped` says.
    return level.stars > 0 || (level.stars == 0 && !level.skipped);
}

eng::Color4F LevelDrawing::circleColour(const Theme& theme, const LevelDescriptor& level) {
    // A theme without a physics-body theme gives played and unplayed levels the same colour.
    if (isPlayed(level) && theme.physicsBodyTheme)
        return Utils::ColorManager::colorForColorStruct(theme.physicsBodyTheme->mainColor);
    return theme.menuTextColor;
}

eng::Color4F LevelDrawing::outlineColour(const Theme& theme) {
    if (!theme.physicsBodyTheme) return theme.menuTextColor;
    return Utils::ColorManager::colorForColorStruct(theme.physicsBodyTheme->thirdColor);
}

void LevelDrawing::clipToRoundedRect(Utils::UCGContext* context, float W, float H, float radius) {
    const std::vector<eng::Vec2> outline =
        MaskedView::roundedPath(eng::Rect(0, 0, W, H), radius, MaskedView::AllCorners);
    // The polygon goes into the stencil, not the picture: its shape limits what shows, and its
    // white is not seen.
    context->getStencil()->drawSolidPoly(outline.data(), outline.size(), eng::Color4F(1, 1, 1, 1));
}

eng::Sprite* LevelDrawing::background(const Theme& theme, float W, float H, float radius, bool veil) {
    ForwardRefPtr<OpenGL2TextureImage> image = OpenGL2TextureImage::create();
    ForwardRefPtr<Utils::UCGContext> context;
    if (image) {
        image->width = static_cast<int>(W);
        image->height = static_cast<int>(H);
        context = image->getContextToDrawTexture();
    }
    // Callers add the result without a null test, so a failure still yields a sprite, with the
    // size, anchor and position of the real one.
    if (!context) {
        eng::Sprite* empty = DrawnPictures::spriteOf(nullptr);
        empty->setContentSize(eng::Size(W, H));
        empty->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        empty->setPosition(eng::Vec2(W / 2, H / 2));
        return empty;
    }
    if (radius > 0.01f) clipToRoundedRect(context.get(), W, H, radius);
    const eng::Color4F ground = Utils::ColorManager::colorForColorStruct(theme.backgroundColor);

    eng::Sprite* picture = theme.backgroundImageOfWidth(static_cast<int>(W));
    if (picture) SpriteWithRatio::fitSpriteWidth(picture, W);
    // The picture hangs from the top edge, so a short one leaves a strip below it. With H = 120
    // and a fitted height of 100, the lowest 20 would get only the translucent veil; the opaque
    // fill closes that gap. Without `veil` the strip stays unfilled.
    if (veil && (!picture || picture->contentSize().height < H)) {
        Utils::UCGContextSetFillColorWithColor(context.get(), ground);
        Utils::UCGContextFillRect(context.get(), eng::Rect(0, 0, W, H));
    }
    if (picture) {
        picture->setAnchorPoint(eng::Vec2(0, 1));
        picture->setPosition(eng::Vec2(0, H));
        context->getDrawable()->addChild(picture);
    }
    if (veil) {
        // Drawn after the picture so that it lies over it: a plain fill node above the sprite.
        eng::VectorNode* cover = eng::VectorNode::create();
        if (cover) {
            const eng::Vec2 corners[4] = {eng::Vec2(0, 0), eng::Vec2(W, 0), eng::Vec2(W, H), eng::Vec2(0, H)};
            cover->drawSolidPoly(corners, 4, Utils::ColorManager::UIColorWithAlpha(ground, 0.6f));
            context->getDrawable()->addChild(cover);
        }
    }
    // Comes after the fill, the picture and the cover are in place, as the sprite below shows this
    // texture.
    image->createTexture();
    eng::Sprite* sprite = DrawnPictures::spriteOf(image.get());
    sprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    sprite->setPosition(eng::Vec2(W / 2, H / 2));
    return sprite;
}

void LevelDrawing::drawStar(Utils::UCGContext* context, const Theme& theme, const eng::Vec2& centre,
                            float radius) {
    Utils::UCGContextSetLineWidth(context, 0.15f * radius);
    Utils::UCGContextSetStrokeColorWithColor(context, theme.menuTextColor);
    Utils::UCGContextSetFillColorWithColor(context, ThemeManager::sharedInstance()->yellowColor);
    // The first pass strokes and the second fills, which covers the inner half of the line. For a
    // radius of 8 the line is 1.2 wide and about 0.6 stays visible.
    ThemeManager::drawStarInContext(context, centre, radius, 5, true, true);
    ThemeManager::drawStarInContext(context, centre, radius, 5, true, false);
}
