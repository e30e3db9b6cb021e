// An operation's achievements, rewards and analytics maps.
#include "core/utils/ApplicationUtils.h"
#include "model/events/OperationDescriptor.h"
#include "model/records/Saturating.h"
#include "model/world/WorldManager.h"
#include "services/publisher/VaroManager.h"

// Stars, score and progression targets are thresholds that need a run in progress. A rank target
// needs only a player who takes part, and a null achievement counts as not achieved.
bool OperationDescriptor::achievementIsAchieved(AchievementDescriptor* achievement) {
    if (!achievement) return false;
    switch (achievement->type) {
        case AchievementDescriptorTypeRank:
            // Ranks are compared for equality: a target of 2 is met at rank 2 but not at rank 1,
            // so each place can carry its own reward.
            return playing && getLeaderboardRank() == achievement->target;
        case AchievementDescriptorTypeStars:
            return inProgress && stars >= achievement->target;
        case AchievementDescriptorTypeScore:
            return inProgress && score >= achievement->target;
        case AchievementDescriptorTypeProgression:
            return inProgress && progression >= achievement->target;
        default:
            return false;
    }
}

// Free achievements count for every player, IAP ones only once `bonus` is set. claimRewards
// applies the same category rule, so what is pending here is what it would grant.
bool OperationDescriptor::achievedAmong(AchievementDescriptorType type) {
    return hasAchievementsAchievedOfTypeAndCategory(type, AchievementDescriptorCategoryFree) ||
           (bonus && hasAchievementsAchievedOfTypeAndCategory(type, AchievementDescriptorCategoryIAP));
}

bool OperationDescriptor::rewardsPending() {
    loadJSONIfNeeded();
    // Rank rewards wait for the end date, since the ranking can still change before it; the end
    // moment itself already counts as over. `claimed` stops them from showing as pending again.
    return isReady() && now() >= endDate && playing && !claimed &&
           achievedAmong(AchievementDescriptorTypeRank);
}

bool OperationDescriptor::progressionRewardsPending() {
    loadJSONIfNeeded();
    if (!isReady() || (type_ != 0 && type_ != 1)) return false;
    // A run is over when its restarts are used up. Type 0 also ends on reaching its last level:
    // with an endCount_ of 5, a progression of 5 is over and 4 is not. Type 1 has no such limit
    // here.
    const bool over = restartsUsedUp() || (type_ == 0 && progression >= endCount_);
    return over && playing && inProgress && achievedAmong(AchievementDescriptorTypeStars);
}

// Grants the achieved rewards of one type and returns them in list order, so that the caller can
// show them. The result is empty when nothing qualifies.
std::vector<AchievementDescriptor*> OperationDescriptor::claimRewards(AchievementDescriptorType type) {
    std::vector<AchievementDescriptor*> claimedNow;
    loadJSONIfNeeded();
    VaroManager* bridge = VaroManager::sharedInstance();
    // A copy: granting a reward may run anything, but never changes this list.
    const std::vector<AchievementDescriptor*> all = achievements();
    for (AchievementDescriptor* achievement : all) {
        if (achievement->type != type || !achievementIsAchieved(achievement)) continue;
        const bool claimable = achievement->category == AchievementDescriptorCategoryFree ||
                               (achievement->category == AchievementDescriptorCategoryIAP && bonus);
        if (!claimable) continue;
        // Both analytics events go out before the claim, so they describe the reward ahead of
        // whatever granting it sets off.
        bridge->trackGameEconomyEvent("operation_summary", "earned", achievement->rewardTypeToString(),
                                      achievement->amount, "operations", "", -1, referenceId, -1);
        bridge->trackEvent("operation_rewards", dnaEventOperationRewards(achievement), 4);
        achievement->claim();
        claimedNow.push_back(achievement);
    }
    WorldManager* world = WorldManager::sharedInstance();
    // One write after the loop covers all the rewards granted above; it also runs when none were.
    world->persistUserDescriptor(world->user);
    return claimedNow;
}

// --- Analytics maps ---

eng::ValueMap OperationDescriptor::dnaEventDictionary() {
    return {{"game_mode", eng::Value("operations")}, {"operation_id", eng::Value(referenceId)}};
}

eng::ValueMap OperationDescriptor::dnaEventDictionaryWithProgression() {
    // The reported level counts from 1 while progression counts from 0: a progression of 4 is sent
    // as level 5.
    return ApplicationUtils::mergeValueMaps(dnaEventDictionary(),
                                            {{"level_id", eng::Value(Saturating::add(progression, 1))}});
}

// The entry map is also the base of the summary map, so a key added here appears in both events.
eng::ValueMap OperationDescriptor::dnaEventOperationEntry(bool repeat) {
    eng::ValueMap map = dnaEventDictionaryWithDates();
    map.emplace("operation_entry_cost_type", costTypeToString());
    map.emplace("operation_entry_cost", increasedCostAmount());
    map.emplace("operation_repeat_flag", repeat);
    return map;
}

eng::ValueMap OperationDescriptor::dnaEventOperationSummary(bool repeat, bool watchedVideo, bool bonusReward,
                                                            int32_t points, OperationResultType result,
                                                            int32_t failedLevel) {
    eng::ValueMap map = dnaEventOperationEntry(repeat);
    map.emplace("operation_result", resultTypeToString(result));
    map.emplace("operation_leaderboard_points", points);
    map.emplace("operation_watch_video_flag", watchedVideo);
    map.emplace("operation_bonus_reward_flag", bonusReward);
    // The failed level is sent only with a failed result. Level 0 is valid and is reported; a
    // negative number means there is none to name, and the key is left out.
    if (result == OperationResultTypeFail && failedLevel >= 0)
        map.emplace("operation_fail_level", failedLevel);
    return map;
}

// Analytics names for the cost type. The numbering has a gap: 1 gives "not_defined", like any
// other value not listed.
std::string OperationDescriptor::costTypeToString() {
    loadJSONIfNeeded();
    switch (costType_) {
        case 0:
            return "free";
        case 2:
            return "cash";
        case 3:
            return "ticket";
        default:
            return "not_defined";
    }
}

std::string OperationDescriptor::resultTypeToString(OperationResultType result) {
    switch (result) {
        case OperationResultTypePass:
            return "pass";
        case OperationResultTypeFail:
            return "fail";
        case OperationResultTypeExpires:
            return "expires";
        default:
            return "undefined";
    }
}
