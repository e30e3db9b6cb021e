/*
 * Builds a card for one skin or sword and carries out its single button. layoutContent creates the
 * nodes, draws the picture and then stacks everything from the bottom up, because the height of
 * the wrapped subtitle is known only once it exists. The picture, the texts and grant look at the
 * character first and use the sword only without one. The select button makes an item current at
 * once; the claim button first asks for a rewarded video, and grant runs only when the reward was
 * earned.
 */
#include "screens/rewards/CharacterPopupView.h"

#include "app/common/DrawnPictures.h"
#include "app/home/MainScreenScene.h"
#include "core/colors/ColorManager.h"
#include "core/drawing/UCGDrawing.h"
#include "core/graphics/OpenGL2TextureImage.h"
#include "core/localization/LocalizationManager.h"
#include "core/metrics/ScreenManager.h"
#include "core/settings/SettingsManager.h"
#include "core/sound/SoundManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/base/Log.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "model/records/CharacterDescriptor.h"
#include "model/records/SwordDescriptor.h"
#include "model/world/WorldManager.h"
#include "screens/common/CardParts.h"
#include "themes/character/CharacterTheme.h"
#include "themes/level/Theme.h"
#include "themes/manager/ThemeManager.h"
#include "themes/swords/SwordTheme.h"
#include "ui/buttons/ButtonLabels.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"
#include "ui/buttons/TitleIconSpriteMaskedButtonWithBackground.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/MaskedView.h"
#include "ui/views/NodeWithTopPadding.h"
#include "ui/views/SpriteWithRatio.h"

#include <cmath>

namespace {

float points(float value) {
    return ScreenManager::sharedInstance()->convertFloat(value, 1);
}
float smallScreen(float value) {
    return ScreenManager::sharedInstance()->convertFloatWithSmallScreenFactor(value);
}

// The "NEW" ribbon across the picture's top-left corner, for a picture W wide.
eng::Node* newRibbon(float W) {
    // The strip is black, half the picture's width and a tenth of it high; the band and the label
    // are its children, so they turn with it.
    BackgroundColorView* ribbon = BackgroundColorView::create();
    if (!ribbon) return nullptr;
    ribbon->fillColor = eng::Color4F(0, 0, 0, 1);
    ribbon->setFrame(eng::Rect(0, 0.1f * W, 0.5f * W, 0.1f * W));
    ribbon->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    if (BackgroundColorView* band = BackgroundColorView::create()) {
        band->fillColor = ThemeManager::sharedInstance()->yellowColor;
        // Frames start at the top-left corner with y up, so the band leaves 0.01 W of black above
        // and below it: for W = 300 the strip is 30 high and the band runs from 3 to 27.
        band->setFrame(eng::Rect(0, 0.09f * W, 0.5f * W, 0.08f * W));
        ribbon->addChild(band);
    }
    if (eng::Label* label =
            ApplicationUtils::createLabel(LocalizationManager::sharedInstance()->getLocalizedString("NEW"),
                                          CardParts::kNumberFont, 0.07f * W, eng::Size(0, 0),
                                          eng::TextHAlignment::Center, eng::TextVAlignment::Center)) {
        label->setTextColor(eng::Color4B(0, 0, 0, 255));
        label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        label->setPosition(eng::Vec2(0.25f * W, 0.05f * W));
        ribbon->addChild(label, 2);
    }
    // Close enough to the corner for the turned strip to run past both edges, where the picture's
    // mask cuts it. For W = 300 the centre is 27 from each edge, while half the strip reaches
    // about 53 along each axis.
    ribbon->setPosition(eng::Vec2(0.09f * W, W - 0.09f * W));
    ribbon->setRotation(-45);
    return ribbon;
}

}  // namespace

CharacterPopupView* CharacterPopupView::create() {
    return eng::createAutoreleased<CharacterPopupView>();
}

