/*
 * Paints a half-cell grid of bullets, or of bullets and stars, into one texture of the node's
 * size. The drawing function makes its sprites once, clears the target, then moves the same
 * sprites from grid point to grid point, rendering the outline first and the fill over it. The
 * finished target becomes a child of the node, and its pointer is what drawOver takes to add a
 * further picture through the same single-sprite pass.
 */
#include "app/common/BulletPattern.h"

#include "core/colors/ColorByte.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

#include <cmath>

namespace {

// Drops alpha, so the alpha of the fill and stroke colours has no effect on the pattern.
eng::Color3B rgb(const eng::Color4F& colour) {
    return eng::Color3B(Utils::colorByte(colour.r), Utils::colorByte(colour.g), Utils::colorByte(colour.b));
}

// One picture drawn into the target in a pass of its own.
void drawPass(eng::RenderTarget* target, eng::Sprite* sprite) {
    target->begin();
    sprite->visit();
    target->end();
    // The caller poses and colours the same sprite again for its next pass, so this one is flushed
    // first.
    eng::Director::instance()->renderer()->flush();
}

void drawInto(eng::RenderTarget* target, eng::Sprite* sprite, const eng::Vec2& at, float rotation,
              const eng::Color4F& colour) {
    sprite->setPosition(at);
    sprite->setRotation(rotation);
    sprite->setColor(rgb(colour));
    drawPass(target, sprite);
}

}  // namespace

eng::RenderTarget* BulletPattern::draw(eng::Node* node, const eng::Color4F& backColour,
                                       const eng::Color4F& fillColour, const eng::Color4F& strokeColour,
                                       bool withStars) {
    eng::Sprite* bullet = eng::Sprite::create("Misc/bullet.png");
    eng::Sprite* bulletStroke = eng::Sprite::create("Misc/bullet_stroke.png");
    eng::Sprite* star = withStars ? eng::Sprite::create("Misc/shuriken.png") : nullptr;
    eng::Sprite* starStroke = withStars ? eng::Sprite::create("Misc/shuriken_stroke.png") : nullptr;
    // Checked before the node is touched, so a failed load leaves it as it was.
    if (!bullet || !bulletStroke || (withStars && (!star || !starStroke))) return nullptr;
    if (star) star->setScale(0.8f);
    if (starStroke) starStroke->setScale(0.8f);

    const eng::Size size = node->contentSize();
    const float w = size.width, hgt = size.height;
    const float c = hgt * 0.125f;
    const float bulletHeight = 0.5f * c;
    const eng::Size picture = bullet->contentSize();
    if (picture.height > 0 && bulletHeight > 0) {
        // One divisor for both sides keeps the proportions: a picture 100 high for a bullet 50
        // high gives 2. The outline takes the bullet's size too, so both fill the same box.
        const float f = picture.height / bulletHeight;
        const eng::Size scaled(picture.width / f, picture.height / f);
        bullet->setContentSize(scaled);
        bulletStroke->setContentSize(scaled);
    }
    // Points lie half a cell apart. A node 450 × 800 has c = 100: 17 rows run from 0 to 800, and
    // 11 points per row span 500, so x0 is -25 and the grid overhangs 25 at each side.
    const int rows = static_cast<int>(std::ceil(hgt / c)) * 2 + 1;
    const int cols = static_cast<int>(std::ceil(w / c)) * 2;
    const float x0 = (w - c * static_cast<float>(cols) / 2) / 2;

    eng::RenderTarget* target = eng::RenderTarget::create(static_cast<int>(w), static_cast<int>(hgt));
    if (!target) return nullptr;
    target->setPosition(eng::Vec2(w / 2, hgt / 2));
    target->setAnchorPoint(eng::Vec2(0, 0));
    // The clear alpha is fixed at 1 and backColour.a is ignored; marking the texture opaque below
    // depends on this.
    target->beginWithClear(backColour.r, backColour.g, backColour.b, 1.0f);
    target->end();
    for (int r = 0; r < rows; ++r) {
        for (int j = 0; j <= cols; ++j) {
            const eng::Vec2 at(x0 + c * static_cast<float>(j) / 2, c * static_cast<float>(r) / 2);
            // Equal parity of row and column means a bullet, which gives a checkerboard: row 0
            // starts with a bullet, row 1 with a star.
            const bool bullets = !withStars || (j % 2) == (r % 2);
            eng::Sprite* strokeSprite = bullets ? bulletStroke : starStroke;
            eng::Sprite* fillSprite = bullets ? bullet : star;
            const float rotation = bullets ? 45.0f : -18.0f;
            drawInto(target, strokeSprite, at, rotation, strokeColour);
            drawInto(target, fillSprite, at, rotation, fillColour);
        }
    }
    // Cleared opaque and only composed "over" since (here and by drawOver): alpha stays 255, so the
    // full-screen picture can be filled without blending.
    if (target->sprite() && target->sprite()->texture()) target->sprite()->texture()->setOpaque(true);
    node->addChild(target);
    return target;
}

bool BulletPattern::drawOver(eng::RenderTarget* pattern, eng::Sprite* picture) {
    if (!pattern || !picture) return false;
    drawPass(pattern, picture);
    return true;
}
