#pragma once

#include "engine/ui/Widget.h"

namespace eng {
class EventListenerCustom;
}

// The grey strip across the top of a scene that tells the player that consent was refused; a tap
// opens the consent settings. It hangs from the top safe-area padding across the whole width and
// re-evaluates its visibility whenever the consent popup posts its update notification. Scenes get
// one through `GDPRManager::addNotGrantedBannerToScene`.
class GDPRManagerBanner : public eng::Widget {
  public:
    // Autoreleased; null when the widget cannot be built.
    static GDPRManagerBanner* create();
    ~GDPRManagerBanner() override;
    bool init() override;

    // The tap: opens the publisher bridge's consent settings.
    void OnButtonClicked(eng::Ref* sender);

    // Registered for the consent update notification; removed by the destructor.
    eng::EventListenerCustom* settingsListener = nullptr;
};
