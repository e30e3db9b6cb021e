#pragma once

// Opens the consent settings (a popup, so a widget of ui/): services cannot reach widgets, so the
// widgets' library sets an implementation at launch (`GDPRManager::settingsPresenter`) and the
// services call it. Main thread only.
class ConsentSettingsPresenter {
  public:
    virtual ~ConsentSettingsPresenter() = default;
    // Shows the consent popup on its settings page.
    virtual void showConsentSettings() = 0;
};