// Returns the height of the content, which is the picture's top edge. The item, its flags and the
// theme must be set before this runs.
float CharacterPopupView::layoutContent(float W) {
    CardParts::whiteQuitDisc(this);
    const float m = points(10), n = points(15);
    SettingsManager* settings = SettingsManager::sharedInstance();
    LocalizationManager* texts = LocalizationManager::sharedInstance();

    picture = MaskedView::create();
    if (picture) {
        picture->rect(eng::Rect(0, W, W, W));
        // Anchored at the bottom centre, so the position set later is the middle of the picture's
        // lower edge.
        picture->setAnchorPoint(eng::Vec2(0.5f, 0));
        contentNode->addChild(picture);
        if (markedNew) {
            ribbon = newRibbon(W);
            // The high order keeps the ribbon above the portrait or sword, which are added after
            // it.
            if (ribbon) picture->getMaskedNode()->addChild(ribbon, 10);
        }
    }

    const float hc = std::round(smallScreen(55));
    const float wb = W - 2 * m;
    // The two kinds of button exclude each other: this one with claimable, the select button
    // further down without it. Both end up in the same field for the layout.
    if (claimable) {
        TitleIconSpriteMaskedButtonWithBackground* claimButton = CardParts::claimButton(this, wb, hc);
        if (claimButton) {
            claimButton->clickCallback = [this](eng::Ref*) { claim(); };
            contentNode->addChild(claimButton);
            button = claimButton;
        }
    }

    // drawPicture uses the picture without checking it, so this test has to stay.
    if (picture) drawPicture(W);

    std::string name;
    if (character) name = character->name;
    else if (sword) name = sword->name;
    // The name is limited to 0.7 W, for example 210 on a card 300 wide, and is left empty when
    // there is no item.
    nameLabel = CardParts::wrappedLabel(ApplicationUtils::toUppercase(name), CardParts::kNumberFont, 0.09f * W,
                                        0.7f * W);
    if (nameLabel) {
        nameLabel->enableShadow(eng::Color4B(0, 0, 0, 160), eng::Size(0, -0.009f * W), 0);
        nameLabel->setTextColor(eng::Color4B(255, 255, 255, 255));
        nameLabel->setAnchorPoint(eng::Vec2(0.5f, 1));
        contentNode->addChild(nameLabel, 2);
    }

    const std::string subtitle = character ? texts->getLocalizedString("character.new")
                                 : sword   ? texts->getLocalizedString("sword.new")
                                           : std::string();
    subtitleLabel = CardParts::wrappedLabel(subtitle, settings->fontName, points(20), W - 2 * n);
    if (subtitleLabel) {
        if (theme) subtitleLabel->setTextColor(ButtonLabels::bytes(theme->menuTextColor));
        contentNode->addChild(subtitleLabel);
    }

    if (!claimable) {
        // Slightly lower than the claim button, 50 points against 55 before scaling; the layout
        // therefore reads the height from the button itself.
        const float hs = std::round(smallScreen(50));
        TextMaskedButtonWithBackground* selectButton = TextMaskedButtonWithBackground::create();
        if (selectButton) {
            selectButton->clickCallback = [this](eng::Ref*) { select(); };
            selectButton->cornerRadius = innerCornerRadius;
            selectButton->setText(texts->getLocalizedString("character.select"), settings->boldFontName,
                                  0.5f * hs, 0);
            CardParts::paintCardButton(selectButton);
            selectButton->setFrame(eng::Rect(0, hs, wb, hs));
            selectButton->setAnchorPoint(eng::Vec2(0, 0));
            contentNode->addChild(selectButton);
            button = selectButton;
        }
    }

    // From the bottom: the button, the subtitle, the picture with the name inside its top.
    const float buttonHeight = button ? button->contentSize().height : 0.0f;
    // A missing part counts as zero height, but its margin stays.
    const float subtitleHeight = subtitleLabel ? subtitleLabel->contentSize().height : 0.0f;
    if (button) button->setPosition(eng::Vec2(m, m));
    if (subtitleLabel) subtitleLabel->setPosition(eng::Vec2(W / 2, 2 * m + buttonHeight));
    // With m = 10, a button of 50 and a subtitle of 24, the subtitle is placed at 70 and the
    // picture at 104. For W = 300 the top is then 404 and the name hangs from 395.9, over the
    // picture.
    const float pictureBottom = 3 * m + buttonHeight + subtitleHeight;
    if (picture) picture->setPosition(eng::Vec2(W / 2, pictureBottom));
    const float top = pictureBottom + W;
    if (nameLabel) nameLabel->setPosition(eng::Vec2(W / 2, top - 0.027f * W));

    // Only the card that offers a video delays its quit button.
    if (claimable) delayQuitButton();
    if (panel) panel->setScale(0.75f);
    return top;
}

