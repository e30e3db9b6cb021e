/*
 * Parameters are searched linearly in their given order, so the first of several equal keys wins,
 * while the key list repeats them.
 */
#include "services/analytics/AnalyticsSink.h"

const eng::Value* AnalyticsEvent::parameter(const std::string& key) const {
    for (const auto& [name, value] : parameters)
        if (name == key) return &value;
    return nullptr;
}

std::vector<std::string> AnalyticsEvent::keys() const {
    std::vector<std::string> result;
    result.reserve(parameters.size());
    for (const auto& entry : parameters) result.push_back(entry.first);
    return result;
}
