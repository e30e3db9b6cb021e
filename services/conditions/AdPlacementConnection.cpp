/*
 * Installs a look-up that holds the content manager by plain pointer and, through it, creates a
 * list for a placement name not seen before.
 */
#include "services/conditions/AdPlacementConnection.h"

#include "core/settings/SettingsManager.h"
#include "services/conditions/ContentManager.h"

#include <memory>
#include <string>

void connectAdPlacements(SettingsManager& settings, ContentManager& content) {
    ContentManager* placements = &content;
    settings.placementConditions =
        [placements](const std::string& placement) -> std::shared_ptr<AdConditionList> {
        return placements->conditionListForPlacement(placement);
    };
}
