/*
 * Shows the seasons as a scrolling list and pays out star gifts while levels are played over it.
 * Initialising makes the header and registers two listeners; the layout then builds the tiles.
 * Both listeners start from the last played level and look for its season among the tiles, so an
 * event does nothing before the first layout or for a level outside the seasons. One refreshes the
 * tile's count, the other grants the gifts reached, marks each as claimed and stores it.
 */
#include "app/seasons/SeasonModePopup.h"

#include "app/home/GameModeView.h"
#include "app/registry/ScreenRegistry.h"
#include "app/seasons/SeasonModeRewardPopupViewReward.h"
#include "core/localization/LocalizationManager.h"
#include "core/metrics/ScreenManager.h"
#include "engine/event/EventDispatcher.h"
#include "model/events/ModelEvents.h"
#include "model/gifts/RandomGiftDescriptor.h"
#include "model/levels/LevelDescriptor.h"
#include "model/locks/ContentLockedDescriptor.h"
#include "model/records/CharacterDescriptor.h"
#include "model/seasons/SeasonDescriptor.h"
#include "model/seasons/SeasonGiftDescriptor.h"
#include "model/world/WorldManager.h"
#include "themes/level/Theme.h"
#include "themes/manager/ThemeManager.h"
#include "ui/bars/HeaderBarView.h"
#include "ui/bars/TitleBarView.h"
#include "ui/views/NodeWithTopPadding.h"
#include "ui/views/ScrollViewContainerWithBottomPadding.h"
#include "ui/views/ViewUtils.h"

#include <memory>

SeasonModePopup* SeasonModePopup::create() {
    return eng::createAutoreleased<SeasonModePopup>();
}

SeasonModePopup::~SeasonModePopup() {
    // Both callbacks capture this popup, so they must be taken off before it is gone; each is
    // removed from the dispatcher it was added to.
    if (hiddenSceneListener) eng::EventDispatcher::instance()->removeEventListener(hiddenSceneListener);
    if (levelListener && levelDispatcher_) levelDispatcher_->removeEventListener(levelListener);
}

bool SeasonModePopup::init() {
    if (!PopupView::init()) return false;
    fullScreen = true;
    createGDPRBannerEvent();
    header = HeaderBarView::createForListPopup(this, contentNode);
    if (header) header->title = LocalizationManager::sharedInstance()->getLocalizedString("seasons.title");
    hiddenSceneListener = eng::EventDispatcher::instance()->addCustomEventListener(
        kLevelSceneHiddenEvent, [this](eng::EventCustom*) {
            if (GameModeView* tile = itemFromLastLevel()) tile->updateCount();
        });
    levelDispatcher_ = &ModelEvents::dispatcher();
    levelListener = levelDispatcher_->addCustomEventListener(WorldManager::kLevelEvent, [this](eng::EventCustom*) {
        if (GameModeView* tile = itemFromLastLevel()) claimRewards(tile->season);
    });
    return true;
}

void SeasonModePopup::setTheme(Theme* newTheme) {
    PopupView::setTheme(newTheme);
    if (header && newTheme) header->setTextColor(newTheme->menuTextColor);
}

