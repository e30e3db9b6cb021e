/*
 * Brings the managers up one after another in a fixed order, handing the frame size to the device
 * metrics.
 */
#include "gallery/GalleryLaunch.h"

#include "core/metrics/DeviceInfo.h"
#include "core/metrics/ScreenManager.h"
#include "core/resources/ResourceSearchPaths.h"
#include "core/settings/SettingsManager.h"
#include "engine/platform/Files.h"
#include "model/shop/BundleManager.h"
#include "model/world/WorldManager.h"
#include "services/publisher/VaroManager.h"

namespace gallery {

void bringUpManagers(const eng::Size& frame) {
    // The search paths go first, ahead of the managers that may look for files.
    appendResourceSearchPaths(eng::Files::shared());
    DeviceInfo::getInstance()->init(frame);
    ScreenManager::sharedInstance()->initialize();
    BundleManager::sharedInstance()->initialize();
    WorldManager::sharedInstance()->loadDescriptors();
    SettingsManager* settings = SettingsManager::sharedInstance();
    // Assigned before initialize(), so the settings already have their publisher bridge when they
    // start.
    settings->monetization = VaroManager::sharedInstance();
    settings->initialize();
}

}  // namespace gallery
