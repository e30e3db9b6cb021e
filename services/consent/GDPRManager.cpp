/*
 * Holds two consent flags in memory, loaded once at construction. The setters touch only those
 * fields, so a change reaches the store when synchronizeSettings runs after it.
 */
#include "services/consent/GDPRManager.h"

#include "engine/platform/SettingsStore.h"

GDPRManager* GDPRManager::_instance = nullptr;

GDPRManager* GDPRManager::sharedInstance() {
    if (!_instance) _instance = new GDPRManager(eng::SettingsStore::shared());
    return _instance;
}

GDPRManager::GDPRManager(eng::SettingsStore& store) : store_(&store) {
    advertisingEnabled = store.getBool(ADVERTISING_ENABLED_KEY, true);
    analyticsEnabled = store.getBool(ANALYTICS_ENABLED_KEY, true);
}

void GDPRManager::synchronizeSettings() {
    store_->setBool(ANALYTICS_ENABLED_KEY, analyticsEnabled);
    store_->setBool(ADVERTISING_ENABLED_KEY, advertisingEnabled);
}

bool GDPRManager::shouldDisplayContentNotGrantedBanner() const {
    // The exemption wins: with it set, even two refused consents give false.
    if (consentNotRequired) return false;
    return !analyticsEnabled || !advertisingEnabled;
}