// The background goes in first, then either the portrait or the rays with the sword. A skin or
// sword without a theme leaves just the background.
void CharacterPopupView::drawPicture(float W) {
    eng::Node* inside = picture->getMaskedNode();
    ForwardRefPtr<Utils::UCGContext> context = Utils::UIGraphicsGetCurrentContext(inside);
    if (context) {
        if (theme) Utils::UCGContextSetFillColorWithColor(context.get(), Utils::ColorManager::colorForColorStruct(theme->backgroundColor));
        Utils::UCGContextFillRect(context.get(), eng::Rect(0, 0, W, W));
    }
    if (character) {
        if (!character->theme || !context) return;
        const float p = 0.55f * W;
        // The sizes are updated before the sprites are loaded and drawn. For W = 300 the
        // portrait's side p is 165 and the theme is given about 366.7.
        character->theme->updateSizes(p / 0.45f);
        character->theme->loadSprites();
        // The portrait is centred across the picture and its square ends at y = W: for W = 300 it
        // starts at x 67.5 and y 135.
        character->theme->drawPortraitInContext(context, eng::Rect((W - p) / 2, W - p, p, p), false);
        return;
    }
    if (!sword || !sword->theme) return;
    // The rays are rendered once into a texture of the picture's side.
    const float S = W;
    ForwardRefPtr<OpenGL2TextureImage> image = OpenGL2TextureImage::create();
    // Without an image or its context the rays are left out and the sword is still drawn.
    if (image) {
        // The texture's sides are whole numbers, so a fractional width is cut down: 300.5 gives
        // 300.
        image->width = static_cast<int>(S);
        image->height = static_cast<int>(S);
        if (ForwardRefPtr<Utils::UCGContext> rays = image->getContextToDrawTexture()) {
            DrawnPictures::addRays(rays->getDrawable(), eng::Vec2(S / 2, S / 2), 0.7f * W);
            image->createTexture();
            eng::Sprite* burst = DrawnPictures::spriteOf(image.get());
            burst->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            burst->setPosition(eng::Vec2(W / 2, W / 2));
            // Added before the sword and the star, so that they lie over the rays.
            inside->addChild(burst);
        }
    }
    DrawnPictures::addSwordAndStar(inside, sword->theme, S, 0.95f);
}

// Changes only what is current and unlocks nothing, so the opener must have granted the item
// already.
void CharacterPopupView::select() {
    WorldManager* world = WorldManager::sharedInstance();
    if (!character && !sword) {
        eng::log("CharacterPopupView: nothing to select (no character and no sword)");
        return;
    }
    if (character) world->setCurrentCharacter(character);
    if (sword) world->setCurrentSword(sword);
    SoundManager::sharedInstance()->playIAP();
    hide();
}

void CharacterPopupView::claim() {
    if (!character && !sword) {
        eng::log("CharacterPopupView: nothing to claim (no character and no sword)");
        return;
    }
    // Names the item for the ad request with its kind in front: a skin named Ninja gives
    // "character:Ninja".
    const std::string resource = character ? "character:" + character->name : "sword:" + sword->name;
    // The answer uses this popup through a plain pointer. Passing the popup as the last argument
    // ties the request to it, so no answer arrives after it has left the stage.
    MainScreenScene::showRewardedInterstitial(
        "gift_mfzs", [](bool) {},
        [this](bool rewarded) {
            // Without a reward nothing changes and the card stays open, so the player can try
            // again or close it.
            if (rewarded) grant();
        },
        resource, 1, level, this);
}

// Runs only after a rewarded video. The item is unlocked before it becomes current, and the popup
// hides last, once the world is up to date.
void CharacterPopupView::grant() {
    WorldManager* world = WorldManager::sharedInstance();
    if (character) {
        world->unlockCharacter(character);
        world->setCurrentCharacter(character);
    } else if (sword) {
        world->unlockSword(sword);
        world->setCurrentSword(sword);
    }
    SoundManager::sharedInstance()->playIAP();
    hide();
}
