#pragma once

class GDPRManagerPopup;

// Told by the consent popup (a widget of ui/consent/, known here only by name) when it closes.
// Main thread only.
class GDPRManagerPopupDelegate {
  public:
    virtual ~GDPRManagerPopupDelegate() = default;
    // The popup is closing: the choices are stored and its slide-out is about to start.
    virtual void varoGDPRManagerPopupDidFinish(GDPRManagerPopup* popup) = 0;
    // The popup has slid out and has been removed from its scene.
    virtual void varoGDPRManagerPopupDidHide(GDPRManagerPopup* popup) = 0;
};
