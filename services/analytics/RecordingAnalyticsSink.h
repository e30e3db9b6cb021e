#pragma once

#include "engine/base/Ref.h"
#include "services/analytics/AnalyticsSink.h"

#include <string>
#include <vector>

class VaroManager;

// An analytics sink that keeps every report it receives, in order: what a back end would have been
// sent. Tests attach one to a bridge to see the reports of the code under test.
//
//     RecordingAnalyticsSink sink(VaroManager::sharedInstance());
//     ...the code that reports...
//     EXPECT_EQ(sink.eventsNamed("levelCompleted").size(), 1u);
//
// It keeps the bridge it is attached to alive and detaches itself when destroyed.
class RecordingAnalyticsSink : public AnalyticsSink {
  public:
    struct LevelReport {
        AnalyticsLevelEvent kind;
        const LevelDescriptor* level;
    };

    RecordingAnalyticsSink() = default;
    // Attached to `bridge` (when not null) at once.
    explicit RecordingAnalyticsSink(VaroManager* bridge);
    ~RecordingAnalyticsSink() override;
    RecordingAnalyticsSink(const RecordingAnalyticsSink&) = delete;
    RecordingAnalyticsSink& operator=(const RecordingAnalyticsSink&) = delete;

    // Becomes the bridge's sink (leaving any bridge it was attached to before).
    void attach(VaroManager* bridge);
    // Leaves its bridge, if it is still that bridge's sink.
    void detach();

    void analyticsEvent(const AnalyticsEvent& event) override;
    void analyticsLevelEvent(AnalyticsLevelEvent kind, const LevelDescriptor* level) override;

    const std::vector<AnalyticsEvent>& events() const { return events_; }
    std::vector<AnalyticsEvent> eventsNamed(const std::string& name) const;
    const std::vector<LevelReport>& levelReports() const { return levelReports_; }
    void clear();

  private:
    eng::RefPtr<VaroManager> bridge_;
    std::vector<AnalyticsEvent> events_;
    std::vector<LevelReport> levelReports_;
};
