/*
 * Turns a reward's JSON object into typed fields and names its kind for analytics. Each key is
 * read separately into a field that already holds its default, and problems are gathered in a
 * fault list instead of stopping the read.
 */
#include "model/events/RewardDescriptor.h"

#include "model/events/EventJson.h"

#include <utility>

RewardDescriptor::RewardDescriptor(const rapidjson::Value& json, EventJsonFaults* faults) {
    EventJsonFaults own;
    // With a caller's list, `own` stays empty and reporting is left to the caller; otherwise the
    // faults gather in `own` for the log line below.
    readRewardKeys(json, faults ? *faults : own);
    own.logAndClear("RewardDescriptor JSON, read as absent");
}

RewardDescriptor::RewardDescriptor(int32_t amount, std::string name, RewardDescriptorType type)
    : rewardType(type), amount(amount), name(std::move(name)) {}

void RewardDescriptor::readRewardKeys(const rapidjson::Value& json, EventJsonFaults& faults) {
    // Looking up members is valid only on a JSON object, so anything else stops here with a single
    // fault.
    if (!json.IsObject()) {
        faults.add("not an object");
        return;
    }
    EventJson::readInt(json, "r_c", rewardType, faults);
    EventJson::readText(json, "r_n", name, faults);
    EventJson::readInt(json, "r_a", amount, faults);
}

std::string RewardDescriptor::rewardTypeToString() const {
    switch (rewardType) {
        case RewardDescriptorTypePowerUp:
            return "power_up";
        case RewardDescriptorTypeCash:
            return "cash";
        case RewardDescriptorTypeTicket:
            return "ticket";
        case RewardDescriptorTypeSuit:
            return "suit";
        default:
            return "undefined";
    }
}
