/*
 * Builds a card bottom-up from whatever mode texts and picture its fields hold. The layout throws
 * away the nodes of its previous run and makes new ones, so it can run again after a width, theme
 * or text change. The description is measured first, since its wrapped height decides where the
 * picture window starts, and the window's top in turn gives the title's place and the returned
 * card height. The fields `pictureStyle`, `title`, `description` and `pictureName` are read only
 * during the layout, so they must be set before it runs.
 */
#include "app/home/GameModePopupView.h"

#include "app/common/LoadMessageAd.h"
#include "core/metrics/ScreenManager.h"
#include "core/settings/SettingsManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "themes/level/Theme.h"
#include "ui/buttons/ButtonLabels.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/MaskedView.h"
#include "ui/views/NodeWithTopPadding.h"
#include "ui/views/SpriteWithRatio.h"

namespace {

float smallScreen(float points) {
    return ScreenManager::sharedInstance()->convertFloatWithSmallScreenFactor(points);
}

eng::Label* wrappedLabel(const std::string& text, const std::string& font, float size, float width) {
    eng::Label* label = ApplicationUtils::createLabel(text, font, size, eng::Size(width, 0),
                                                      eng::TextHAlignment::Center, eng::TextVAlignment::Top);
    // The label has a fixed width and height 0, so long text wraps and the label grows downwards
    // in lines; the layout relies on that grown height when it stacks the card.
    if (label) label->setOverflow(eng::Label::Overflow::ResizeHeight);
    return label;
}

}  // namespace

GameModePopupView* GameModePopupView::create() {
    return eng::createAutoreleased<GameModePopupView>();
}

bool GameModePopupView::init() {
    if (!PopupView::init()) return false;
    LoadMessageAd::open();
    onTop = true;
    createQuit();
    return true;
}

float GameModePopupView::layoutContent(float w) {
    const float p10 = smallScreen(10), p15 = smallScreen(15);
    SettingsManager* settings = SettingsManager::sharedInstance();
    // `pictureSprite` is missing here because it is a child of the mask and leaves the tree with
    // it. All four pointers are then cleared, so a creation that fails below leaves null instead
    // of a removed node.
    for (eng::Node* old : {static_cast<eng::Node*>(pictureMask), static_cast<eng::Node*>(titleLabel),
                           static_cast<eng::Node*>(descriptionLabel)})
        if (old) old->removeFromParent();
    pictureMask = nullptr;
    pictureSprite = nullptr;
    titleLabel = nullptr;
    descriptionLabel = nullptr;

    if (quitButton) {
        BackgroundColorView* disc = quitButton->getBackground();
        if (disc) {
            disc->fillColor = eng::Color4F(1, 1, 1, 1);
            disc->round = true;
            disc->update();
        }
    }

    // For a card 300 wide the window is 225 high in style 1 and 210 in the other styles.
    const float h = (pictureStyle == 1 ? 0.75f : 0.7f) * w;
    pictureMask = MaskedView::create();
    if (pictureMask) {
        pictureMask->rect(eng::Rect(0, h, w, h));
        pictureMask->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
        contentNode->addChild(pictureMask);
        pictureSprite = eng::Sprite::create(pictureName);
        // A picture that cannot be loaded is replaced by an empty sprite, so the card still keeps
        // its window and its texts.
        if (!pictureSprite) pictureSprite = eng::Sprite::create();
        if (pictureSprite) {
            pictureMask->getMaskedNode()->addChild(pictureSprite);
            const eng::Rect window(0, 0, w, h);
            if (pictureStyle == 1) {
                pictureSprite->setAnchorPoint(eng::Vec2(0, 0));
                pictureSprite->setPosition(eng::Vec2(0, 0));
                SpriteWithRatio::fitSpriteWidth(pictureSprite, w);
            } else if (pictureStyle == 2) {
                // The anchor and position are set after the fit, so they have the last word on
                // where the picture sits.
                SpriteWithRatio::fitSpriteInRect(pictureSprite, window, true);
                pictureSprite->setAnchorPoint(eng::Vec2(0, 0));
                pictureSprite->setPosition(window.origin);
            } else {
                SpriteWithRatio::fitSpriteInRect(pictureSprite, window, true);
            }
        }
    }

    const float titleSize = smallScreen(22);
    titleLabel = wrappedLabel(ApplicationUtils::toUppercase(title), settings->boldFontName, titleSize,
                              w - 2 * quitSize());
    if (titleLabel) {
        titleLabel->setTextColor(eng::Color4B(255, 255, 255, 255));
        // The shadow's offset follows the font size: at size 22 it falls 2.2 below the text.
        titleLabel->enableShadow(eng::Color4B(0, 0, 0, 160), eng::Size(0, -0.1f * titleSize), 0);
        contentNode->addChild(titleLabel);
    }
    descriptionLabel = wrappedLabel(ApplicationUtils::toUppercase(description), settings->fontName,
                                    smallScreen(20), w - 2 * p15);
    float descriptionHeight = 0;
    if (descriptionLabel) {
        descriptionLabel->setTextColor(
            ButtonLabels::bytes(theme ? theme->menuTextColor : eng::Color4F(0, 0, 0, 1)));
        descriptionLabel->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
        descriptionLabel->setPosition(eng::Vec2(w / 2, p10));
        contentNode->addChild(descriptionLabel);
        descriptionHeight = descriptionLabel->contentSize().height;
    }

    // One `p10` lies below the description and one above it. With `p10` 10, a description 48 high
    // and a window 210 high, the window starts at 68 and the card ends at 278. Without a
    // description label the window starts at 20.
    const float windowBottom = 2 * p10 + descriptionHeight;
    if (pictureMask) pictureMask->setPosition(eng::Vec2(w / 2, windowBottom));
    const float top = windowBottom + h;
    if (titleLabel) {
        if (pictureStyle == 1) {
            titleLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            titleLabel->setPosition(eng::Vec2(w / 2, top - h / 2));
        } else {
            // Hung from its top edge, a title of several lines grows down into the picture and not
            // out of the card.
            titleLabel->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
            titleLabel->setPosition(eng::Vec2(w / 2, top - 0.2f * titleSize));
        }
    }
    return top;
}
