#pragma once

#include "services/conditions/ContentManagerConditionList.h"
#include "services/conditions/ContentManagerConfiguration.h"

#include <rapidjson/document.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class SettingsStore;
}

// The ad placements' condition lists by name, the remote condition format that can replace them,
// the player's cohort and the first application version seen on the device. Lists, counts and dates
// live in memory only; the cohort and version notes go to the key-value store. Main thread only.
class ContentManager {
  public:
    // The process-lifetime manager over the shared key-value store, created on first use.
    static ContentManager* sharedInstance();

    // Notes the application version as the first one when the store has none yet.
    explicit ContentManager(eng::SettingsStore& store);
    ContentManager(const ContentManager&) = delete;
    ContentManager& operator=(const ContentManager&) = delete;

    // The placement's list; a name not seen yet gets a new empty list of that name. Never null.
    std::shared_ptr<ContentManagerConditionList> conditionListForPlacement(const std::string& placement);

    void addDefaultConfiguration(std::shared_ptr<ContentManagerConfiguration> configuration);
    // The first default configuration with that key, or null.
    std::shared_ptr<ContentManagerConfiguration> configurationForKey(const std::string& key) const;

    // Applies the expiry rule of every list, in placement name order.
    void resetIfExpired();

    void markAsInCohort();
    // Back to the default cohort (no name).
    void markAsInDefaultCohort();
    // Whether the player's cohort is exactly the name / contains the text (never for no cohort).
    bool isInCohort(const std::string& name) const;
    bool isInCohortContaining(const std::string& text) const;

    // Applies a remote document {"gps": [{"d", "n", "cs": [placement entries with "p"], "kv": [...]}]}:
    // the group named after the cohort, else the default group; an entry replaces a list whose version
    // is below the entry's "v", or any list when `force` is set. A cohort that no group names falls
    // back to the default cohort and forces the update.
    void updateConditionLists(const rapidjson::Value& root, const std::string& cohortName, bool force);

    void updateCurrentAppVersion(const std::string& version);
    void updateCurrentContentVersion(int version);
    std::string firstAppVersionFromUD() const;
    void forceFirstAppVersionIntoUD(const std::string& version);

    // Would fetch the remote conditions; nothing is fetched on this platform and the completion is
    // never called.
    void update(const std::string& applicationKey, const std::string& extra,
                const std::function<void(bool updated, bool failed)>& completion);

    // The application version text (the application object's, else the build's).
    static std::string applicationVersion();

    std::string firstAppVersion;
    std::string currentCohortName;
    std::map<std::string, std::shared_ptr<ContentManagerConditionList>> placements;
    std::vector<std::shared_ptr<ContentManagerConfiguration>> defaultConfigurations;

  private:
    eng::SettingsStore& store_;
};
