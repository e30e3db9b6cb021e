/*
 * Fills a mode tile with its controls and sends their clicks to a level, the level list or the
 * reward popup. Wherever both `world` and `season` are set, the world wins. `createElements` must
 * run before `layoutCount`, which reads the font size and title label it leaves behind. The title
 * and reward button go into the mask's node, while the play and grid buttons are direct children
 * of the tile. Playing falls back to the level list when there is no level to start.
 */
#include "app/home/GameModeView.h"

#include "app/home/ModeViewNewBadge.h"
#include "app/levels/LevelBasedModePopup.h"
#include "app/levels/LevelLauncher.h"
#include "app/seasons/SeasonModeRewardPopupView.h"
#include "core/colors/ColorManager.h"
#include "core/localization/LocalizationManager.h"
#include "core/metrics/ScreenManager.h"
#include "core/settings/SettingsManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/text/Label.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/WorldDescriptor.h"
#include "model/seasons/SeasonDescriptor.h"
#include "model/world/WorldManager.h"
#include "themes/character/CharacterTheme.h"
#include "themes/level/Theme.h"
#include "themes/manager/ThemeManager.h"
#include "ui/buttons/IconSpriteMaskedButtonWithBackground.h"
#include "ui/buttons/SpriteMaskedButtonWithBackground.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/MaskedView.h"

namespace {

const char kCountFont[] = "fonts/hanzi2.TTF";
const eng::Color4F kBlack(0, 0, 0, 1);
const eng::Color4F kWhite(1, 1, 1, 1);

float converted(float points) {
    return ScreenManager::sharedInstance()->convertFloat(points, 1.0f);
}

float converted(float shortScreen, float other) {
    return ScreenManager::sharedInstance()->convertFloatWithSmallScreenRatio(shortScreen, other);
}

}  // namespace

GameModeView* GameModeView::create() {
    return eng::createAutoreleased<GameModeView>();
}

bool GameModeView::init() {
    return ModeView::init();
}

float GameModeView::getCount() {
    if (world) return static_cast<float>(world->numberOfSpecialComplete());
    if (season) {
        // The season is loaded before its total is read, because this can be called before
        // `createElements` has done so.
        WorldManager::sharedInstance()->loadSeason(season);
        return static_cast<float>(season->numberOfSpecialComplete());
    }
    return 0.0f;
}

void GameModeView::createElements() {
    // The load has to come first: the test for the reward button below reads the season's gifts.
    if (!world && season) WorldManager::sharedInstance()->loadSeason(season);
    const float width = contentSize().width, height = contentSize().height;
    fontSize = converted(18, 20);
    SettingsManager* settings = SettingsManager::sharedInstance();

    // `top` is the upper limit of the space in which a lone play button is centred: the tile's
    // height, or the title's centre once there is a title. In a tile 200 high with a label 25
    // high, the title's centre and `top` are both 180.
    float top = height;
    if (!title.empty() && mask) {
        titleLabel = ApplicationUtils::createLabel(ApplicationUtils::toUppercase(title),
                                                   settings->boldFontName, fontSize, eng::Size(0, 0),
                                                   eng::TextHAlignment::Center, eng::TextVAlignment::Top);
        if (titleLabel) {
            titleLabel->enableShadow(eng::Color4B(0, 0, 0, 160), eng::Size(0, -0.1f * fontSize), 0);
            titleLabel->setTextColor(eng::Color4B(255, 255, 255, 255));
            mask->getMaskedNode()->addChild(titleLabel);
            titleLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            titleLabel->setPosition(eng::Vec2(width / 2, height - 0.8f * titleLabel->contentSize().height));
            top = titleLabel->position().y;
        }
    }

    // A season's reward button: a white square in the lower-left corner, 0.04 H from both edges.
    if (!world && season && !season->gifts.empty() && mask) {
        // The button needs a season with gifts and no world, so `openRewardList` has a season
        // whenever it is reached from here.
        rewardButton = SpriteMaskedButtonWithBackground::create();
        if (rewardButton) {
            mask->getMaskedNode()->addChild(rewardButton);
            rewardButton->setSprite("normal_reward.png", 0.7f);
            rewardButton->setBackgroundColors(kWhite, kBlack);
            rewardButton->cornerRadius = 0.6f * converted(16);
            // The y value is the 0.04 margin plus the button's own 0.2 side. In a tile 200 high
            // that gives x 8, y 48 and a side of 40.
            rewardButton->setFrame(eng::Rect(0.04f * height, 0.24f * height, 0.2f * height, 0.2f * height));
            rewardButton->clickCallback = [this](eng::Ref*) { openRewardList(); };
        }
    }

    // The play button: g high text on a 1.65 g high button.
    const float g = converted(30, 36);
    const float h = 1.65f * g;
    playButton = TextMaskedButtonWithBackground::create();
    if (playButton) {
        addChild(playButton);
        playButton->cornerRadius = 0.2f * h;
        playButton->setText(LocalizationManager::sharedInstance()->getLocalizedString("level.play"),
                            settings->boldFontName, g, 0);
        // With `g` 30 the button is 49.5 high and the padding is 11.7 a side, so its width is the
        // text's plus 23.4. The text must be set before the frame, because the width is measured
        // from it.
        const float padding = 0.6f * (h - g);
        playButton->setFrame(eng::Rect(0, 0, playButton->requiredTextSize().width + 2 * padding, h));
        playButton->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
        playButton->clickCallback = [this](eng::Ref*) { playLastLevel(); };
    }
    // The grid button takes this width too, so that the two stacked buttons line up.
    const float playWidth = playButton ? playButton->contentSize().width : 0.0f;

    if (listOnly == 0.0f) {
        gridButton = IconSpriteMaskedButtonWithBackground::create();
        if (gridButton) {
            addChild(gridButton);
            gridButton->setType(IconSprite::IconViewTypeGrid, 0.6f);
            gridButton->cornerRadius = 0.2f * h;
            gridButton->setFrame(eng::Rect(0, 0, playWidth, 0.6f * h));
            gridButton->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
            gridButton->clickCallback = [this](eng::Ref*) { openLevelList(); };
        }
    }

    const float border = converted(3);
    if (themed) {
        Theme* theme = ThemeManager::sharedInstance()->themeForType(0);
        // A theme without a character has no blood colour to offer, so the play button falls back
        // to black.
        const eng::Color4F blood =
            theme->character ? Utils::ColorManager::colorForColorStruct(theme->character->savedBloodColor)
                             : kBlack;
        if (playButton) {
            playButton->setColors(theme->buttonColor);
            playButton->setBackgroundColors(blood, ThemeManager::sharedInstance()->yellowColor);
            // The border is the fill colour with 0.2 taken off its components, which keeps the
            // edge visible against the fill.
            playButton->addBorder(border, Utils::ColorManager::addOffsetToComponentsOfColor(-0.2f, blood));
        }
        if (gridButton) {
            gridButton->setColors(theme->buttonColor);
            gridButton->setBackgroundColors(kBlack, theme->highlightColor);
        }
    } else {
        if (playButton) {
            // The background pair and the text pair are the reverse of each other, so the text
            // contrasts with the fill whichever of the two is in use.
            playButton->setBackgroundColors(kBlack, kWhite);
            playButton->setColors(kWhite, kBlack);
            playButton->addBorder(border, kBlack);
        }
        if (gridButton) {
            gridButton->setBackgroundColors(kBlack, kWhite);
            gridButton->setColors(kWhite, kBlack);
        }
    }

    if (gridButton) {
        // `L` is the grid button's height. Both buttons are anchored at their bottom edge, so the
        // grid button spans 0.5 to 1.5 `L` and the play button starts at 1.65 `L`, leaving a gap
        // of 0.15 `L`. With `h` 49.5, `L` is 29.7 and the gap about 4.5.
        const float L = 0.6f * h;
        gridButton->setPosition(eng::Vec2(width / 2, 0.5f * L));
        if (playButton) playButton->setPosition(eng::Vec2(width / 2, 1.65f * L));
    } else if (playButton) {
        // Alone, the play button is anchored at its centre instead, so that `top / 2` is its
        // middle: 90 when `top` is 180.
        playButton->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        playButton->setPosition(eng::Vec2(width / 2, top / 2));
    }
}

