// The home scene itself: its view, its listeners, the daily gift and the announcements.
#include "app/home/MainScreenScene.h"

#include "app/home/GameModePopupView.h"
#include "app/home/MainScreenViewModes.h"
#include "app/launch/InitializationManager.h"
#include "app/registry/ScreenRegistry.h"
#include "core/localization/LocalizationManager.h"
#include "core/settings/OneTimeBoolean.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "model/gifts/RandomGiftDescriptor.h"
#include "model/gifts/RandomGiftManager.h"
#include "model/locks/ContentLockedDescriptor.h"
#include "model/records/CharacterDescriptor.h"
#include "model/records/DailyRewardDescriptor.h"
#include "model/world/WorldManager.h"
#include "services/consent/GDPRManager.h"
#include "services/publisher/VaroManager.h"
#include "themes/manager/ThemeManager.h"
#include "ui/consent/GDPRManagerBanner.h"
#include "ui/popup/PopupView.h"

#include <cstdio>

namespace {

// Runs the home scene from init, which builds the view, subscribes to three events and applies the
// remote configuration, to the destructor, which takes the subscriptions back. In between, popups
// are opened by the scene's own checks, shortly after init and on each return to the foreground,
// and by the events for unlocked content and collected rewards. These popups get the scene as
// delegate, so their show and hide calls come back here. dailyGiftPopup is set when the gift popup
// opens, cleared when it starts to hide, and tested before another gift is offered.
constexpr int kUnlockCoins = 0;
constexpr int kUnlockStars = 1;
constexpr int kUnlockOnlineWins = 7;

Theme* firstTheme() {
    return ThemeManager::sharedInstance()->themeForType(0);
}

}  // namespace

MainScreenScene* MainScreenScene::create() {
    return eng::createAutoreleased<MainScreenScene>();
}

bool MainScreenScene::init() {
    if (!eng::Scene::init()) return false;
    GDPRManagerBanner::addNotGrantedBannerToScene(*GDPRManager::sharedInstance(), this);
    homeView = MainScreenViewModes::create();
    if (homeView) addChild(homeView);
    // Both checks wait a tenth of a second, so checkVaroConfiguration at the end of init has run
    // before them. The mode popup is tried first, then the daily gift.
    runAction(eng::Sequence::create({eng::DelayTime::create(0.1f), eng::CallFunc::create([this] {
                                         showModeAvailablePopupIfNecessary();
                                         updateWithServerDate();
                                     })}));
    eng::EventDispatcher* events = eng::EventDispatcher::instance();
    foregroundListener =
        events->addCustomEventListener(InitializationManager::WILL_ENTER_FOREGROUND_NOTIFICATION,
                                       [this](eng::EventCustom*) { updateWithServerDate(); });
    dailyRewardListener = events->addCustomEventListener(
        DAILY_REWARD_NOTIFICATION, [this](eng::EventCustom* event) { dailyRewardNotification(event); });
    contentUnlockListener =
        events->addCustomEventListener(ContentLockedDescriptor::kUnlockEvent,
                                       [this](eng::EventCustom* event) { contentLockedNotification(event); });
    checkVaroConfiguration();
    return true;
}

MainScreenScene::~MainScreenScene() {
    eng::EventDispatcher* events = eng::EventDispatcher::instance();
    // The listeners' lambdas hold a bare this, so they must be gone before the scene is: an event
    // dispatched afterwards would call into freed memory. Null entries are skipped.
    for (eng::EventListenerCustom* listener :
         {foregroundListener, dailyRewardListener, contentUnlockListener})
        if (listener) events->removeEventListener(listener);
}

void MainScreenScene::updateWithServerDate() {
    if (dailyGiftPopup) return;
    WorldManager::sharedInstance()->showDailyReward([this](bool due) {
        if (!due) return;
        // A null level means no world filter, so the list holds at least the two power-up gifts,
        // plus a character and a sword when the world manager lists some.
        std::vector<std::unique_ptr<RandomGiftDescriptor>> offers = availableSpecialOffers(nullptr);
        if (offers.empty()) return;
        // A gift that cannot be shown is not taken: it stays due for the next check.
        if (!ScreenRegistry::hasFactory(ShellScreen::Reward)) {
            eng::log("MainScreenScene: the reward popup is not available; the daily gift stays due");
            return;
        }
        WorldManager::sharedInstance()->applyCurrentDailyReward();
        std::vector<RandomGiftDescriptor*> gifts;
        for (const auto& gift : offers) gifts.push_back(gift.get());
        RandomGiftDescriptor* drawn = RandomGiftManager::randomGift(gifts);
        ScreenRequest request;
        // Ownership of the drawn gift alone moves into the request, which keeps it alive for the
        // popup; the others are freed with offers when the lambda ends.
        for (auto& gift : offers)
            if (gift.get() == drawn) request.gift = std::shared_ptr<RandomGiftDescriptor>(gift.release());
        request.theme = firstTheme();
        request.delegate = this;
        request.offer = true;
        request.daily = true;
        // popupViewWillHide compares against this pointer to clear it, which is why the request
        // names this scene as delegate. A null result leaves the way open for the next check.
        dailyGiftPopup = ScreenRegistry::open(ShellScreen::Reward, request);
    });
}

// Accepts null and does nothing then, so dailyRewardNotification can hand over a lookup result
// untested. The event is tracked before the popup is opened, whether or not the registry opens
// one.
void MainScreenScene::showUnlockCharacterPopup(CharacterDescriptor* character) {
    if (!character) return;
    VaroManager::sharedInstance()->trackEvent("UNLOCK_ITEM", character->eventDictionary());
    ScreenRequest request;
    request.character = character;
    request.delegate = this;
    request.markedNew = true;
    request.theme = firstTheme();
    ScreenRegistry::open(ShellScreen::Character, request);
}

