#include "app/common/DrawnPictures.h"

#include "core/graphics/OpenGL2TextureImage.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/RenderTarget.h"
#include "themes/character/CharacterTheme.h"

eng::Sprite* DrawnPictures::spriteOf(OpenGL2TextureImage* image) {
    if (!image || !image->renderTarget) return eng::Sprite::create();
    eng::Sprite* sprite = eng::Sprite::createWithTexture(image->renderTarget->texture());
    sprite->setFlippedY(true);
    sprite->setBlendFunc(eng::BlendFunc::ALPHA_PREMULTIPLIED);
    sprite->setContentSize(eng::Size(static_cast<float>(image->width), static_cast<float>(image->height)));
    return sprite;
}

eng::Sprite* DrawnPictures::portrait(CharacterTheme* character, float side, bool mirrored) {
    ForwardRefPtr<OpenGL2TextureImage> image = OpenGL2TextureImage::create();
    if (character && image) {
        image->width = static_cast<int>(side);
        image->height = static_cast<int>(side);
        if (ForwardRefPtr<Utils::UCGContext> context = image->getContextToDrawTexture()) {
            // A figure 0.8 × side / 0.45 high has a body 0.8 × side wide.
            character->updateSizes(0.8f * side / 0.45f);
            character->loadSprites();
            character->drawPortraitInContext(
                context, eng::Rect(0.1f * side, 0.2f * side, 0.8f * side, 0.8f * side), mirrored);
            image->createTexture();
        }
    }
    eng::Sprite* sprite = spriteOf(character ? image.get() : nullptr);
    sprite->setContentSize(eng::Size(side, side));
    sprite->setAnchorPoint(eng::Vec2(0, 0));
    sprite->setPosition(eng::Vec2(0, 0));
    return sprite;
}
