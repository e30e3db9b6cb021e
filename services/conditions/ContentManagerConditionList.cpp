#include "services/conditions/ContentManagerConditionList.h"

#include "core/utils/ApplicationUtils.h"

namespace {

int32_t intMember(const rapidjson::Value& object, const char* name) {
    auto it = object.FindMember(name);
    return it != object.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : 0;
}

bool boolMember(const rapidjson::Value& object, const char* name) {
    auto it = object.FindMember(name);
    return it != object.MemberEnd() && it->value.IsBool() && it->value.GetBool();
}

// Seconds read as a single-precision number and truncated toward zero.
int32_t secondsMember(const rapidjson::Value& object, const char* name) {
    auto it = object.FindMember(name);
    if (it == object.MemberEnd() || !it->value.IsNumber()) return 0;
    return static_cast<int32_t>(it->value.GetFloat());
}

}  // namespace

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
    ++currentIndex;
    restart();
}

std::shared_ptr<ContentManagerCondition> ContentManagerConditionList::currentCondition() const {
    if (disabled || conditions.empty()) return nullptr;
    const auto count = static_cast<int64_t>(conditions.size());
    if (loopMode == 1) {
        int64_t index = currentIndex % count;
        if (index < 0) index += count;
        return conditions[static_cast<size_t>(index)];
    }
    if (currentIndex >= 0 && currentIndex < count) return conditions[static_cast<size_t>(currentIndex)];
    return conditions.back();
}

bool ContentManagerConditionList::shouldDisplayContent() {
    if (disabled) return false;
    ++requestCount;
    auto condition = currentCondition();
    if (!condition) return false;
    const bool countReached = requestCount >= condition->counter;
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
    if (expirationDate == 0 || ApplicationUtils::timeIntervalSinceDate(expirationDate) <= 0) return;
    currentIndex = 0;
    updateExpirationDate();
    restart();
}

void ContentManagerConditionList::updateWithDictionary(const rapidjson::Value& entry) {
    if (!entry.IsObject()) return;
    version = intMember(entry, "v");
    if (boolMember(entry, "d")) {
        disabled = true;
        currentIndex = 0;
        restart();
        return;
    }
    disabled = false;
    setExpirationDelay(secondsMember(entry, "ed"));
    loopMode = intMember(entry, "lt");
    Conditions fresh;
    auto list = entry.FindMember("cds");
    if (list != entry.MemberEnd() && list->value.IsArray()) {
        for (const auto& item : list->value.GetArray()) {
            if (!item.IsObject()) continue;
            int32_t kind = intMember(item, "t");
            int32_t counter = kind != ContentManagerCondition::Delay ? intMember(item, "c") : 0;
            int32_t delay = kind != ContentManagerCondition::Counter ? secondsMember(item, "d") : 0;
            fresh.push_back(ContentManagerCondition::create(kind, counter, delay));
        }
    }
    conditions = std::move(fresh);
    currentIndex = 0;
    restart();
}
