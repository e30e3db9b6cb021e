/*
 * Lays out the home menu from the top down (title bar, two tiles, a pager of level modes with
 * arrows, two more tiles in a scroll area) and keeps it current. init builds everything once, then
 * registers listeners that refresh star counts, badges, padding and the skins tile. Tiles and
 * buttons open popups with this view as delegate, and their callbacks move visibilityCount, as do
 * the level scene events. hiddenNode is shown again only when that count is back at 0 or above, so
 * each hide needs its matching show.
 */
#include "app/home/MainScreenView.h"

#include "app/common/BulletPattern.h"
#include "app/home/GameModePopupView.h"
#include "app/home/GameModeView.h"
#include "app/home/MenuModeView.h"
#include "app/home/SkinMenuModeView.h"
#include "app/registry/ScreenRegistry.h"
#include "app/seasons/SeasonModePopup.h"
#include "app/settings/SettingsView.h"
#include "core/colors/ColorManager.h"
#include "core/localization/LocalizationManager.h"
#include "core/metrics/DeviceInfo.h"
#include "core/metrics/ScreenManager.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/PageView.h"
#include "model/events/EventManager.h"
#include "model/events/LocalizationDescriptor.h"
#include "model/events/ModelEvents.h"
#include "model/events/OperationDescriptor.h"
#include "model/locks/ContentLockedDescriptor.h"
#include "model/world/WorldManager.h"
#include "services/consent/GDPRManager.h"
#include "services/publisher/VaroManager.h"
#include "themes/manager/ThemeManager.h"
#include "ui/bars/TitleBarView.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/NodeWithTopPadding.h"
#include "ui/views/ScrollViewContainerWithBottomPadding.h"
#include "ui/views/ViewUtils.h"

#include <cstdio>
#include <iterator>
#include <string>

