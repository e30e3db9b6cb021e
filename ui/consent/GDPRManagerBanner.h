#pragma once

#include "engine/ui/Widget.h"

namespace eng {
class EventListenerCustom;
class Scene;
}  // namespace eng
class GDPRManager;

// The grey strip across the top of a scene that tells the player that consent was refused; a tap
// opens the consent settings. It hangs from the top safe-area padding across the whole width and
// re-evaluates its visibility whenever the consent popup posts its update notification. Scenes get
// one through `addNotGrantedBannerToScene`.
class GDPRManagerBanner : public eng::Widget {
  public:
    // Autoreleased; null when the widget cannot be built.
    static GDPRManagerBanner* create();
    // Adds a new banner to the scene at z-order 500, notes its height in the manager's
    // `bannerHeight` and shows it exactly while `shouldDisplayContentNotGrantedBanner` holds.
    static void addNotGrantedBannerToScene(GDPRManager& manager, eng::Scene* scene);
    ~GDPRManagerBanner() override;
    bool init() override;

    // The tap: opens the consent popup on its settings page (`VaroManager::showGDPRSettings`).
    void OnButtonClicked(eng::Ref* sender);

    // Registered for the consent update notification; removed by the destructor.
    eng::EventListenerCustom* settingsListener = nullptr;
};
