/*
 * Adds the hero's portrait to a menu tile by drawing it into a texture and showing that as a
 * sprite in the mask. It needs the mask and the tile's size, so updateKiller has an effect after
 * setFrame and returns early before it.
 */
#include "app/home/SkinMenuModeView.h"

#include "app/common/DrawnPictures.h"
#include "core/graphics/OpenGL2TextureImage.h"
#include "engine/draw2d/Sprite.h"
#include "themes/character/CharacterTheme.h"
#include "themes/manager/ThemeManager.h"
#include "ui/views/MaskedView.h"

SkinMenuModeView* SkinMenuModeView::create() {
    return eng::createAutoreleased<SkinMenuModeView>();
}

bool SkinMenuModeView::init() {
    return MenuModeView::init();
}

void SkinMenuModeView::createElements() {
    MenuModeView::createElements();
}

void SkinMenuModeView::updateKiller() {
    if (killerSprite) killerSprite->removeFromParent();
    killerSprite = nullptr;
    if (!mask) return;
    const float H = contentSize().height;
    const float s = 0.85f * H;
    CharacterTheme* killer = ThemeManager::sharedInstance()->killerTheme;

    ForwardRefPtr<OpenGL2TextureImage> image = OpenGL2TextureImage::create();
    // For H = 200, s is 170 and the portrait fills the square at (15, 30), touching the texture's
    // bottom edge's opposite side at y = 200.
    if (image && killer) {
        image->width = static_cast<int>(H);
        image->height = static_cast<int>(H);
        if (ForwardRefPtr<Utils::UCGContext> context = image->getContextToDrawTexture()) {
            // The size passed is that of the whole figure: 170 / 0.45 is about 378, whose 0.45
            // share is the portrait's side again.
            killer->updateSizes(s / 0.45f);
            killer->loadSprites();
            killer->drawPortraitInContext(context, eng::Rect((H - s) / 2, H - s, s, s), false);
            image->createTexture();
        }
    }
    killerSprite = DrawnPictures::spriteOf(killer ? image.get() : nullptr);
    mask->getMaskedNode()->addChild(killerSprite);
    killerSprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    killerSprite->setPosition(eng::Vec2(0.18f * contentSize().width, 0.5f * H));
}
