/*
 * Appends each report to a list in memory, with events copied whole and levels kept as plain
 * pointers. Attaching and detaching keep the bridge's sink pointer and the reference held here in
 * step.
 */
#include "services/analytics/RecordingAnalyticsSink.h"

#include "services/publisher/VaroManager.h"

RecordingAnalyticsSink::RecordingAnalyticsSink(VaroManager* bridge) {
    attach(bridge);
}

RecordingAnalyticsSink::~RecordingAnalyticsSink() {
    detach();
}

void RecordingAnalyticsSink::attach(VaroManager* bridge) {
    detach();
    bridge_ = bridge;
    if (bridge_) bridge_->setAnalyticsSink(this);
}

void RecordingAnalyticsSink::detach() {
    // Another sink may have taken this one's place since; clearing without the test would cut that
    // one off.
    if (bridge_ && bridge_->analyticsSink() == this) bridge_->setAnalyticsSink(nullptr);
    bridge_.reset();
}

void RecordingAnalyticsSink::analyticsEvent(const AnalyticsEvent& event) {
    events_.push_back(event);
}

void RecordingAnalyticsSink::analyticsLevelEvent(AnalyticsLevelEvent kind, const LevelDescriptor* level) {
    levelReports_.push_back({kind, level});
}

std::vector<AnalyticsEvent> RecordingAnalyticsSink::eventsNamed(const std::string& name) const {
    std::vector<AnalyticsEvent> result;
    for (const AnalyticsEvent& event : events_)
        if (event.name == name) result.push_back(event);
    return result;
}

void RecordingAnalyticsSink::clear() {
    events_.clear();
    levelReports_.clear();
}
