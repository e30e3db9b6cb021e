#pragma once

#include "services/consent/ConsentSettingsPresenter.h"

// Opens the consent settings for the publisher bridge: a `GDPRManagerPopup` opened from the
// settings, on the running scene. The launch calls `install()` once, which makes the process's one
// presenter the shared bridge's `consentSettingsPresenter`.
class ConsentSettingsPopupPresenter : public ConsentSettingsPresenter {
  public:
    // Sets the presenter on `VaroManager::sharedInstance()`. The launch's one call; tests too.
    static void install();

    GDPRManagerPopup* showConsentSettings(GDPRManagerPopupDelegate* delegate) override;
};
