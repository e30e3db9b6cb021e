/*
 * Draws a character portrait or a tilted sword into a texture once and shows it as a sprite over a
 * highlight. The record, `index`, `portraitSize` and the frame must be set before `loadSprite`,
 * which reads them all while drawing. Afterwards `setSelected` and `update` change only the
 * highlight's visibility and the sprite's opacity, so neither redraws the texture.
 */
#include "screens/skins/SkinViewItem.h"

#include "app/common/DrawnPictures.h"
#include "core/drawing/UCGDrawing.h"
#include "core/graphics/OpenGL2TextureImage.h"
#include "engine/draw2d/Sprite.h"
#include "model/locks/ContentLockedDescriptor.h"
#include "model/records/CharacterDescriptor.h"
#include "model/records/SwordDescriptor.h"
#include "themes/character/CharacterTheme.h"
#include "themes/manager/ThemeManager.h"
#include "themes/swords/SwordTheme.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/SpriteWithRatio.h"

namespace {

constexpr uint8_t kOpen = 255;
constexpr uint8_t kClosed = 80;
// The stripe of every other item.
const eng::Color4F kStripe(0, 0, 0, 0.08f);

}  // namespace

SkinViewItem* SkinViewItem::create() {
    return eng::createAutoreleased<SkinViewItem>();
}

bool SkinViewItem::init() {
    return eng::Node::init();
}

void SkinViewItem::setFrame(const eng::Rect& frame) {
    FrameCompatible::setFrame(frame);
    setAnchorPoint(eng::Vec2(0, 1));
    setPosition(frame.origin);
    setContentSize(frame.size);
}

void SkinViewItem::loadSprite() {
    if (portraitSprite) return;
    const eng::Size size = contentSize();
    highlight = BackgroundColorView::create();
    if (highlight) {
        highlight->fillColor = ThemeManager::sharedInstance()->yellowColor;
        highlight->setFrame(getInvertedBounds());
        // Added before the portrait so that the portrait is drawn over it.
        addChild(highlight);
    }

    // The character's sprites are made before the portrait's own target.
    if (character && character->theme) {
        // The theme is sized so that `portraitSize` is 0.45 of the value passed: a portrait of 90
        // passes 200.
        character->theme->updateSizes(portraitSize / 0.45f);
        character->theme->loadSprites();
    }
    ForwardRefPtr<OpenGL2TextureImage> image = OpenGL2TextureImage::create();
    bool drawn = false;
    if (image) {
        // The cast drops fractions, so a width of 75.6 gives 75. The drawing below uses these
        // whole sizes, while the sprite is centred in the exact item size.
        image->width = static_cast<int>(size.width);
        image->height = static_cast<int>(size.height);
        if (ForwardRefPtr<Utils::UCGContext> context = image->getContextToDrawTexture()) {
            const float w = static_cast<float>(image->width), h = static_cast<float>(image->height);
            if (index % 2 == 1) {
                Utils::UCGContextSetFillColorWithColor(context.get(), kStripe);
                Utils::UCGContextFillRect(context.get(), eng::Rect(0, 0, w, h));
            }
            if (character && character->theme) {
                const float p = portraitSize;
                character->theme->drawPortraitInContext(context, eng::Rect((w - p) / 2, h - p, p, p), false);
            } else if (sword && sword->theme) {
                eng::Sprite* blade = eng::Sprite::create(sword->theme->swordPicture);
                // The blade is made longer than the item because the 45 degree turn shortens its
                // vertical reach: at h = 100 a length of 115 spans about 81.
                SpriteWithRatio::fitSpriteHeight(blade, 1.15f * h);
                blade->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
                blade->setRotation(45);
                blade->setPosition(eng::Vec2(w / 2, h / 2));
                context->getDrawable()->addChild(blade);
            }
            image->createTexture();
            drawn = true;
        }
    }
    portraitSprite = DrawnPictures::spriteOf(drawn ? image.get() : nullptr);
    portraitSprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    portraitSprite->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    addChild(portraitSprite);
    // Applies a flag that `setSelected` may have stored before the highlight existed.
    if (highlight) highlight->setVisible(selected);
    update();
}

void SkinViewItem::setSelected(bool value) {
    selected = value;
    if (highlight) highlight->setVisible(selected);
}

void SkinViewItem::update() {
    // The character's lock wins when both records are set; the sword's is read only without a
    // character.
    ContentLockedDescriptor* lock = character ? character->lock : sword ? sword->lock : nullptr;
    if (!lock || !portraitSprite) return;
    portraitSprite->setOpacity(lock->unLocked() ? kOpen : kClosed);
}
