#pragma once

#include "engine/base/Value.h"
#include "model/events/AchievementDescriptor.h"
#include "model/events/JSONAbleLocalizable.h"

#include <cstdint>
#include <vector>

// A localisable event with a start and an end date, a reference id and achievements ("achs" of
// its JSON). Dates are seconds since 1970-01-01 UTC, compared with
// `WorldManager::currentDateBasedOnServerDate` (0 while no server date is known). The owner sets
// the dates and the reference id from the event's row before asking any date question.
class Achievable : public JSONAbleLocalizable {
  public:
    ~Achievable() override;

    // The base's load, then the achievements, on the call that parsed.
    bool loadJSONIfNeeded() override;
    // Here always false and an empty list; operations decide.
    virtual bool achievementIsAchieved(AchievementDescriptor* achievement);
    virtual std::vector<AchievementDescriptor*> claimRewards(AchievementDescriptorType type);
    virtual eng::ValueMap dnaEventDictionary() = 0;

    // "Now" for dated events: `WorldManager::currentDateBasedOnServerDate` of the shared world
    // manager (0 while no server date is known).
    static int64_t now();

    // now < start date.
    bool isFuture();
    // now >= end date.
    bool isDateComplete();
    // Owned by the event.
    const std::vector<AchievementDescriptor*>& achievements();
    bool hasAchievementsOfCategory(AchievementDescriptorCategory category);
    bool hasAchievementsOfType(AchievementDescriptorType type);
    bool hasAchievementsAchievedOfCategory(AchievementDescriptorCategory category);
    bool hasAchievementsAchievedOfTypeAndCategory(AchievementDescriptorType type,
                                                  AchievementDescriptorCategory category);
    // The smallest / largest target of that type; 100000 / -100000 without one.
    int32_t minTargetOfType(AchievementDescriptorType type);
    int32_t maxTargetOfType(AchievementDescriptorType type);
    // Those of that category and type, smallest target first.
    std::vector<AchievementDescriptor*> sortedAchievements(AchievementDescriptorCategory category,
                                                           AchievementDescriptorType type);
    // Appends without loading; the event takes ownership.
    void addAchievement(AchievementDescriptor* achievement);
    // `dnaEventDictionary` with "start_date" and "end_date" ("%F %T", UTC) where it has none.
    eng::ValueMap dnaEventDictionaryWithDates();
    // The event's dictionary merged with the achievement's, the achievement's values winning.
    eng::ValueMap dnaEventOperationRewards(AchievementDescriptor* achievement);

    int64_t startDate = 0;
    int64_t endDate = 0;
    int32_t referenceId = 0;

  private:
    std::vector<AchievementDescriptor*> achievements_;
};

// Later start first (how the event manager orders operations).
bool compareAchievable(const Achievable* first, const Achievable* second);
// Earlier start first.
bool compareAchievableDesc(const Achievable* first, const Achievable* second);
// Smaller target first.
bool compareAchievements(const AchievementDescriptor* first, const AchievementDescriptor* second);
