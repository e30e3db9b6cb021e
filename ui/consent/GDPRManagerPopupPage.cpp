#include "ui/consent/GDPRManagerPopupPage.h"

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "services/consent/GDPRManager.h"
#include "ui/consent/GDPRManagerPopup.h"
#include "ui/consent/GDPRManagerPopupSwitch.h"

// The pages' buttons:
//
//   page         primary (mainAction)                 secondary (secondaryAction)
//   main         accept all                           push the explanation page
//   explanation  accept all                           push the settings page
//   warning      back to the settings page below it   close
//   settings     close when both consents are on,     back
//                else push the warning page
//
// Accept all: both consents on and stored, then close. Close: the popup's `notifyAndHide`. Back:
// the popup's `popPage` (a warning or settings page always lies above another page).

GDPRManagerPopupPage* GDPRManagerPopupPage::create() {
    return eng::createAutoreleased<GDPRManagerPopupPage>();
}

bool GDPRManagerPopupPage::init() {
    if (!eng::Widget::init()) return false;
    setTouchEnabled(true);
    setSwallowTouches(true);
    return true;
}

void GDPRManagerPopupPage::acceptAll() {
    GDPRManager* consent = GDPRManager::sharedInstance();
    consent->analyticsEnabled = true;
    consent->advertisingEnabled = true;
    consent->synchronizeSettings();
    popup->notifyAndHide();
}

void GDPRManagerPopupPage::mainAction() {
    if (!popup) return;
    switch (pageType) {
        case GDPRManagerPopupPageTypeMain:
        case GDPRManagerPopupPageTypeExplanation:
            acceptAll();
            break;
        case GDPRManagerPopupPageTypeWarning:
            popup->popPage();
            break;
        case GDPRManagerPopupPageTypeSettings: {
            const GDPRManager* consent = GDPRManager::sharedInstance();
            if (consent->advertisingEnabled && consent->analyticsEnabled) {
                popup->notifyAndHide();
            } else {
                popup->pushPage(GDPRManagerPopupPageTypeWarning);
            }
            break;
        }
        default:
            break;
    }
}

void GDPRManagerPopupPage::secondaryAction() {
    if (!popup) return;
    switch (pageType) {
        case GDPRManagerPopupPageTypeMain:
            popup->pushPage(GDPRManagerPopupPageTypeExplanation);
            break;
        case GDPRManagerPopupPageTypeExplanation:
            popup->pushPage(GDPRManagerPopupPageTypeSettings);
            break;
        case GDPRManagerPopupPageTypeWarning:
            popup->notifyAndHide();
            break;
        case GDPRManagerPopupPageTypeSettings:
            popup->popPage();
            break;
        default:
            break;
    }
}

void GDPRManagerPopupPage::GDPRManagerPopupSwitchDidUpdateSwitch(GDPRManagerPopupSwitch*) {
    GDPRManager* consent = GDPRManager::sharedInstance();
    if (analyticsSwitch) consent->analyticsEnabled = analyticsSwitch->isOn;
    if (advertisingSwitch) consent->advertisingEnabled = advertisingSwitch->isOn;
    consent->synchronizeSettings();
}

void GDPRManagerPopupPage::OnLinkClicked(eng::Ref* sender) {
    const auto* line = dynamic_cast<eng::Widget*>(sender);
    const std::vector<std::string>& links = GDPRManager::sharedInstance()->privacyLinks;
    const int index = line ? line->actionTag() : -1;
    if (index < 0 || static_cast<size_t>(index) >= links.size()) {
        eng::log("GDPRManagerPopupPage: no privacy link %d (%zu known); nothing opened", index, links.size());
        return;
    }
    eng::Application* application = eng::Application::instance();
    if (!application) {
        eng::log("GDPRManagerPopupPage: no application object to open a privacy link");
        return;
    }
    application->openURL(links[static_cast<size_t>(index)]);
}
