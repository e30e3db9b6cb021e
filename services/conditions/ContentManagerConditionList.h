#pragma once

#include "core/settings/AdConditionList.h"
#include "services/conditions/ContentManagerCondition.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The ordered display conditions of one ad placement: counts requests, knows the current condition
// and steps to the next one once the caller has shown an ad. Dates are seconds since the epoch and
// live in memory only.
class ContentManagerConditionList : public AdConditionList {
  public:
    using Conditions = std::vector<std::shared_ptr<ContentManagerCondition>>;

    // Replaces the conditions; a non-empty sequence restarts at the first one. Then stores the
    // expiration delay (seconds; the expiration date is not armed) and the disabled flag.
    void setConditions(Conditions conditions, int32_t expirationDelay);
    void setConditions(Conditions conditions, int32_t expirationDelay, bool disabled);
    // Replaces the conditions; a non-empty sequence restarts at the first one.
    void setConditions(const Conditions& conditions);
    // Replaces the conditions; restarts at the first one only when the sequence is not empty and the
    // list was empty before or restart is set.
    void setConditions(const Conditions& conditions, bool restart);

    // Back to the first condition, restarted.
    void reset();
    // Request count 0 and the current condition's delay counted from now.
    void resetCurrentCondition() override;
    // The next condition (the last one stays, unless the list loops), restarted.
    void nextCondition();
    // The current condition; null when the list is disabled or empty.
    std::shared_ptr<ContentManagerCondition> currentCondition() const;
    // Counts one request (unless disabled) and answers whether the current condition is met.
    bool shouldDisplayContent();

    // Stores the delay and arms the expiration date at now plus the delay.
    void setExpirationDelay(int32_t seconds);
    // Re-arms the expiration date at now plus the stored delay.
    void updateExpirationDate();
    // When an armed expiration date has passed: back to the first condition, re-armed, restarted.
    void resetIfExpired();

    // Applies one remote placement entry ({"v", "d", "ed", "lt", "cds": [{"t", "c", "d"}]}); a value
    // that is not an object is ignored, a missing member reads as 0, false or empty, and so does a
    // mistyped one, with one log line each; numbers are clamped to 32 bits.
    void updateWithDictionary(const rapidjson::Value& entry);

    int32_t version = -1;
    bool disabled = false;
    std::string placementName;
    // 1: the conditions repeat in a cycle; any other value: the last one stays current.
    int32_t loopMode = 0;
    int32_t requestCount = 0;
    int32_t currentIndex = 0;
    Conditions conditions;
    // From this moment the current condition's delay counts as passed.
    int64_t nextDate = 0;
    // 0: no expiry armed.
    int64_t expirationDate = 0;
    int32_t expirationDelay = 0;

  private:
    void restart();
};
