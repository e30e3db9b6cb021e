/*
 * Creates conditions through one general factory; the named ones fix the kind and pass 0 for a
 * number their kind does not use.
 */
#include "services/conditions/ContentManagerCondition.h"

#include "core/utils/ApplicationUtils.h"

// Takes the three numbers unchecked, so a remote kind such as 7 is stored as it came and only
// matters when a list evaluates it.
std::shared_ptr<ContentManagerCondition> ContentManagerCondition::create(int32_t kind, int32_t counter,
                                                                         int32_t delay) {
    auto condition = std::make_shared<ContentManagerCondition>();
    condition->kind = kind;
    condition->counter = counter;
    condition->delay = delay;
    return condition;
}

std::shared_ptr<ContentManagerCondition> ContentManagerCondition::createWithCounter(int32_t counter) {
    return create(Counter, counter, 0);
}

std::shared_ptr<ContentManagerCondition> ContentManagerCondition::createWithDelay(int32_t delay) {
    return create(Delay, 0, delay);
}

std::shared_ptr<ContentManagerCondition> ContentManagerCondition::createWithCounterAndDelay(int32_t counter,
                                                                                            int32_t delay) {
    return create(CounterAndDelay, counter, delay);
}

std::shared_ptr<ContentManagerCondition> ContentManagerCondition::createWithCounterOrDelay(int32_t counter,
                                                                                           int32_t delay) {
    return create(CounterOrDelay, counter, delay);
}

// Counts from the moment of the call, so a list that restarts gets the full waiting time again: a
// delay of 90 at time 1000 gives 1090.
int64_t ContentManagerCondition::nextDate() const {
    return ApplicationUtils::getCurrentTime() + delay;
}