void GameModeView::layoutCount() {
    if (!countView || !countView->isVisible()) return;
    countView->setFont(kCountFont, 0.8f * fontSize);
    countView->update();
    // The size is measured only after the font is set and the view updated, otherwise it would
    // belong to the previous font. A minimum of 40 by 20 gives a frame of 48 by 24.
    const eng::Size m = countView->minimumSize();
    const eng::Size size(m.width + 0.4f * m.height, 1.2f * m.height);
    if (BackgroundColorView* background = countView->getBackground())
        background->cornerRadius = 0.2f * size.height;
    countView->setFrame(eng::Rect(0, 0, size.width, size.height));
    // Anchored at the middle of its right edge, the counter grows to the left as its number gets
    // longer and stays inside the tile.
    countView->setAnchorPoint(eng::Vec2(1.0f, 0.5f));
    const float width = contentSize().width, height = contentSize().height;
    if (titleLabel) {
        countView->setPosition(eng::Vec2(width - 0.8f * converted(16), titleLabel->position().y));
    } else {
        // Without a title the font size stands in for the label's height, which puts the counter
        // near the height a title would have.
        countView->setPosition(eng::Vec2(width, height - 0.8f * fontSize));
    }
}

void GameModeView::playLastLevel() {
    if (listOnly != 0.0f) {
        openLevelList();
        return;
    }
    WorldDescriptor* mode = world ? world : season;
    if (!mode) return;
    LevelDescriptor* level = mode->lastUnlockedLevel();
    // This path does not mark the badge here because `openLevelList` does it itself; the call
    // below serves only the case where a level starts.
    if (!level) {
        openLevelList();
        return;
    }
    markBadgeAsViewed();
    LevelLauncher::startLevel(level, false);
}

void GameModeView::openLevelList() {
    markBadgeAsViewed();
    LevelBasedModeType type;
    if (world) {
        // Positions count from 0, so this is the second world, the one that needs its own list
        // type.
        type = world->position == 1 ? LevelBasedModeTypeShuriken : LevelBasedModeTypeNormal;
    } else if (season) {
        type = LevelBasedModeTypeSeason;
    } else {
        return;
    }
    LevelBasedModePopup* popup = LevelBasedModePopup::create();
    if (!popup) return;
    popup->coveredView = popupOwner;
    popup->delegate = popupDelegate;
    // The popup gets the season only when no world is set, matching the type chosen above, and
    // gets it before `initWithType` so that it is in place when the popup is set up.
    if (!world) popup->season = season;
    popup->initWithType(type);
    popup->setTheme(ThemeManager::sharedInstance()->themeForType(0));
    popup->show(nullptr);
}

void GameModeView::openRewardList() {
    SeasonModeRewardPopupView* popup = SeasonModeRewardPopupView::create();
    if (!popup) return;
    popup->season = season;
    popup->setTheme(ThemeManager::sharedInstance()->themeForType(0));
    popup->show(nullptr);
}
