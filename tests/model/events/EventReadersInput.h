/*
 * Pushes one text through the event readers and returns a running sum of what they gave back.
 * `readAll` is the way in: it parses the text itself for the small records, then hands the raw
 * text to an event, an offer and, through `readOperation`, an operation. Nothing is compared with
 * an expected value, so an input passes by getting to the end without a crash or a sanitizer
 * report. The sum has no meaning of its own; it makes use of the results. The caller has to keep
 * `resources` alive for the whole call, since the records hold a plain pointer to it.
 */
#pragma once

// One input of the event JSON readers, shared by the libFuzzer target (tests/model/fuzz) and the
// plain test that runs its seeds: the text as an operation-like event, as an offer, as an
// operation and as an operation's content file, and as the records read from its root and from
// every element of a root array. Every query runs; nothing is downloaded, claimed or stored (no
// files are written).

#include "core/utils/ApplicationUtils.h"
#include "model/events/Achievable.h"
#include "model/events/AchievementDescriptor.h"
#include "model/events/GashaponRewardDescriptor.h"
#include "model/events/LocalizationDescriptor.h"
#include "model/events/OfferDescriptor.h"
#include "model/events/OperationDescriptor.h"
#include "model/events/OpponentDescriptor.h"
#include "model/levels/LevelDescriptor.h"
#include "model/events/RewardDescriptor.h"
#include "services/remote/RemoteResourcesManager.h"

#include <string>

