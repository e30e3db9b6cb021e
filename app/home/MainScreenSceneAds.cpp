// The ad and rewarded-video gateway.
#include "app/home/MainScreenScene.h"

#include "core/settings/SettingsManager.h"
#include "engine/base/Value.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/WorldDescriptor.h"
#include "services/ads/MaxAdsManager.h"
#include "services/conditions/ContentManager.h"
#include "services/porting/RewardedVideo.h"
#include "services/publisher/VaroManager.h"
#include "services/review/StoreReviewManager.h"

namespace {

// The reports' flags for "ad_shown".
constexpr uint32_t kAdShownFlags = 5;

// The settings' override when there is one, else the placement's own list.
std::shared_ptr<ContentManagerConditionList> conditionList(const std::shared_ptr<AdConditionList>& override,
                                                           const char* placement) {
    // The cast gives null both when no override is set and when the override is another kind of
    // list; either way the placement's own list is used.
    if (auto list = std::dynamic_pointer_cast<ContentManagerConditionList>(override)) return list;
    return ContentManager::sharedInstance()->conditionListForPlacement(placement);
}

}  // namespace

void MainScreenScene::showRewardedInterstitial(const std::string& placement, VideoCallback first,
                                               VideoCallback second, const std::string& resourceName,
                                               int resourceQuantity, LevelDescriptor* level,
                                               const void* requester) {
    (void)resourceName;
    (void)resourceQuantity;
    (void)level;
    RewardedVideo::show(placement, std::move(first), std::move(second), requester);
}

bool MainScreenScene::showResetAd(LevelDescriptor* level) {
    SettingsManager* settings = SettingsManager::sharedInstance();
    std::shared_ptr<ContentManagerConditionList> list =
        conditionList(settings->resetTestConditionList, "RESET_PLACEMENT");
    // This is tested before the list is asked, so a reset skipped because of a rewarded video does
    // not count as a request. The flag stays set on this return; here it is cleared only once an
    // interstitial has shown.
    if (settings->rewardedJustWatched) return false;
    if (!list->shouldDisplayContent()) return false;
    MaxAdsManager* interstitials = VaroManager::sharedInstance()->interstitialManager.get();
    // When no interstitial shows, the function leaves before the music, the flag, the report and
    // the list are touched, so the list keeps its current condition for the next reset.
    if (!interstitials || !interstitials->showInterstitial()) return false;
    settings->temporaryMusicDisabledFromAd();
    settings->resetAfterRewardedPlacement();
    // The name comes from the list in use, so an override reports its own placement name. Without
    // a level nothing is reported, but the list still advances.
    trackAdShowEvent(false, list->placementName, level, "", 0, false);
    list->nextCondition();
    return true;
}

bool MainScreenScene::showGameAd(bool skip, LevelDescriptor* level) {
    (void)level;
    if (skip) return false;
    // The prompt goes first: when it shows, the list is not asked and this call is not counted.
    if (StoreReviewManager::sharedInstance()->askForReviewWithCounter()) return true;
    SettingsManager* settings = SettingsManager::sharedInstance();
    // The answer is dropped on purpose; the call is made for the request it counts.
    conditionList(settings->completeTestConditionList, "COMPLETE_PLACEMENT")->shouldDisplayContent();
    return false;
}

bool MainScreenScene::showGameOverAd(LevelDescriptor* level) {
    (void)level;
    return false;
}

void MainScreenScene::trackAdShowEvent(bool rewarded, const std::string& placement, LevelDescriptor* level,
                                       const std::string& resourceName, int resourceQuantity,
                                       bool adViewFailed) {
    if (!level) return;
    eng::ValueMap parameters;
    parameters["ad_type"] = eng::Value(rewarded ? "Rewarded Video" : "Interstitials");
    parameters["ad_placement"] = eng::Value(placement);
    parameters["levelID"] = eng::Value(level->position + 1);
    // Positions count from 0 and are reported from 1, so the first world is sent as 1 and 0 is
    // left to mean a level without a world.
    parameters["worldID"] = eng::Value(level->world ? level->world->position + 1 : 0);
    parameters["resource_name"] = eng::Value(resourceName);
    parameters["resource_quantity"] = eng::Value(resourceQuantity);
    parameters["is_ad_view_fail"] = eng::Value(adViewFailed);
    VaroManager::sharedInstance()->trackEvent("ad_shown", std::move(parameters), kAdShownFlags);
}
