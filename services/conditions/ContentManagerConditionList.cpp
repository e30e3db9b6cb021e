/*
 * Decides whether a placement may show its content by stepping through a list of conditions. Each
 * display query counts one request and tests the current condition against that count and the
 * waiting date; the caller moves the list on or restarts it, as a met condition does not do so
 * itself. Restarting takes its date from the condition that is current at that moment, so index
 * and conditions must be in place first. A remote entry can replace the whole set, and an expired
 * list returns to its first condition.
 */
#include "services/conditions/ContentManagerConditionList.h"

#include "core/utils/ApplicationUtils.h"
#include "engine/base/Log.h"

#include <cmath>
#include <cstdint>

namespace {

// A number held in 32 bits: clamped to the range, a fraction truncated toward zero.
int32_t clampedToInt32(double value) {
    // The range is tested before the cast because converting an out-of-range double to an integer
    // is undefined. In range, 3.9 gives 3 and -3.9 gives -3.
    if (value >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    if (value <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Remote members are outside data: a member of the wrong type reads as empty with one line naming
// it; a missing member reads as empty quietly.
void logWrongType(const std::string& placement, const char* name, const char* expected, const char* readAs) {
    eng::log("ContentManagerConditionList: placement \"%s\": \"%s\" is not %s (read as %s)", placement.c_str(),
             name, expected, readAs);
}

// A number member; integers beyond 32 bits are clamped.
int32_t intMember(const rapidjson::Value& object, const char* name, const std::string& placement) {
    // FindMember requires an object, so callers must have checked `object` before.
    auto it = object.FindMember(name);
    if (it == object.MemberEnd()) return 0;
    if (it->value.IsInt()) return it->value.GetInt();
    // Fractions and large numbers end here: 2.7 gives 2, and 3000000000 gives the largest 32-bit
    // value.
    if (it->value.IsNumber()) return clampedToInt32(it->value.GetDouble());
    logWrongType(placement, name, "a number", "0");
    return 0;
}

bool boolMember(const rapidjson::Value& object, const char* name, const std::string& placement) {
    auto it = object.FindMember(name);
    if (it == object.MemberEnd()) return false;
    if (it->value.IsBool()) return it->value.GetBool();
    logWrongType(placement, name, "true or false", "false");
    return false;
}

// Seconds read as a single-precision number and truncated toward zero, clamped to 32 bits.
int32_t secondsMember(const rapidjson::Value& object, const char* name, const std::string& placement) {
    auto it = object.FindMember(name);
    if (it == object.MemberEnd()) return 0;
    if (!it->value.IsNumber()) {
        logWrongType(placement, name, "a number", "0");
        return 0;
    }
    const double seconds = it->value.GetDouble();
    // Beyond the 32-bit range the single-precision step changes nothing but could overflow a float.
    if (std::fabs(seconds) >= 4294967296.0) return clampedToInt32(seconds);
    // A float cannot hold every whole number above 2^24, so 16777217 becomes 16777216. Rounding
    // can also lift 2147483647 to 2147483648, which the clamp brings back into range.
    return clampedToInt32(static_cast<float>(seconds));
}

}  // namespace

// Zeroes the count and starts the current condition's waiting time afresh. Without a current
// condition (list empty or disabled) the old date stays.
void ContentManagerConditionList::restart() {
    requestCount = 0;
    if (auto condition = currentCondition()) nextDate = condition->nextDate();
}

void ContentManagerConditionList::setConditions(Conditions newConditions, int32_t newExpirationDelay) {
    setConditions(std::move(newConditions), newExpirationDelay, false);
}

void ContentManagerConditionList::setConditions(Conditions newConditions, int32_t newExpirationDelay,
                                                bool newDisabled) {
    conditions = std::move(newConditions);
    if (!conditions.empty()) {
        currentIndex = 0;
        restart();
    }
    expirationDelay = newExpirationDelay;
    disabled = newDisabled;
}

void ContentManagerConditionList::setConditions(const Conditions& newConditions) {
    conditions = newConditions;
    if (!conditions.empty()) {
        currentIndex = 0;
        restart();
    }
}

void ContentManagerConditionList::setConditions(const Conditions& newConditions, bool restartList) {
    // Noted before the assignment replaces the old conditions. A list that had some and is not
    // told to restart keeps its index, count and date, so a running wait continues under the new
    // conditions.
    bool wasEmpty = conditions.empty();
    conditions = newConditions;
    if (!conditions.empty() && (wasEmpty || restartList)) {
        currentIndex = 0;
        restart();
    }
}

void ContentManagerConditionList::reset() {
    currentIndex = 0;
    restart();
}

void ContentManagerConditionList::resetCurrentCondition() {
    restart();
}

void ContentManagerConditionList::nextCondition() {
    // The index may run past the end; `currentCondition` maps it back to an existing condition.
    ++currentIndex;
    restart();
}

// With three conditions and index 4, loop mode 1 gives index 1 (4 % 3), while any other mode stays
// on the last condition.
std::shared_ptr<ContentManagerCondition> ContentManagerConditionList::currentCondition() const {
    if (disabled || conditions.empty()) return nullptr;
    const auto count = static_cast<int64_t>(conditions.size());
    if (loopMode == 1) {
        int64_t index = currentIndex % count;
        // The remainder takes the sign of the dividend in C++: -1 % 3 is -1, which becomes 2 here.
        if (index < 0) index += count;
        return conditions[static_cast<size_t>(index)];
    }
    if (currentIndex >= 0 && currentIndex < count) return conditions[static_cast<size_t>(currentIndex)];
    return conditions.back();
}

// Changes state: each call on an enabled list counts as a request. A counter of 3 answers false,
// false, true, and then stays true until a restart zeroes the count.
bool ContentManagerConditionList::shouldDisplayContent() {
    if (disabled) return false;
    ++requestCount;
    auto condition = currentCondition();
    if (!condition) return false;
    const bool countReached = requestCount >= condition->counter;
    // The date itself already counts as passed.
    const bool delayPassed = ApplicationUtils::timeIntervalSinceDate(nextDate) >= 0;
    switch (condition->kind) {
        case ContentManagerCondition::Counter:
            return countReached;
        case ContentManagerCondition::Delay:
            return delayPassed;
        case ContentManagerCondition::CounterAndDelay:
            return countReached && delayPassed;
        case ContentManagerCondition::CounterOrDelay:
            return countReached || delayPassed;
        default:
            return false;
    }
}

void ContentManagerConditionList::setExpirationDelay(int32_t seconds) {
    expirationDelay = seconds;
    updateExpirationDate();
}

void ContentManagerConditionList::updateExpirationDate() {
    expirationDate = ApplicationUtils::getCurrentTime() + expirationDelay;
}

void ContentManagerConditionList::resetIfExpired() {
    // A date of 0 means that none has been set. A list is not yet expired in the very second of
    // its date.
    if (expirationDate == 0 || ApplicationUtils::timeIntervalSinceDate(expirationDate) <= 0) return;
    currentIndex = 0;
    // The new period runs from now and not from the old date, so several missed periods cause a
    // single reset.
    updateExpirationDate();
    restart();
}

void ContentManagerConditionList::updateWithDictionary(const rapidjson::Value& entry) {
    if (!entry.IsObject()) return;
    // Taken over before the disabled check, so that a disabling entry also raises the version and
    // is not applied again by an unforced update.
    version = intMember(entry, "v", placementName);
    if (boolMember(entry, "d", placementName)) {
        disabled = true;
        currentIndex = 0;
        // With the list disabled there is no current condition, so this only zeroes the count.
        // Conditions, loop mode and expiry keep their former values.
        restart();
        return;
    }
    // Must be cleared before the restart at the end, which would otherwise find no current
    // condition and set no date.
    disabled = false;
    setExpirationDelay(secondsMember(entry, "ed", placementName));
    loopMode = intMember(entry, "lt", placementName);
    Conditions fresh;
    auto list = entry.FindMember("cds");
    if (list != entry.MemberEnd() && !list->value.IsArray()) logWrongType(placementName, "cds", "an array", "empty");
    if (list != entry.MemberEnd() && list->value.IsArray()) {
        for (const auto& item : list->value.GetArray()) {
            if (!item.IsObject()) {
                eng::log("ContentManagerConditionList: placement \"%s\": a member of \"cds\" is not an object (skipped)",
                         placementName.c_str());
                continue;
            }
            int32_t kind = intMember(item, "t", placementName);
            // A number the kind does not use is not even read, so a wrong type there logs nothing.
            // Unknown kinds read both.
            int32_t counter = kind != ContentManagerCondition::Delay ? intMember(item, "c", placementName) : 0;
            int32_t delay = kind != ContentManagerCondition::Counter ? secondsMember(item, "d", placementName) : 0;
            fresh.push_back(ContentManagerCondition::create(kind, counter, delay));
        }
    }
    // Installed before the restart, so that the date comes from the first new condition. With no
    // usable "cds" the list ends up empty and every display query answers false.
    conditions = std::move(fresh);
    currentIndex = 0;
    restart();
}
