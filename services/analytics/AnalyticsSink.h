#pragma once

#include "engine/base/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class LevelDescriptor;

// One analytics report as the publisher bridge hands it on: the event's name, its parameters in
// the order they were given (a caller's map in its key order, the economy report in its own), and
// the number or flags of the `trackEvent` forms that carry one.
struct AnalyticsEvent {
    using Parameters = std::vector<std::pair<std::string, eng::Value>>;

    std::string name;
    Parameters parameters;
    std::optional<uint32_t> value;
    std::optional<uint32_t> flags;

    // The parameter's value, or null when the report has no such key.
    const eng::Value* parameter(const std::string& key) const;
    // The parameters' keys in order.
    std::vector<std::string> keys() const;
};

// The bridge's level reports.
enum class AnalyticsLevelEvent { Opened, Completed, Failed };

// Where the publisher bridge's analytics go. None is attached on this platform, so nothing is
// sent; an analytics back end (or a test) attaches one with `VaroManager::setAnalyticsSink`. The
// bridge calls it on the main thread, only while the player's analytics consent is given.
class AnalyticsSink {
  public:
    virtual ~AnalyticsSink() = default;
    virtual void analyticsEvent(const AnalyticsEvent& event) = 0;
    // `level` is the level record of the progression model, which this library knows only by name;
    // it lives for the whole run.
    virtual void analyticsLevelEvent(AnalyticsLevelEvent kind, const LevelDescriptor* level) = 0;
};
