/*
 * Reads the reward keys, then the weight, noting faults in the caller's list or in its own, which
 * stays empty and unlogged when a list was given.
 */
#include "model/events/GashaponRewardDescriptor.h"

#include "model/events/EventJson.h"

GashaponRewardDescriptor::GashaponRewardDescriptor(const rapidjson::Value& json, EventJsonFaults* faults) {
    EventJsonFaults own;
    EventJsonFaults& found = faults ? *faults : own;
    readRewardKeys(json, found);
    if (json.IsObject()) EventJson::readNumberAsFloat(json, "w", weight, found);
    own.logAndClear("GashaponRewardDescriptor JSON, read as absent");
}
