#pragma once

class GDPRManagerPopup;
class GDPRManagerPopupDelegate;

// Opens the consent settings (a popup, so a widget of ui/): services cannot reach widgets, so the
// widgets' library sets an implementation at launch (`VaroManager::consentSettingsPresenter`) and
// the publisher bridge calls it. Main thread only.
class ConsentSettingsPresenter {
  public:
    virtual ~ConsentSettingsPresenter() = default;
    // Creates the consent popup, makes `delegate` its delegate, marks it opened from the settings
    // (it starts on its settings page) and shows it on the running scene. Answers the popup shown,
    // which its scene owns (the caller keeps it only to recognise it in the delegate's calls), or
    // null when none could be shown.
    virtual GDPRManagerPopup* showConsentSettings(GDPRManagerPopupDelegate* delegate) = 0;
};
