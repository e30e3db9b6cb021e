/*
 * Renders pictures once into textures and hands them back as sprites. Each picture follows the
 * same path: an image gets its pixel size, opens a drawing context, is drawn into, makes its
 * texture, and is wrapped by spriteOf. The gift squares share one template that fills the backdrop
 * and then runs a callback for the item on top. When a step fails or there is nothing to draw, the
 * caller still gets a sprite of the requested size, only without a picture.
 */
#include "app/common/DrawnPictures.h"

#include "core/colors/ColorManager.h"
#include "core/drawing/UCGDrawing.h"
#include "core/graphics/OpenGL2TextureImage.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/RenderTarget.h"
#include "themes/character/CharacterTheme.h"
#include "themes/swords/SwordTheme.h"
#include "ui/views/SpriteWithRatio.h"

namespace {

constexpr int kRayCount = 22;
constexpr uint8_t kRayOpacity = 150;
const char kRayPicture[] = "VIP/vip_ray.png";
const char kGiftBackdrop[] = "85d1fa";

// A square texture of `side` filled with the gifts' backdrop, drawn by `draw` into its context,
// rendered once; the sprite is anchored at its bottom left.
template <typename Draw>
eng::Sprite* giftSquare(float side, Draw draw) {
    // Width and height must be set before the context is asked for, since the drawing surface is
    // made for them.
    ForwardRefPtr<OpenGL2TextureImage> image = OpenGL2TextureImage::create();
    bool drawn = false;
    if (image) {
        image->width = static_cast<int>(side);
        image->height = static_cast<int>(side);
        if (ForwardRefPtr<Utils::UCGContext> context = image->getContextToDrawTexture()) {
            Utils::UCGContextSetFillColorWithColor(context.get(), Utils::ColorManager::colorForHex(kGiftBackdrop));
            Utils::UCGContextFillRect(context.get(), eng::Rect(0, 0, side, side));
            // Runs before this function returns, which is why the callers' lambdas may capture
            // their locals by reference.
            draw(context);
            image->createTexture();
            drawn = true;
        }
    }
    eng::Sprite* sprite = DrawnPictures::spriteOf(drawn ? image.get() : nullptr);
    // Replaces the size set by spriteOf, which is cut to whole numbers: a side of 100.6 gives an
    // image 100 wide but a sprite 100.6 wide. An empty sprite gets the size as well.
    sprite->setContentSize(eng::Size(side, side));
    sprite->setAnchorPoint(eng::Vec2(0, 0));
    return sprite;
}

}  // namespace

eng::Sprite* DrawnPictures::spriteOf(OpenGL2TextureImage* image) {
    if (!image || !image->renderTarget) return eng::Sprite::create();
    eng::Sprite* sprite = eng::Sprite::createWithTexture(image->renderTarget->texture());
    // The rendered texture is upside down for a sprite, so it is flipped here; callers must not
    // flip it again.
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

void DrawnPictures::addRays(eng::Node* parent, const eng::Vec2& centre, float rayWidth) {
    if (!parent) return;
    for (int k = 0; k < kRayCount; ++k) {
        eng::Sprite* ray = eng::Sprite::create(kRayPicture);
        SpriteWithRatio::fitSpriteWidth(ray, rayWidth);
        ray->setAnchorPoint(eng::Vec2(0, 0.5f));
        ray->setPosition(centre);
        ray->setOpacity(kRayOpacity);
        // Steps of about 16.4 degrees; the last ray stands at about 343.6, so none falls on the
        // first. The anchor at the ray's left end makes it turn about the centre.
        ray->setRotation(static_cast<float>(k) * 360.0f / kRayCount);
        parent->addChild(ray);
    }
}

eng::Sprite* DrawnPictures::characterSquare(CharacterTheme* character, float side) {
    const float p = 0.8f * side;
    // The character's sprites are made before the square's own target.
    if (character) {
        character->updateSizes(p / 0.45f);
        character->loadSprites();
    }
    return giftSquare(side, [&](const ForwardRefPtr<Utils::UCGContext>& context) {
        // With p = 0.8 × side this is the same box as in portrait: 0.1 × side from the left and
        // 0.2 × side from the top.
        if (character)
            character->drawPortraitInContext(context, eng::Rect((side - p) / 2, side - p, p, p), false);
    });
}

eng::Sprite* DrawnPictures::swordSquare(SwordTheme* sword, float side) {
    return giftSquare(side, [&](const ForwardRefPtr<Utils::UCGContext>& context) {
        if (!sword) return;
        eng::Node* drawable = context->getDrawable();
        // The rays go in first so that the sword and star lie over them. For a side of 100 they
        // are 70 long, past the edges at 50 and just short of the corners at about 70.7.
        addRays(drawable, eng::Vec2(side / 2, side / 2), 0.7f * side);
        addSwordAndStar(drawable, sword, side, 1.15f);
    });
}

void DrawnPictures::addSwordAndStar(eng::Node* parent, SwordTheme* sword, float side, float bladeShare) {
    if (!parent || !sword) return;
    eng::Sprite* blade = eng::Sprite::create(sword->swordPicture);
    // At 45 degrees a blade of 1.15 × side still fits by its length: for a side of 100 it spans
    // about 81 on each axis, from 4 to 86 across and from 14 to 96 up.
    SpriteWithRatio::fitSpriteHeight(blade, bladeShare * side);
    blade->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    blade->setRotation(45);
    blade->setPosition(eng::Vec2(0.45f * side, 0.55f * side));
    parent->addChild(blade);
    eng::Sprite* star = eng::Sprite::create(sword->shurikenPicture);
    SpriteWithRatio::fitSpriteHeight(star, 0.25f * side);
    star->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    star->setPosition(eng::Vec2(0.65f * side, 0.35f * side));
    parent->addChild(star);
}
