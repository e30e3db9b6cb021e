#include "app/intro/CinematicViewPortrait.h"

#include "core/colors/ColorManager.h"
#include "core/graphics/OpenGL2TextureImage.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/RenderTarget.h"
#include "engine/text/Label.h"
#include "themes/character/CharacterTheme.h"
#include "ui/buttons/ButtonLabels.h"
#include "ui/counters/ElementCountView.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/MaskedView.h"

CinematicViewPortrait* CinematicViewPortrait::create() {
    return eng::createAutoreleased<CinematicViewPortrait>();
}

bool CinematicViewPortrait::init() {
    return Node::init();
}

void CinematicViewPortrait::layout(float s) {
    removeAllChildren();
    const float nameSize = 0.15f * s;
    const float countSize = 0.1f * s;
    float height = nameSize * 1.2f + s;
    const bool counted = count >= 1;
    if (counted) height += countSize * 1.2f;
    setContentSize(eng::Size(s, height));
    setAnchorPoint(eng::Vec2(0, 1));

    // The square, its top-left corner at (0, height).
    MaskedView* square = MaskedView::create();
    if (square) {
        square->round(eng::Rect(0, height, s, s), 0.2f * s, MaskedView::AllCorners);
        if (BackgroundColorView* fill = BackgroundColorView::create()) {
            fill->fillColor = Utils::ColorManager::colorForColorStruct(backgroundColor);
            fill->setFrame(eng::Rect(0, s, s, s));
            square->getMaskedNode()->addChild(fill, -1);
        }
        if (character) {
            ForwardRefPtr<OpenGL2TextureImage> image = OpenGL2TextureImage::create();
            image->width = static_cast<int>(s);
            image->height = static_cast<int>(s);
            if (ForwardRefPtr<Utils::UCGContext> context = image->getContextToDrawTexture()) {
                character->updateSizes(0.8f * s / 0.45f);
                character->loadSprites();
                // The body column is 0.8 s wide: centred, its bottom on the square's.
                character->drawPortraitInContext(context, eng::Rect(0.1f * s, 0.2f * s, 0.8f * s, 0.8f * s),
                                                 mirrored);
                image->createTexture();
            }
            if (image->renderTarget) {
                eng::Sprite* portrait = eng::Sprite::createWithTexture(image->renderTarget->texture());
                portrait->setFlippedY(true);
                portrait->setBlendFunc(eng::BlendFunc::ALPHA_PREMULTIPLIED);
                portrait->setContentSize(eng::Size(s, s));
                portrait->setAnchorPoint(eng::Vec2(0, 0));
                square->getMaskedNode()->addChild(portrait);
            }
        }
        if (overlay) {
            if (BackgroundColorView* shade = BackgroundColorView::create()) {
                shade->fillColor = eng::Color4F(overlayColor.r, overlayColor.g, overlayColor.b, 0.8f);
                shade->setFrame(eng::Rect(0, s, s, s));
                square->getMaskedNode()->addChild(shade, 1);
            }
        }
        addChild(square);
    }

    const float nameTop = height - (0.03f * s + s);
    if (eng::Label* label =
            ApplicationUtils::createLabel(name, "sans-serif-black", nameSize, eng::Size(0, 0),
                                          eng::TextHAlignment::Center, eng::TextVAlignment::Top)) {
        label->setTextColor(ButtonLabels::bytes(textColor));
        label->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
        label->setPosition(eng::Vec2(s / 2, nameTop));
        addChild(label);
    }
    if (counted) {
        if (ElementCountView* victories = ElementCountView::create()) {
            victories->setType(ElementViewTypeVictory);
            victories->setFont("fonts/hanzi2.TTF", countSize);
            victories->setTextColor(textColor);
            victories->setCountSimple(count);
            victories->update();
            const eng::Size size = victories->minimumSize();
            const float countTop = nameTop - (0.15f * s + 0.02f * s);
            victories->setFrame(eng::Rect(s / 2 - size.width / 2, countTop, size.width, size.height));
            addChild(victories);
        }
    }
}
