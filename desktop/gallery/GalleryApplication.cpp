/*
 * Finishes the launch sequence before showing the component, whose callback relies on the launch's
 * managers.
 */
#include "gallery/GalleryApplication.h"

#include "app/launch/InitializationManager.h"

namespace gallery {

bool GalleryApplication::runFirstScene() {
    InitializationManager::sharedInstance()->launch();
    return ComponentGallery::show(entry_);
}

}  // namespace gallery
