/*
 * Places a picture file over the masked background and rebuilds it on each frame change. The base
 * class must lay out first, because the picture goes into the mask it creates and is sized from
 * the bounds it sets.
 */
#include "ui/buttons/SpriteMaskedButtonWithBackground.h"

#include "engine/draw2d/Sprite.h"
#include "ui/views/MaskedView.h"
#include "ui/views/SpriteWithRatio.h"

#include <algorithm>

SpriteMaskedButtonWithBackground* SpriteMaskedButtonWithBackground::create() {
    return eng::createAutoreleased<SpriteMaskedButtonWithBackground>();
}

void SpriteMaskedButtonWithBackground::setSprite(const std::string& file, float scale) {
    pictureFile = file;
    pictureScale = scale;
}

void SpriteMaskedButtonWithBackground::updateSprite() {
    if (!maskView) return;
    // The mask's node outlives a layout, so the old picture is taken out first or pictures would
    // pile up.
    if (picture) {
        picture->removeFromParent();
        picture = nullptr;
    }
    picture = eng::Sprite::create(pictureFile);
    if (!picture) return;
    picture->setCascadeOpacityEnabled(true);
    maskView->getMaskedNode()->addChild(picture);
    const eng::Rect b = getBounds();
    // The shorter side sets the height: in 120 by 50 bounds with scale 0.6 the picture is 50 × 0.6
    // = 30 high.
    SpriteWithRatio::fitSpriteHeight(picture, std::min(b.size.width, b.size.height) * pictureScale);
    picture->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    picture->setPosition(eng::Vec2(b.size.width * 0.5f, b.size.height * 0.5f));
}

void SpriteMaskedButtonWithBackground::setFrame(const eng::Rect& frame) {
    MaskedButtonWithBackground::setFrame(frame);
    updateSprite();
    // The new picture starts opaque: a disabled button must fade it with the rest.
    updateBackgroundColor();
}