namespace {

constexpr const char* kLevelSceneShown = "game_scene_will_be_shown_notification";
constexpr const char* kLevelSceneHidden = "game_scene_will_be_hidden_notification";
constexpr const char* kServerDateEvent = "did_update_last_server_date_notification";
const eng::Color4F kBlack(0, 0, 0, 1);
const eng::Color4F kWhite(1, 1, 1, 1);

std::string numbered(const char* format, int number) {
    char text[64];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

Theme* levelTheme(int type) {
    return ThemeManager::sharedInstance()->themeForType(type);
}

// One level-mode page of the browser.
struct ModePage {
    const char* picture;
    // Index for worldAtIndex, not the page number: the pages use worlds 0, 1, 3, 4 and 2 in that
    // order.
    int worldIndex;
    bool themed;
    const char* eventName;
    const char* badgeKey;
    // A pointer to member, so the table can be set up without a WorldManager; init reads the lock
    // from the instance. Null marks a page without a lock.
    ContentLockedDescriptor* WorldManager::*lock;
    bool listOnly;
};

// The row order is the page order, and the titles array in init has to follow it: row 2, counted
// from 0, is the hostage page and takes titles[2].
const ModePage kModePages[] = {
    {"classic_mode_main.png", 0, true, "Open Classic", "", nullptr, false},
    {"grenade_mode_main.png", 1, false, "Open grenades", "GRENADE_MODE_BADGE",
     &WorldManager::grenadeContentLocked, false},
    {"hostage_mode_main.png", 3, false, "Open hostages", "HOSTAGE_MODE_BADGE",
     &WorldManager::hostageContentLocked, false},
    {"backfire_mode_main.png", 4, false, "Open backfire", "BACKFIRE_MODE_BADGE",
     &WorldManager::backfireContentLocked, false},
    {"mission_mode_main.png", 2, false, "Open missions", "MISSION_MODE_BADGE",
     &WorldManager::missionsContentLocked, true},
};

}  // namespace

MainScreenView* MainScreenView::create() {
    return eng::createAutoreleased<MainScreenView>();
}

// Returns false as soon as a node it cannot do without is missing. The two arrows and their
// backdrops are the exception: the menu is built without them if they cannot be made.
bool MainScreenView::init() {
    if (!eng::Layer::init()) return false;
    const eng::Size screen = DeviceInfo::getInstance()->visibleSize;
    const float W = screen.width, H = screen.height;
    setContentSize(screen);

    ScreenManager* metrics = ScreenManager::sharedInstance();
    LocalizationManager* strings = LocalizationManager::sharedInstance();
    WorldManager* worlds = WorldManager::sharedInstance();
    const float hb = metrics->convertFloatWithSmallScreenFactor(45);
    const float m = metrics->convertFloatWithSmallScreenRatio(28, 10);
    gap = metrics->convertFloatWithSmallScreenRatio(8, 10);
    const float g = gap;
    const float ht = metrics->convertFloatWithAllScreenRatios(55, 65, 75);
    const float hp = metrics->convertFloatWithAllScreenRatios(110, 150, 160);
    const float hs = metrics->convertFloatWithAllScreenRatios(65, 75, 85);
    const float border = metrics->convertFloat(2, 1.0f);
    // Two tiles and half a gap fill the width between the margins: with W 375, m 28 and g 8 each
    // tile is (375 - 56 - 4) / 2 = 157.5 wide.
    const float tw = (W - 2 * m - g / 2) / 2;
    const float pw = (W - 2 * m) * metrics->selectFloat(0.8f, 0.85f);
    // The strip left free on each side of the page, where the arrows are centred. With W 375, m 28
    // and the 0.8 share, pw is 255.2 and sw 59.9.
    const float sw = (W - pw) / 2;
    const float n = sw * metrics->selectFloat(0.5f, 1.1f);
    const float backdropWidth = sw * metrics->selectFloat(0.5f, 0.8f);

    const eng::Color4F fill = Utils::ColorManager::colorForHex("68d3ff");
    createBulletPatternBackground(this, fill, Utils::ColorManager::addUIColorToUIColorWithAlpha(kBlack, fill, 0.02f),
                                  Utils::ColorManager::addUIColorToUIColorWithAlpha(kWhite, fill, 0.35f));

    // Everything but the background hangs below this node, so updateForBanners can adjust it all
    // for the top padding while the pattern keeps its place.
    paddingContainer = NodeWithTopPadding::create();
    if (!paddingContainer) return false;
    addChild(paddingContainer);
    paddingContainer->setContentSize(screen);
    paddingContainer->setInitialPosition(eng::Vec2(0, H));

    settingsButton = IconSpriteButtonWithHighlightedAlpha::create();
    if (!settingsButton) return false;
    settingsButton->setType(IconSprite::IconViewTypeSettings, 0.6f);
    settingsButton->setColor(kBlack);
    settingsButton->clickCallback = [this](eng::Ref*) { openSettings(); };
    paddingContainer->addChild(settingsButton);

    titleBar = TitleBarView::create();
    if (!titleBar) return false;
    titleBar->addShopButton();
    titleBar->addCoins();
    titleBar->addTickets();
    paddingContainer->addChild(titleBar);

    topRow = eng::Node::create();
    scrollContainer = ScrollViewContainerWithBottomPadding::create();
    shopTile = MenuModeView::create();
    skinsTile = SkinMenuModeView::create();
    seasonsTile = MenuModeView::create();
    miniGamesTile = MenuModeView::create();
    if (!topRow || !scrollContainer || !shopTile || !skinsTile || !seasonsTile || !miniGamesTile) return false;
    paddingContainer->addChild(topRow);
    paddingContainer->addChild(scrollContainer);

    shopTile->pictureName = "shop_mode.png";
    shopTile->title = strings->getLocalizedString("shop.title");
    shopTile->centredTitle = true;
    shopTile->clickAction = [this](eng::Ref*) { openShop(); };
    skinsTile->pictureName = "skin_mode_v2.png";
    skinsTile->title = strings->getLocalizedString("skins.title");
    skinsTile->centredTitle = true;
    skinsTile->clickAction = [this](eng::Ref*) { openSkins(); };
    topRow->addChild(shopTile);
    topRow->addChild(skinsTile);

    seasonsTile->pictureName = "season_mode.png";
    seasonsTile->title = strings->getLocalizedString("seasons.title");
    seasonsTile->clickAction = [this](eng::Ref*) { openSeasons(); };
    seasonsTile->eventName = "Open seasons";
    // The number of seasons is part of the badge key: 3 seasons give SEASON_MODE_BADGE_3, and a
    // further season gives a new key.
    if (!worlds->seasons.empty())
        seasonsTile->badgeKey = numbered("SEASON_MODE_BADGE_%i", static_cast<int>(worlds->seasons.size()));
    seasonsTile->contentLock = worlds->seasonsContentLocked;
    seasonsTile->updateContentLock();
    miniGamesTile->pictureName = "games_mode.png";
    miniGamesTile->title = strings->getLocalizedString("games.title");
    miniGamesTile->clickAction = [this](eng::Ref*) { openMiniGames(); };
    scrollContainer->contentWidget->addChild(seasonsTile);
    scrollContainer->contentWidget->addChild(miniGamesTile);

    settingsButton->setFrame(eng::Rect(W - hb, H, hb, hb));
    titleBar->setFrame(eng::Rect(0, H - 0.1f * hb, W, hb));
    topRow->setAnchorPoint(eng::Vec2(0, 1));
    topRow->setContentSize(eng::Size(W, ht));
    // The y of a frame is its top edge. With hb 45 the title bar runs from 4.5 to 49.5 below the
    // top and this row starts at 54, which leaves 4.5 between them.
    topRow->setPosition(eng::Vec2(0, H - 1.2f * hb));
    shopTile->setFrame(eng::Rect(m, ht, tw, ht));
    shopTile->addBorder(border, kBlack);
    skinsTile->setFrame(eng::Rect(m + g / 2 + tw, ht, tw, ht));
    skinsTile->addBorder(border, kBlack);
    skinsTile->updateKiller();

    // Top edge of the pager: with H 667, hb 45, ht 55 and g 8 it is 667 - 54 - 55 - 8 = 550.
    const float yP = H - 1.2f * hb - ht - g;
    pageView = eng::PageView::create();
    if (!pageView) return false;
    pageView->setDirection(eng::ScrollView::Direction::HORIZONTAL);
    pageView->setTouchEnabled(true);
    pageView->setScrollBarEnabled(false);
    pageView->setBounceEnabled(true);
    // Pages are narrower than the screen; without clipping the neighbours stay visible in the side
    // strips.
    pageView->setClippingEnabled(false);
    pageView->setItemsMargin(g / 2);
    pageView->setContentSize(eng::Size(pw, hp));
    pageView->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    pageView->setPosition(eng::Vec2(W / 2, yP));
    paddingContainer->addChild(pageView);

    const float arrowY = yP - hp / 2;
    // The locals are captured by reference, so this helper must not outlive init. The backdrop
    // comes back through the reference parameter, which is left alone if no button could be made.
    auto arrow = [&](IconSprite::IconViewType type, float x, BackgroundColorView*& backdrop) {
        IconSpriteButtonWithHighlightedAlpha* button = IconSpriteButtonWithHighlightedAlpha::create();
        if (!button) return button;
        button->setType(type, 0.6f);
        button->setColor(kWhite);
        button->clickCallback = [this](eng::Ref* sender) { modeNavigationAction(sender); };
        // Order 1 keeps the button above its backdrop, which is added later at the default order.
        paddingContainer->addChild(button, 1);
        button->setFrame(eng::Rect(0, 0, n, n));
        button->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        button->setPosition(eng::Vec2(x, arrowY));
        backdrop = BackgroundColorView::create();
        if (backdrop) {
            backdrop->fillColor = eng::Color4F(0, 0, 0, 0.6f);
            backdrop->cornerRadius = 0.2f * n;
            paddingContainer->addChild(backdrop);
            backdrop->setFrame(eng::Rect(0, 0, backdropWidth, 1.2f * n));
            backdrop->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            backdrop->setPosition(eng::Vec2(x, arrowY));
        }
        return button;
    };
    leftArrow = arrow(IconSprite::IconViewTypeNavigationLeft, sw / 2, leftArrowBackdrop);
    rightArrow = arrow(IconSprite::IconViewTypeNavigationRight, W - sw / 2, rightArrowBackdrop);

    const float yS = yP - hp - g;
    scrollContainer->setContentSize(eng::Size(W, yS));
    scrollContainer->setPosition(eng::Vec2(0, yS));
    const float C = 2 * hs + 2.5f * g;
    scrollContainer->updateContentHeight(C);
    seasonsTile->setFrame(eng::Rect(m, C - g / 2, tw, hs));
    seasonsTile->addBorder(border, kBlack);
    miniGamesTile->setFrame(eng::Rect(m + g / 2 + tw, C - g / 2, tw, hs));
    miniGamesTile->addBorder(border, kBlack);

    // In page order, looked up by their literal keys.
    const std::string titles[] = {strings->getLocalizedString("normal.title"), strings->getLocalizedString("grenade.title"),
                                  strings->getLocalizedString("hostages.title"), strings->getLocalizedString("backfire.title"),
                                  strings->getLocalizedString("missions.title")};
    // Guards the number only; a swapped order would still compile and put titles on the wrong
    // pages.
    static_assert(std::size(kModePages) == 5, "one title per page");
    for (size_t i = 0; i < std::size(kModePages); ++i) {
        const ModePage& page = kModePages[i];
        GameModeView* tile = GameModeView::create();
        if (!tile) return false;
        tile->world = worlds->worldAtIndex(page.worldIndex);
        tile->pictureName = page.picture;
        tile->title = titles[i];
        tile->themed = page.themed;
        tile->eventName = page.eventName;
        tile->badgeKey = page.badgeKey;
        if (page.listOnly) tile->listOnly = 1.0f;
        tile->addCount(ElementViewTypeGoldStar);
        if (page.lock) {
            tile->contentLock = worlds->*page.lock;
            tile->updateContentLock();
        }
        gameTiles.push_back(tile);
    }
    // A second pass, so a tile that cannot be created above ends init before any page is added.
    // With this view as popupDelegate, popups opened from a tile can move the same visibility
    // count.
    for (GameModeView* tile : gameTiles) {
        tile->popupOwner = this;
        tile->popupDelegate = this;
        tile->setFrame(eng::Rect(0, 0, pw, hp));
        tile->addBorder(border, kBlack);
        pageView->addPage(tile);
    }
    pageView->setCurrentPageIndex(0);

    updateForBanners();
    // Two dispatchers are in play: each listener must be added to the one that posts its event, or
    // it never fires.
    eng::EventDispatcher& engine = *eng::EventDispatcher::instance();
    eng::EventDispatcher& model = ModelEvents::dispatcher();
    listeners_.add(engine, GDPRManager::DID_UPDATE_SETTINGS_NOTIFICATION, [this](void*) { updateForBanners(); });
    listeners_.add(engine, kLevelSceneHidden, [this](void*) {
        updateStarCounts();
        setAsVisible();
    });
    listeners_.add(engine, kLevelSceneShown, [this](void*) { setAsInvisible(); });
    listeners_.add(model, WorldManager::kCurrentCharacterEvent, [this](void*) { updateKiller(); });
    listeners_.add(engine, kServerDateEvent, [this](void*) {
        if (isSetVisible()) showOperationPopupIfNecessary();
    });
    // showOperationPopupIfNecessary gives up below 4 launches, so a change of the count is a
    // moment to ask again.
    listeners_.add(engine, VaroManager::DID_UPDATE_LAUNCH_COUNT_NOTIFICATION,
                   [this](void*) { showOperationPopupIfNecessary(); });
    // data is cast unchecked, so this event must carry a ContentLockedDescriptor. If
    // existingInstance answers null, the badge is left as it is.
    listeners_.add(model, ContentLockedDescriptor::kUnlockEvent, [this](void* data) {
        WorldManager* manager = WorldManager::existingInstance();
        if (manager && manager->contentLockedBelongsToMiniGame(static_cast<ContentLockedDescriptor*>(data)))
            updateMiniGamesBadge();
    });
    updateMiniGamesBadge();
    return true;
}

void MainScreenView::createBulletPatternBackground(eng::Node* node, const eng::Color4F& fill,
                                                   const eng::Color4F& bullet, const eng::Color4F& stroke) {
    (void)node;
    BulletPattern::draw(this, fill, bullet, stroke, false);
}

void MainScreenView::openSettings() {
    SettingsView* popup = SettingsView::create();
    if (!popup) return;
    popup->delegate = this;
    popup->setTheme(levelTheme(0));
    popup->show(nullptr);
}

namespace {

// Owner and delegate are the same view, so that a screen opened here can report back to
// popupViewDidShow and popupViewWillHide. The result of open is not looked at: visibilityCount
// moves in those callbacks and not here.
void openThroughRegistry(ShellScreen screen, MainScreenView* layout) {
    ScreenRequest request;
    request.owner = layout;
    request.delegate = layout;
    request.theme = levelTheme(0);
    ScreenRegistry::open(screen, request);
}

}  // namespace

void MainScreenView::openShop() {
    openThroughRegistry(ShellScreen::Shop, this);
}

void MainScreenView::openSkins() {
    openThroughRegistry(ShellScreen::Skin, this);
}

void MainScreenView::openOperations() {
    openThroughRegistry(ShellScreen::Operation, this);
}

void MainScreenView::openSeasons() {
    SeasonModePopup* popup = SeasonModePopup::create();
    if (!popup) return;
    popup->coveredView = this;
    popup->delegate = this;
    popup->setTheme(levelTheme(0));
    popup->show(nullptr);
}

void MainScreenView::updateKiller() {
    if (skinsTile) skinsTile->updateKiller();
}

// Any sender but leftArrow counts as the right arrow. With five tiles the index stays within 0 to
// 4: left on 0 and right on 4 do nothing. The size is cast to int first, so an empty list gives -1
// instead of a huge unsigned value.
void MainScreenView::modeNavigationAction(eng::Ref* sender) {
    if (!pageView) return;
    const int i = pageView->currentPageIndex();
    if (sender == leftArrow) {
        if (i > 0) pageView->scrollToPage(i - 1);
    } else if (i < static_cast<int>(gameTiles.size()) - 1) {
        pageView->scrollToPage(i + 1);
    }
}

void MainScreenView::updateForBanners() {
    const float top = ViewUtils::completeTopPadding();
    if (paddingContainer) paddingContainer->updateTopPadding(top);
    if (scrollContainer) {
        scrollContainer->updateTopPadding(top);
        scrollContainer->updateBottomPadding(ViewUtils::completeBottomPadding());
    }
}

// The count becomes part of the key, so 2 games give MINIGAME_MODE_BADGE_2 and a third asks for a
// badge under another key. At 0 nothing is done.
void MainScreenView::updateMiniGamesBadge() {
    const int n = WorldManager::sharedInstance()->numberOfMiniGamesAvailable();
    if (n >= 1 && miniGamesTile) miniGamesTile->showNewBadge(numbered("MINIGAME_MODE_BADGE_%i", n));
}

// The seasons lock is read again as well, since the level just left may have changed it.
void MainScreenView::updateStarCounts() {
    for (GameModeView* tile : gameTiles) tile->updateCount();
    if (seasonsTile) seasonsTile->updateContentLock();
}

void MainScreenView::showOperationPopupIfNecessary() {
    VaroManager* bridge = VaroManager::sharedInstance();
    // These tests come before the popup mark is set, so an attempt while hidden or below 4
    // launches uses nothing up and a later event can try again.
    if (visibilityCount < 0 || !bridge || bridge->launchCount() < 4) return;
    OperationDescriptor* operation = EventManager::sharedInstance()->lastDisplayableOperation();
    if (!operation || operation->isDateComplete() || operation->isFuture() || operation->popup) return;
    // Marked and saved before the popup is built, so the same operation is not announced twice,
    // even after a restart.
    operation->popup = true;
    operation->persist();

    GameModePopupView* popup = GameModePopupView::create();
    if (!popup) return;
    popup->pictureStyle = 2;
    popup->setTheme(levelTheme(0));
    popup->pictureName = operation->getPictureResourcePath();
    if (LocalizationDescriptor* texts = operation->getLocalizationForLocale()) popup->title = texts->title;
    popup->description = LocalizationManager::sharedInstance()->getLocalizedString("operation.popup");
    popup->show(nullptr);
}

// Hiding can nest. From 0, a level scene and a popup bring the count to -2; closing one gives -1
// and the node stays hidden, closing the other gives 0 and it reappears.
void MainScreenView::setAsVisible() {
    ++visibilityCount;
    if (visibilityCount >= 0 && hiddenNode) hiddenNode->setVisible(true);
}

void MainScreenView::setAsInvisible() {
    --visibilityCount;
    if (hiddenNode) hiddenNode->setVisible(false);
}

// The view returns before the popup starts to leave, and popupViewDidShow hides it only once the
// popup is up, so it is there behind the popup while that comes and goes.
void MainScreenView::popupViewWillHide(PopupView*) {
    setAsVisible();
}

void MainScreenView::popupViewDidShow(PopupView*) {
    setAsInvisible();
}
