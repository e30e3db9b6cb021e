/*
 * Runs the launch sequence and turns later lifecycle calls into custom events. The sequence
 * installs the presenters, loads the model, then configures settings, ad placements, consent, the
 * publisher bridge and the rate prompt through their shared instances. Two flags decide what an
 * activation does: while `launching` is set it is ignored, and `firstActivation` keeps it from
 * restarting the music. The sequence ends by activating itself, which posts the event on which the
 * splash goes home.
 */
#include "app/launch/InitializationManager.h"

#include "app/launch/GameApplication.h"
#include "app/launch/LaunchConfiguration.h"
#include "app/levels/LevelLauncher.h"
#include "app/scene/LevelSceneRegistration.h"
#include "core/metrics/ScreenManager.h"
#include "core/settings/SettingsManager.h"
#include "core/sound/SoundManager.h"
#include "engine/event/EventDispatcher.h"
#include "model/shop/BundleManager.h"
#include "model/world/WorldManager.h"
#include "services/conditions/AdPlacementConnection.h"
#include "services/conditions/ContentManager.h"
#include "services/conditions/ContentManagerCondition.h"
#include "services/conditions/ContentManagerConditionList.h"
#include "services/consent/GDPRManager.h"
#include "services/publisher/PublisherKeys.h"
#include "services/publisher/VaroManager.h"
#include "services/review/StoreReviewManager.h"
#include "ui/consent/ConsentSettingsPopupPresenter.h"
#include "ui/review/StoreReviewAlertViewPresenter.h"

#include <memory>

namespace {

constexpr int32_t kPlacementExpiry = 3600;

// Returns the pointer by reference, so that sharedInstance can fill it and resetSharedInstance can
// replace it in the same place.
InitializationManager*& instanceSlot() {
    static InitializationManager* instance = nullptr;
    return instance;
}

// Gives a placement a list of one condition. The three calls in launch() share the expiry and
// differ in the condition and in the disabled flag, which only RESET_PLACEMENT sets.
void setPlacement(const char* placement, std::shared_ptr<ContentManagerCondition> condition, bool disabled) {
    std::shared_ptr<ContentManagerConditionList> list =
        ContentManager::sharedInstance()->conditionListForPlacement(placement);
    list->setConditions({std::move(condition)}, kPlacementExpiry, disabled);
}

// The widgets that services below reach through interfaces: the consent settings and the rate
// prompt's alert; and the level scene, unless the host registered a level scene of its own. (The
// popup of a gift's skin or sword comes with the economy screens' registration, before the launch.)
void installPresenters() {
    ConsentSettingsPopupPresenter::install();
    StoreReviewAlertViewPresenter::install();
    if (!LevelLauncher::hasSceneFactory()) registerLevelScene();
}

}  // namespace

InitializationManager* InitializationManager::sharedInstance() {
    InitializationManager*& instance = instanceSlot();
    if (!instance) instance = new InitializationManager();
    return instance;
}

// Pointers taken from sharedInstance before this call dangle afterwards, because the old object is
// deleted.
void InitializationManager::resetSharedInstance() {
    InitializationManager*& instance = instanceSlot();
    delete instance;
    instance = new InitializationManager();
}

void InitializationManager::launch() {
    installPresenters();

    ScreenManager::sharedInstance()->initialize();
    BundleManager::sharedInstance()->initialize();
    WorldManager* world = WorldManager::sharedInstance();
    world->loadDescriptors();

    SettingsManager* settings = SettingsManager::sharedInstance();
    // The bridge and the ad placements are attached before initialize(), so the settings already
    // have both when they start.
    settings->monetization = VaroManager::sharedInstance();
    connectAdPlacements(*settings, *ContentManager::sharedInstance());
    settings->initialize();

    setPlacement("COMPLETE_PLACEMENT", ContentManagerCondition::createWithDelay(30), false);
    setPlacement("GAMEOVER_PLACEMENT", ContentManagerCondition::createWithCounterOrDelay(2, 60), false);
    setPlacement("RESET_PLACEMENT", ContentManagerCondition::createWithDelay(30), true);

    GDPRManager* consent = GDPRManager::sharedInstance();
    consent->applicationName = GameApplication::kTitle;
    consent->advertisingPartners = {"AppLovin", "AdMob",  "Ironsource", "Unity Ads", "Facebook",
                                    "InMobi",   "Smaato", "Nend",       "Tiktok",    "Vungle",
                                    "Mintegral", "Fyber", "Verizon"};
    consent->analyticsPartners = {"Adjust", "Facebook", "Firebase", "GameAnalytics"};
    consent->privacyLinks = LaunchConfiguration::privacyLinks();

    VaroManager* bridge = VaroManager::sharedInstance();
    bridge->setDisableCrossPromo(false);
    bridge->setKeys(PublisherKeys::configured());

    StoreReviewManager* review = StoreReviewManager::sharedInstance();
    review->mode = 2;
    review->applicationName = GameApplication::kTitle;
    review->setDisplayCheckpoints({15, 45, 70, 150});

    // Has to be cleared before the next call: didBecomeActive returns at once while it is set, so
    // the event would not be posted and the splash would stay up.
    launching = false;
    didBecomeActive();
}

void InitializationManager::didBecomeActive() {
    if (launching) return;
    // The activation made by launch() leaves the music alone; from the second one on it restarts.
    if (!firstActivation) SoundManager::sharedInstance()->resetBackgroundMusic();
    firstActivation = false;
    // The callback ignores both results, so the event below does not depend on how the update
    // ends.
    ContentManager::sharedInstance()->update(LaunchConfiguration::contentServiceKey(), "", [](bool, bool) {});
    eng::EventDispatcher::instance()->dispatchCustomEvent(DID_BECOME_ACTIVE_NOTIFICATION);
}

void InitializationManager::didEnterBackground() {
    SoundManager::sharedInstance()->stopBackgroundMusic();
    eng::EventDispatcher::instance()->dispatchCustomEvent(DID_ENTER_BACKGROUND_NOTIFICATION);
}

void InitializationManager::willEnterForeground() {
    VaroManager::sharedInstance()->applicationWillEnterForeground();
    eng::EventDispatcher::instance()->dispatchCustomEvent(WILL_ENTER_FOREGROUND_NOTIFICATION);
}