void SeasonModePopup::layoutFullScreen(const eng::Size& size) {
    const float W = size.width, H = size.height;
    // Stays 0 without a header, and the list then takes the full height.
    float hH = 0.0f;
    if (header) {
        header->layout(W);
        header->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
        header->setPosition(eng::Vec2(W / 2, H));
        hH = header->contentSize().height;
    }

    // A second layout builds the list anew rather than stacking another one over it.
    if (container) container->removeFromParent();
    // The old tiles left with the old container; the list is cleared before the early return below
    // so that no lookup meets a stale pointer.
    tiles.clear();
    container = ScrollViewContainerWithBottomPadding::create();
    if (!container) return;
    contentNode->addChild(container);
    const float m = ScreenManager::sharedInstance()->convertFloat(10, 1.0f);
    const float tw = W - 2 * m;
    // With W = 320 and m = 10 a tile is 300 wide and 180 high; three seasons make a total of 3 ×
    // 190 = 570.
    const float th = 0.6f * tw;
    float total = 0.0f;
    for (SeasonDescriptor* season : WorldManager::sharedInstance()->seasons) {
        GameModeView* tile = GameModeView::create();
        if (!tile) continue;
        tile->season = season;
        tile->pictureName = season->picture;
        tile->title = season->name;
        tile->addCount(ElementViewTypeGoldStar);
        container->contentWidget->addChild(tile);
        tiles.push_back(tile);
        total += m + th;
    }
    container->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    container->setContentSize(eng::Size(tw, H - hH));
    container->setPosition(eng::Vec2(W / 2, H - hH));
    container->updateContentHeight(total);
    // y runs upwards, so the first season starts at the full height: for three tiles of 180 with a
    // gap of 10 the tops are 570, 380 and 190, and the last tile ends 10 above the bottom.
    float top = total;
    for (GameModeView* tile : tiles) {
        tile->setFrame(eng::Rect(0, top, tw, th));
        top -= m + th;
    }
}

void SeasonModePopup::updateForBanners() {
    PopupView::updateForBanners();
    if (!container) return;
    container->updateTopPadding(ViewUtils::completeTopPadding());
    container->updateBottomPadding(ViewUtils::completeBottomPadding());
}

void SeasonModePopup::titleBarViewRightButtonAction(TitleBarView* bar) {
    (void)bar;
    hide();
}

GameModeView* SeasonModePopup::itemFromLastLevel() const {
    LevelDescriptor* last = WorldManager::sharedInstance()->lastLevel;
    if (!last || !last->world) return nullptr;
    // Compares addresses, not keys: the level must point at the very descriptor a tile was given.
    for (GameModeView* tile : tiles)
        if (tile->season && static_cast<WorldDescriptor*>(tile->season) == last->world) return tile;
    return nullptr;
}

void SeasonModePopup::claimRewards(SeasonDescriptor* season) {
    if (!season) return;
    WorldManager* manager = WorldManager::sharedInstance();
    // Read once for the whole walk: with 12 stars, unclaimed gifts at 5 and 10 pass the test below
    // and one at 15 waits.
    const int stars = season->numberOfSpecialComplete();
    Theme* levelTheme = ThemeManager::sharedInstance()->themeForType(0);
    // A copy: granting runs listeners, which must not change what is being walked.
    const std::vector<SeasonGiftDescriptor*> gifts = season->gifts;
    for (SeasonGiftDescriptor* gift : gifts) {
        if (!gift || gift->claimed || gift->starsNeeded > stars) continue;
        // Marked first: a listener of the grant that stores a level comes back here and must not
        // grant the same gift twice.
        gift->claimed = true;
        if (gift->giftType == GiftTypeRandomCharacter) {
            if (CharacterDescriptor* character = SeasonModeRewardPopupViewReward::characterFor(*gift)) {
                ScreenRequest request;
                request.character = character;
                // Asked before the unlock below, so that it tells whether the character was still
                // locked when the gift came.
                request.markedNew = character->lock && character->lock->locked();
                request.theme = theme;
                ScreenRegistry::open(ShellScreen::Character, request);
                manager->unlockCharacter(character);
            }
        } else {
            // The record goes with the reward popup that shows it.
            std::shared_ptr<RandomGiftDescriptor> record(
                RandomGiftDescriptor::gift(gift->giftType, gift->powerUpType, gift->amount, 0, ""));
            // Granted before the popup is asked for, so the grant does not depend on whether the
            // screen opens.
            record->claim(false);
            ScreenRequest request;
            request.gift = record;
            request.theme = levelTheme;
            ScreenRegistry::open(ShellScreen::Reward, request);
        }
        // Stored after the grant, one gift at a time; a character gift without a match gets here
        // as well.
        manager->persistSeasonGiftDescriptor(gift);
    }
}
