/*
 * Shares a world manager backed by a settings store while a PlayerRecords lives, and withdraws it
 * afterwards.
 */
#include "desktop/runner/PlayerRecords.h"

#include "engine/platform/Files.h"
#include "engine/platform/SettingsStore.h"
#include "model/world/WorldManager.h"

namespace runner {

PlayerRecords::PlayerRecords(bool wanted) {
    if (!wanted || WorldManager::existingInstance()) return;
    const std::string folder = eng::Files::shared().writablePath();
    settings_ = std::make_unique<eng::SettingsStore>(folder + "settings.sqlite");
    manager_ = std::make_unique<WorldManager>();
    manager_->settingsStore = settings_.get();
    WorldManager::setSharedInstance(manager_.get());
    manager_->loadDescriptors();
}

PlayerRecords::~PlayerRecords() {
    if (!manager_) return;
    WorldManager::setSharedInstance(nullptr);
    manager_->deleteRecords();
    // The manager was given a plain pointer to the store, so it is destroyed while the store still
    // exists.
    manager_.reset();
}

}  // namespace runner