// userData carries no type, so whoever posts this event must attach a ContentLockedDescriptor. The
// bundle is looked at first, whatever the unlock type; then type 7 leads to a character popup, 1
// to the mode check and 0 to a tracking event only.
void MainScreenScene::contentLockedNotification(eng::EventCustom* event) {
    auto* lock = event ? static_cast<ContentLockedDescriptor*>(event->userData) : nullptr;
    if (!lock) return;
    WorldManager* world = WorldManager::sharedInstance();
    if (lock->bundle) {
        if (CharacterDescriptor* character = world->characterForBundle(lock->bundle))
            showUnlockCharacterPopup(character);
    }
    if (lock->unlockType == kUnlockOnlineWins) {
        if (CharacterDescriptor* character = world->characterForContentLocked(lock))
            showUnlockCharacterPopup(character);
    } else if (lock->unlockType == kUnlockStars) {
        showModeAvailablePopupIfNecessary();
    }
    if (lock->unlockType == kUnlockCoins) {
        if (CharacterDescriptor* character = world->characterForContentLocked(lock)) {
            // The price is reported as a negative amount because it was consumed: a target of 500
            // is sent as -500.
            VaroManager::sharedInstance()->trackGameEconomyEvent("unlock_" + character->name, "consumed",
                                                                 "cash", -lock->target, "", "", -1, -1, -1);
        }
    }
}

// Answers true only when a popup was shown. It can be called at start and again at each star
// unlock, since the once-only key lets the popup through a single time.
bool MainScreenScene::showModeAvailablePopupIfNecessary() {
    LocalizationManager* texts = LocalizationManager::sharedInstance();
    return showModeAvailablePopupIfNecessary(WorldManager::sharedInstance()->shurikenContentLocked,
                                             "SHURIKEN_POPUP", "Shuriken Unlocked", "shuriken_mode.png",
                                             texts->getLocalizedString("shuriken.title"),
                                             texts->getLocalizedString("mode.available"));
}

bool MainScreenScene::showModeAvailablePopupIfNecessary(ContentLockedDescriptor* lock,
                                                        const std::string& onceKey,
                                                        const std::string& eventName,
                                                        const std::string& picture, const std::string& title,
                                                        const std::string& description) {
    // The once-only key is spent only once the lock is open.
    if (!lock || !lock->unLocked()) return false;
    if (!OneTimeBoolean::neverDoneBeforeForKey(onceKey)) return false;
    VaroManager::sharedInstance()->trackEvent(eventName);
    GameModePopupView* popup = GameModePopupView::create();
    if (!popup) return false;
    popup->delegate = this;
    popup->setTheme(firstTheme());
    popup->pictureName = picture;
    popup->title = title;
    popup->description = description;
    popup->show(nullptr);
    return true;
}

// The number of available games is part of the key: with 3 available the key is MINIGAME_POPUP_3,
// and the popup comes again only when the number reaches a value not yet announced, such as 4.
void MainScreenScene::showMiniGamePopupIfNecessary() {
    const int available = WorldManager::sharedInstance()->numberOfMiniGamesAvailable();
    if (available <= 0) return;
    char key[32];
    std::snprintf(key, sizeof key, "MINIGAME_POPUP_%i", available);
    if (!OneTimeBoolean::neverDoneBeforeForKey(key)) return;
    GameModePopupView* popup = GameModePopupView::create();
    if (!popup) return;
    popup->delegate = this;
    popup->setTheme(firstTheme());
    popup->pictureName = "games_mode.png";
    popup->title = LocalizationManager::sharedInstance()->getLocalizedString("games.title");
    popup->description = LocalizationManager::sharedInstance()->getLocalizedString("games.available");
    popup->show(nullptr);
}

// Coins and tickets report their amount, so type 0 with amount 50 becomes kind coins and count 50;
// types 2 and 3 keep the count of 1. An unknown type returns before the event, as it has no kind
// to report.
void MainScreenScene::dailyRewardNotification(eng::EventCustom* event) {
    auto* reward = event ? static_cast<DailyRewardDescriptor*>(event->userData) : nullptr;
    if (!reward) return;
    VaroManager* bridge = VaroManager::sharedInstance();
    if (reward->type == 2)
        showUnlockCharacterPopup(WorldManager::sharedInstance()->characterForType(reward->characterKey));
    const char* kind = nullptr;
    int count = 1;
    switch (reward->type) {
        case 0:
            kind = "coins";
            count = reward->amount;
            break;
        case 1:
            kind = "tickets";
            count = reward->amount;
            break;
        case 2:
            kind = "character";
            break;
        case 3:
            kind = "minigames";
            break;
        default:
            return;
    }
    bridge->trackEvent(
        "bonusCollected",
        ApplicationUtils::mergeValueMaps(WorldManager::sharedInstance()->globalEventParameters(),
                                         {{"rewaredType", eng::Value(kind)}, {"count", eng::Value(count)}}));
}

// The scene is also the delegate of character and mode popups, so only the gift popup's own
// pointer clears the guard. From here on updateWithServerDate can offer the next gift.
void MainScreenScene::popupViewWillHide(PopupView* popup) {
    if (popup == dailyGiftPopup) dailyGiftPopup = nullptr;
}

void MainScreenScene::popupViewWillShow(PopupView* popup) {
    if (homeView) homeView->popupViewWillShow(popup);
}

void MainScreenScene::popupViewDidShow(PopupView*) {}

void MainScreenScene::popupViewDidHide(PopupView* popup) {
    if (homeView) homeView->popupViewDidHide(popup);
}