namespace eventinput {

// Overrides just what it needs to be created, so the base class's own answer to whether an
// achievement is achieved is the one that runs.
class InputEvent : public Achievable {
  public:
    std::string resourcePrefix() const override { return "em-op"; }
    eng::ValueMap dnaEventDictionary() override { return {{"operation_id", 1}, {"operation_reward_qty", -1}}; }
};

// The text as an operation's JSON (joined, in a run, with the bonus: every rule has something to
// decide) and as its content file.
inline size_t readOperation(const std::string& text, RemoteResourcesManager& resources) {
    size_t seen = 0;
    // Adds the length of a text to the sum, so that strings built from the input are used and not
    // just created.
    auto touch = [&seen](const std::string& s) { seen += s.size(); };
    OperationDescriptor operation;
    operation.resources = &resources;
    operation.startDate = 1;
    operation.endDate = 2;
    operation.playing = operation.inProgress = operation.bonus = true;
    operation.bestScore = operation.bestStars = operation.stars = operation.score = 1;
    operation.restarts = operation.completes = operation.progression = 1;
    operation.json = text;
    // Loaded twice on purpose: the second call runs with the text already read, which is a path of
    // its own.
    for (int i = 0; i < 2; ++i) seen += operation.loadJSONIfNeeded() ? 1 : 0;
    for (int32_t value : {operation.type(), operation.modeType(), operation.theme(), operation.endCount(),
                          operation.restartLimitFail(), operation.restartLimitVictory(), operation.costType(),
                          operation.costAmount(), operation.costRestartIncrement(), operation.getCapacity(),
                          operation.restartsLeft(), operation.replaysLeft(), operation.increasedCostAmount(),
                          operation.resultType()}) {
        // Many of these numbers come straight from the input and may be negative or huge. Unsigned
        // sums wrap in a defined way, while adding them as signed numbers could overflow.
        seen += static_cast<uint32_t>(value);
    }
    seen += operation.hasLimitedRestarts() + operation.isReplayable() + operation.progressionIsComplete() +
            operation.isComplete() + operation.waitingForReplay() + operation.isReady() +
            operation.isContentDownloaded() + operation.isContentDownloading() +
            operation.hasStandardThemePicture() + operation.rewardsPending() +
            operation.progressionRewardsPending();
    touch(operation.contentURL() + operation.getContentResourcePath() + operation.getPictureResourcePath() +
          operation.getBannerResourcePath() + operation.callToAction() + operation.costTypeToString());
    for (AchievementDescriptor* achievement : operation.achievements()) {
        seen += operation.achievementIsAchieved(achievement);
    }
    auto* opponent = new OpponentDescriptor();
    // The same 1 as the player's scores and stars above, so the ranking has a tie to settle.
    opponent->score = 1;
    // No delete follows: after this call the opponent is left to the operation.
    operation.addOpponent(opponent);
    // Has to come before the rank is read, so that the rank covers the opponent just added.
    operation.updateSortedOpponents(true);
    seen += static_cast<uint32_t>(operation.getLeaderboardRank()) + static_cast<uint32_t>(operation.lastRank);
    seen += operation.dnaEventOperationLeaderboard(operation.getLeaderboardScore(), 1).size();
    seen += operation.dnaEventDictionaryWithProgression().size();
    seen += operation.dnaEventOperationEntry(true).size();
    seen += operation.dnaEventOperationSummary(true, false, true, 3, operation.resultType(), 0).size();

    seen += operation.readLevels(text, "fuzz input") ? 1 : 0;
    // Index 7 is past the end for a short list and -1 is before its start, so `levelAtIndex` may
    // return null, which the condition catches.
    for (int32_t index : {0, 1, 7, -1}) {
        if (LevelDescriptor* level = operation.levelAtIndex(index)) {
            seen += static_cast<uint32_t>(level->par) + level->levelDocument.IsObject() +
                    !level->extraDocument.IsNull();
        }
    }
    return seen + operation.levels().size();
}

// Reads everything the text offers, through `resources` (its folder is only looked at).
inline size_t readAll(const std::string& text, RemoteResourcesManager& resources) {
    size_t seen = 0;
    auto touch = [&seen](const std::string& s) { seen += s.size(); };

    rapidjson::Document document = ApplicationUtils::documentFromJsonString(text);
    // Each record type is built from the same value whatever its JSON type, so the constructors
    // have to cope with numbers, strings and null as well as objects.
    auto readRecords = [&](const rapidjson::Value& value) {
        RewardDescriptor reward(value);
        touch(reward.rewardTypeToString() + reward.name);
        AchievementDescriptor achievement(value);
        touch(achievement.categoryToString() + achievement.typeToString());
        seen += achievement.dnaEventDictionary().size();
        GashaponRewardDescriptor gashapon(value);
        // The weight is compared, not converted: a number such as 1e300 reads as infinity, and
        // turning that into an integer is undefined.
        seen += gashapon.weight > 0 ? 1 : 0;
        LocalizationDescriptor localization(value);
        touch(localization.title + localization.languageCode + localization.description);
    };
    // After a parse error there is no value to build the records from. The event, offer and
    // operation below still get the broken text and have to deal with it themselves.
    if (!document.HasParseError()) {
        readRecords(document);
        if (document.IsArray()) {
            for (const auto& element : document.GetArray()) readRecords(element);
        }
    }

    InputEvent event;
    event.resources = &resources;
    event.startDate = 1;
    event.endDate = 2;
    event.json = text;
    for (int i = 0; i < 2; ++i) seen += event.loadJSONIfNeeded() ? 1 : 0;
    if (LocalizationDescriptor* texts = event.getLocalizationForLocale()) touch(texts->title);
    if (LocalizationDescriptor* texts = event.getLocalizationForLocaleAppCodeOrDefault("en")) touch(texts->title);
    touch(event.pictureURL() + event.bannerURL() + event.getPictureResourcePath() + event.getBannerResourcePath());
    seen += event.isPictureDownloaded() + event.isPictureDownloading() + event.isBannerDownloaded() +
            event.isBannerDownloading() + event.isFuture() + event.isDateComplete();
    // The range goes past the named types at both ends and includes 2, which has no name between
    // stars (1) and progression (3). The categories below likewise run from 0 to 3 around free (1)
    // and iap (2).
    for (AchievementDescriptorType type = -1; type <= 4; ++type) {
        seen += static_cast<size_t>(event.minTargetOfType(type)) + static_cast<size_t>(event.maxTargetOfType(type));
        seen += event.hasAchievementsOfType(type) + event.hasAchievementsAchievedOfTypeAndCategory(type, 1);
        for (AchievementDescriptorCategory category = 0; category <= 3; ++category) {
            seen += event.sortedAchievements(category, type).size();
        }
    }
    seen += event.hasAchievementsOfCategory(2) + event.hasAchievementsAchievedOfCategory(1);
    seen += event.dnaEventDictionaryWithDates().size();
    for (AchievementDescriptor* achievement : event.achievements()) {
        seen += event.dnaEventOperationRewards(achievement).size();
    }

    OfferDescriptor offer;
    offer.resources = &resources;
    offer.json = text;
    seen += offer.loadJSONIfNeeded() ? 1 : 0;
    // These queries run whether or not the load above succeeded, so the offer has to answer them
    // after unreadable text too.
    for (GashaponRewardDescriptor* reward : offer.gashaponRewards()) touch(reward->rewardTypeToString());
    seen += static_cast<size_t>(offer.type());
    touch(offer.iapName() + offer.getPictureResourcePath() + offer.getBannerResourcePath());
    seen += offer.isPictureDownloaded() + offer.isBannerDownloading() + offer.localizations().size();
    seen += readOperation(text, resources);
    return seen;
}

}  // namespace eventinput
