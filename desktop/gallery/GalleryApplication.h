#pragma once

#include "app/launch/GameApplication.h"
#include "gallery/ComponentGallery.h"

namespace gallery {

// The game's application with one component in place of the splash and the home screen: the
// game's own launch callback and launch sequence bring everything up, then the component opens on
// the plain scene. Main thread only.
class GalleryApplication : public GameApplication {
  public:
    // `entry` must outlive the application.
    explicit GalleryApplication(const ComponentGallery::Entry& entry) : entry_(entry) {}

  protected:
    // The launch sequence at once (nothing waits behind a splash), then the component.
    bool runFirstScene() override;

  private:
    const ComponentGallery::Entry& entry_;
};

}  // namespace gallery
