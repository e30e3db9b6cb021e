/*
 * Registers one process-wide presenter with the publisher bridge and has it open the consent popup
 * on request.
 */
#include "ui/consent/ConsentSettingsPopupPresenter.h"

#include "services/publisher/VaroManager.h"
#include "ui/consent/GDPRManagerPopup.h"

void ConsentSettingsPopupPresenter::install() {
    // Never freed: the bridge keeps it for the whole run.
    static auto* presenter = new ConsentSettingsPopupPresenter();
    VaroManager::sharedInstance()->consentSettingsPresenter = presenter;
}

GDPRManagerPopup* ConsentSettingsPopupPresenter::showConsentSettings(GDPRManagerPopupDelegate* delegate) {
    GDPRManagerPopup* popup = GDPRManagerPopup::create();
    if (!popup) return nullptr;
    popup->popupDelegate = delegate;
    // Set before showing, because that call reads the flag to choose the pages; a failed show
    // yields null.
    popup->openedFromSettings = true;
    return popup->show() ? popup : nullptr;
}
