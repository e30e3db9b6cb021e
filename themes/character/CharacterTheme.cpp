/*
 * Derives part sizes and template positions from one figure height, then renders the body picture
 * into two textures from which single parts are cut. updateSizes has to run first: loadSprites
 * scales the picture to the width of the three columns laid out there, and createSprite cuts at
 * the same origins. A later updateSizes moves the origins but leaves the textures at the old
 * scale, so a new size needs loadSprites again before the next cut.
 */
#include "themes/character/CharacterTheme.h"

#include "engine/base/Log.h"
#include "themes/pictures/ThemePictures.h"

#include <cmath>

namespace {

// The template picture drawn at `scale` with its top-left corner on the target's origin, flipped
// vertically so that source rectangles measured from the top address the picture's own layout.
void renderTemplate(eng::RenderTarget* target, eng::Texture* picture, float scale, const eng::Color3B* tint) {
    eng::Sprite* sprite = eng::Sprite::createWithTexture(picture);
    // With the anchor on the top edge, the negative y scale turns the picture upward from the
    // origin, so its top row lands at y 0 of the target.
    sprite->setAnchorPoint(eng::Vec2(0.0f, 1.0f));
    sprite->setPosition(0.0f, 0.0f);
    sprite->setScale(scale, -scale);
    if (tint) sprite->setColor(*tint);
    target->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    sprite->visit();
    target->end();
}

}  // namespace

CharacterTheme::CharacterTheme() = default;
CharacterTheme::~CharacterTheme() = default;

CharacterTheme* CharacterTheme::copy() const {
    auto* theme = new CharacterTheme();
    theme->killer = killer;
    theme->bodyPicture = bodyPicture;
    theme->headPicture = headPicture;
    theme->deadHeadPicture = deadHeadPicture;
    return theme;
}

void CharacterTheme::updateSizes(float h) {
    // Float arithmetic throughout, in this order: head, body and two leg segments add up to h.
    height = h;
    // Half an arm sticks out on each side of the body, so the column is one arm wider than it. For
    // h = 120: width 54, arm 10.8, body 43.2.
    width = 0.45f * h;
    const float armW = 0.2f * width;
    const float bodyW = width - armW;

    const float headW = 0.65f * bodyW;
    headSize = eng::Size(headW, 1.1f * headW);
    armSize = eng::Size(armW, 0.5f * (0.4f * h));
    foreArmSize = armSize;
    const float weapon = std::round(3.5f * armW);
    weaponSize = eng::Size(weapon, 3.0f * weapon);
    legSize = eng::Size(0.25f * bodyW, 0.5f * (0.35f * h));
    bottomLegSize = legSize;
    // The body takes what head and legs leave: for h = 120 the head is 30.888, the body 78 -
    // 30.888 = 47.112 and two leg segments 21 each. The shares 0.35, 0.65 and 1.1 repeat those of
    // legSize and headSize and have to change with them.
    bodySize = eng::Size(bodyW, (h - 0.35f * h) - 1.1f * (0.65f * bodyW));

    armWidth = armW;
    const float star = 1.5f * armW;
    throwingStarSize = eng::Size(star, star);
    throwingStarMargin = 0.25f * star;

    const float margin = marginRatio * h;
    headMargin = margin;
    legMargin = margin;
    bottomLegMargin = margin;
    armMargin = margin;
    foreArmMargin = margin;
    bodyMargin = margin;

    // The template's three columns: front arm, body with the legs below it, back arm.
    const float armM2 = 2.0f * armMargin;
    const float bodyM2 = 2.0f * bodyMargin;
    const float legM2 = 2.0f * legMargin;
    // An origin is the outer corner of a part's margin, not of the part. For h = 120 and margins
    // of 10, the front arm takes 10.8 + 20, so the body starts at x 30.8 and the back arm at 94.
    bodyOrigin = eng::Vec2(armSize.width + armM2, 0.0f);
    frontArmOrigin = eng::Vec2(0.0f, 0.0f);
    frontForeArmOrigin = eng::Vec2(0.0f, armSize.height + armM2);
    backArmOrigin = eng::Vec2(bodyOrigin.x + bodySize.width + bodyM2, 0.0f);
    backForeArmOrigin = eng::Vec2(backArmOrigin.x, frontForeArmOrigin.y);
    frontLegOrigin = eng::Vec2(bodyOrigin.x, bodySize.height + bodyM2);
    frontBottomLegOrigin = eng::Vec2(frontLegOrigin.x, frontLegOrigin.y + legSize.height + legM2);
    backLegOrigin =
        eng::Vec2(bodyOrigin.x + bodySize.width + bodyM2 - legSize.width - legM2, frontLegOrigin.y);
    backBottomLegOrigin = eng::Vec2(backLegOrigin.x, frontBottomLegOrigin.y);
}

void CharacterTheme::loadSprites() {
    // Cleared before the checks, so a failed load leaves no texture of an earlier size to be cut
    // at the new origins.
    bodyTexture = nullptr;
    shadedBodyTexture = nullptr;
    if (!(height > 0.0f)) {
        eng::log("CharacterTheme: \"%s\" has no size yet; updateSizes comes before loadSprites",
                 type.c_str());
        return;
    }
    eng::Texture* picture = ThemePictures::texture(bodyPicture);
    if (!picture) return;
    const eng::Size pictureSize = picture->contentSize();
    if (!(pictureSize.width > 0.0f) || !(pictureSize.height > 0.0f)) return;

    const float atlasWidth = 2.0f * armSize.width + bodySize.width + 4.0f * armMargin + 2.0f * bodyMargin;
    // One factor for both axes keeps the proportions: an atlas width of 124.8 and a picture 624
    // wide give 0.2. The casts below drop the fraction, so the texture is 124 wide.
    const float scale = atlasWidth / pictureSize.width;
    const int textureWidth = static_cast<int>(atlasWidth);
    const int textureHeight = static_cast<int>(pictureSize.height * scale);
    if (textureWidth <= 0 || textureHeight <= 0) {
        eng::log("CharacterTheme: \"%s\" is too small for a body texture", type.c_str());
        return;
    }

    eng::RenderTarget* plain = eng::RenderTarget::create(textureWidth, textureHeight);
    eng::RenderTarget* shadedTarget = eng::RenderTarget::create(textureWidth, textureHeight);
    if (!plain || !shadedTarget) return;
    renderTemplate(plain, picture, scale, nullptr);
    // The default alpha of 0.2 gives 0.8 * 255 = 204. The alpha has to stay within 0 to 1 for the
    // result to fit the byte.
    const auto grey = static_cast<uint8_t>((1.0f - shadeColor.a) * 255.0f);
    const eng::Color3B tint(grey, grey, grey);
    renderTemplate(shadedTarget, picture, scale, shaded ? &tint : nullptr);
    bodyTexture = plain;
    shadedBodyTexture = shadedTarget;
}

eng::Sprite* CharacterTheme::createSprite(eng::RenderTarget* target, const eng::Vec2& origin,
                                          const eng::Rect& rect) const {
    if (!target) return nullptr;
    eng::Sprite* sprite = eng::Sprite::createWithTexture(
        target->texture(), eng::Rect(origin.x * textureScale, origin.y * textureScale,
                                     rect.size.width * textureScale, rect.size.height * textureScale));
    sprite->setBlendFunc(eng::BlendFunc::ALPHA_PREMULTIPLIED);
    return sprite;
}
