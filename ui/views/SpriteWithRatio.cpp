/*
 * Resizes sprites from their current content size, so a second fit starts from the result of the
 * first; a null sprite is ignored.
 */
#include "ui/views/SpriteWithRatio.h"

#include "engine/draw2d/Sprite.h"

void SpriteWithRatio::fitSpriteWidth(eng::Sprite* sprite, float width) {
    if (!sprite) return;
    const eng::Size size = sprite->contentSize();
    // A 200 by 100 sprite fitted to width 50 becomes 50 by 25; the check avoids a division by
    // zero.
    const float height = size.width > 0.0f ? size.height * width / size.width : size.height;
    sprite->setContentSize(eng::Size(width, height));
}

void SpriteWithRatio::fitSpriteHeight(eng::Sprite* sprite, float height) {
    if (!sprite) return;
    const eng::Size size = sprite->contentSize();
    const float width = size.height > 0.0f ? size.width * height / size.height : size.width;
    sprite->setContentSize(eng::Size(width, height));
}

void SpriteWithRatio::fitSpriteInRect(eng::Sprite* sprite, const eng::Rect& rect, bool byWidth) {
    if (!sprite) return;
    if (byWidth) {
        fitSpriteWidth(sprite, rect.size.width);
    } else {
        fitSpriteHeight(sprite, rect.size.height);
    }
    // With the anchor in the middle, any overflow is split evenly between both sides.
    sprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    sprite->setPosition(
        eng::Vec2(rect.origin.x + rect.size.width * 0.5f, rect.origin.y + rect.size.height * 0.5f));
}
