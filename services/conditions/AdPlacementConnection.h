#pragma once

class ContentManager;
class SettingsManager;

// Gives the settings manager its ad placements: its `placementConditions` look-up answers the content
// manager's `conditionListForPlacement`, so a finished interstitial restarts the placements' waiting
// times. Running it again changes nothing. The content manager must outlive the settings' use of the
// look-up (the shared ones live for the process). The launch runs it for the shared instances before
// `SettingsManager::initialize`.
void connectAdPlacements(SettingsManager& settings, ContentManager& content);
