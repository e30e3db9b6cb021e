/*
 * Answers date and achievement questions about an event whose JSON is loaded on demand. The
 * queries call `loadJSONIfNeeded` first and ignore its answer, because false also means that this
 * call had nothing new to parse. They then filter one list of owned achievements by category and
 * type. Whether an achievement is achieved is left to the virtual `achievementIsAchieved`, so
 * those answers depend on the subclass.
 */
#include "model/events/Achievable.h"

#include "core/utils/ApplicationUtils.h"
#include "model/world/WorldManager.h"

#include <algorithm>

int64_t Achievable::now() {
    return WorldManager::sharedInstance()->currentDateBasedOnServerDate();
}

Achievable::~Achievable() {
    // Pointers handed out by `achievements` and `sortedAchievements` end with the event.
    for (AchievementDescriptor* achievement : achievements_) delete achievement;
}

bool Achievable::loadJSONIfNeeded() {
    FaultScope scope(*this);
    // Stopping here on later calls matters: reading "achs" again would append each achievement a
    // second time.
    if (!JSONAbleLocalizable::loadJSONIfNeeded()) return false;
    readObjectsOf("achs", [this](const rapidjson::Value& element, EventJsonFaults& found) {
        // The event's collector is passed on, so a bad element is reported with the event's faults
        // and not in a log line of its own.
        achievements_.push_back(new AchievementDescriptor(element, &found));
    });
    return true;
}

bool Achievable::achievementIsAchieved(AchievementDescriptor*) {
    return false;
}

std::vector<AchievementDescriptor*> Achievable::claimRewards(AchievementDescriptorType) {
    return {};
}

// With `isDateComplete` this makes a half-open period. For start 100 and end 200, the event is
// future at 99, running from 100 to 199 and complete at 200. While now is 0, an event with a
// positive start counts as future.
bool Achievable::isFuture() {
    loadJSONIfNeeded();
    return now() < startDate;
}

bool Achievable::isDateComplete() {
    loadJSONIfNeeded();
    return now() >= endDate;
}

const std::vector<AchievementDescriptor*>& Achievable::achievements() {
    loadJSONIfNeeded();
    return achievements_;
}

bool Achievable::hasAchievementsOfCategory(AchievementDescriptorCategory category) {
    loadJSONIfNeeded();
    return std::any_of(achievements_.begin(), achievements_.end(),
                       [category](AchievementDescriptor* a) { return a->category == category; });
}

bool Achievable::hasAchievementsOfType(AchievementDescriptorType type) {
    loadJSONIfNeeded();
    return std::any_of(achievements_.begin(), achievements_.end(),
                       [type](AchievementDescriptor* a) { return a->type == type; });
}

bool Achievable::hasAchievementsAchievedOfCategory(AchievementDescriptorCategory category) {
    loadJSONIfNeeded();
    return std::any_of(achievements_.begin(), achievements_.end(), [this, category](AchievementDescriptor* a) {
        // The category is compared first, so the virtual call is made only for achievements that
        // match.
        return a->category == category && achievementIsAchieved(a);
    });
}

bool Achievable::hasAchievementsAchievedOfTypeAndCategory(AchievementDescriptorType type,
                                                          AchievementDescriptorCategory category) {
    loadJSONIfNeeded();
    return std::any_of(achievements_.begin(), achievements_.end(), [this, type, category](AchievementDescriptor* a) {
        return a->type == type && a->category == category && achievementIsAchieved(a);
    });
}

int32_t Achievable::minTargetOfType(AchievementDescriptorType type) {
    loadJSONIfNeeded();
    // The first match replaces the placeholder instead of being compared with it: a single target
    // of 250000 is answered as 250000, not as 100000.
    bool found = false;
    int32_t smallest = 100000;
    for (AchievementDescriptor* achievement : achievements_) {
        if (achievement->type != type) continue;
        smallest = found ? std::min(smallest, achievement->target) : achievement->target;
        found = true;
    }
    return smallest;
}

int32_t Achievable::maxTargetOfType(AchievementDescriptorType type) {
    loadJSONIfNeeded();
    // Same rule as for the minimum: a single target of -200000 is answered as it is, not as
    // -100000.
    bool found = false;
    int32_t largest = -100000;
    for (AchievementDescriptor* achievement : achievements_) {
        if (achievement->type != type) continue;
        largest = found ? std::max(largest, achievement->target) : achievement->target;
        found = true;
    }
    return largest;
}

std::vector<AchievementDescriptor*> Achievable::sortedAchievements(AchievementDescriptorCategory category,
                                                                   AchievementDescriptorType type) {
    loadJSONIfNeeded();
    std::vector<AchievementDescriptor*> sorted;
    for (AchievementDescriptor* achievement : achievements_) {
        if (achievement->category == category && achievement->type == type) sorted.push_back(achievement);
    }
    // Stable, so equal targets keep their list order: 30, 10, 10 becomes the two tens as they
    // stood, then 30.
    std::stable_sort(sorted.begin(), sorted.end(), compareAchievements);
    return sorted;
}

void Achievable::addAchievement(AchievementDescriptor* achievement) {
    // Null is ignored, so the loops can use each pointer unchecked. Loading appends too, so an
    // achievement added before the first query stands ahead of those from the JSON.
    if (achievement) achievements_.push_back(achievement);
}

eng::ValueMap Achievable::dnaEventDictionaryWithDates() {
    loadJSONIfNeeded();
    eng::ValueMap dictionary = dnaEventDictionary();
    // `emplace` leaves an existing key alone, so a date the subclass already wrote stays. Time 0
    // gives "1970-01-01 00:00:00".
    dictionary.emplace("start_date", ApplicationUtils::toGMTTimeString(startDate, "%F %T"));
    dictionary.emplace("end_date", ApplicationUtils::toGMTTimeString(endDate, "%F %T"));
    return dictionary;
}

eng::ValueMap Achievable::dnaEventOperationRewards(AchievementDescriptor* achievement) {
    loadJSONIfNeeded();
    // Without an achievement the answer is the event's own dictionary.
    if (!achievement) return dnaEventDictionary();
    return ApplicationUtils::mergeValueMaps(dnaEventDictionary(), achievement->dnaEventDictionary());
}

bool compareAchievable(const Achievable* first, const Achievable* second) {
    // Strict, as in the two comparisons below: equal values answer false both ways, which the
    // standard sorts require.
    return first->startDate > second->startDate;
}

bool compareAchievableDesc(const Achievable* first, const Achievable* second) {
    return first->startDate < second->startDate;
}

bool compareAchievements(const AchievementDescriptor* first, const AchievementDescriptor* second) {
    return first->target < second->target;
}
