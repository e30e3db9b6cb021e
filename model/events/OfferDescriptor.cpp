/*
 * Reads an offer's own keys on first use: the getters run the load, which goes past the base's
 * part only on the call that parsed, so rewards are appended once.
 */
#include "model/events/OfferDescriptor.h"

OfferDescriptor::~OfferDescriptor() {
    for (GashaponRewardDescriptor* reward : gashaponRewards_) delete reward;
}

bool OfferDescriptor::loadJSONIfNeeded() {
    // Opened before the base's load, so that faults from both parts fall within one scope.
    FaultScope scope(*this);
    if (!JSONAbleLocalizable::loadJSONIfNeeded()) return false;
    readObjectsOf("grs", [this](const rapidjson::Value& element, EventJsonFaults& found) {
        gashaponRewards_.push_back(new GashaponRewardDescriptor(element, &found));
    });
    EventJson::readInt(document(), "t_c", type_, faults());
    EventJson::readText(document(), "i_n", iapName_, faults());
    return true;
}

const std::vector<GashaponRewardDescriptor*>& OfferDescriptor::gashaponRewards() {
    loadJSONIfNeeded();
    return gashaponRewards_;
}

int32_t OfferDescriptor::type() {
    loadJSONIfNeeded();
    return type_;
}

const std::string& OfferDescriptor::iapName() {
    loadJSONIfNeeded();
    return iapName_;
}
