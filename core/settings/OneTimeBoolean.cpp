/*
 * Reads and sets once-only flags, in the shared store unless the caller passes another.
 */
#include "core/settings/OneTimeBoolean.h"

#include "engine/platform/SettingsStore.h"

bool OneTimeBoolean::neverDoneBeforeForKey(const std::string& key) {
    return neverDoneBeforeForKey(key, eng::SettingsStore::shared());
}

bool OneTimeBoolean::neverDoneBeforeForKey(const std::string& key, eng::SettingsStore& store) {
    const bool done = store.getBool(key, false);
    // Written on every call, after the old value is read; asking therefore uses up the one true
    // answer.
    store.setBool(key, true);
    return !done;
}

bool OneTimeBoolean::boolForKey(const std::string& key) {
    return boolForKey(key, eng::SettingsStore::shared());
}

bool OneTimeBoolean::boolForKey(const std::string& key, const eng::SettingsStore& store) {
    return store.getBool(key, false);
}
