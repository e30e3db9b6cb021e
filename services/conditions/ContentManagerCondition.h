#pragma once

#include <cstdint>
#include <memory>

// One display condition of an ad placement: met after a number of requests, after a delay, or
// after both or either. Never changed after creation.
class ContentManagerCondition {
  public:
    enum Kind : int32_t { Counter = 0, Delay = 1, CounterAndDelay = 2, CounterOrDelay = 3 };

    static std::shared_ptr<ContentManagerCondition> createWithCounter(int32_t counter);
    // delay in seconds.
    static std::shared_ptr<ContentManagerCondition> createWithDelay(int32_t delay);
    static std::shared_ptr<ContentManagerCondition> createWithCounterAndDelay(int32_t counter, int32_t delay);
    static std::shared_ptr<ContentManagerCondition> createWithCounterOrDelay(int32_t counter, int32_t delay);
    // Any kind code, as a remote entry gives it (unknown kinds are never met).
    static std::shared_ptr<ContentManagerCondition> create(int32_t kind, int32_t counter, int32_t delay);

    // Now plus the delay, in seconds since the epoch.
    int64_t nextDate() const;

    int32_t kind = Counter;
    int32_t counter = 0;
    int32_t delay = 0;
};
