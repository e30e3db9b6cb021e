#pragma once

#include "core/views/FrameCompatible.h"
#include "engine/base/Types.h"
#include "engine/ui/Widget.h"
#include "ui/consent/GDPRManagerPopupPageType.h"
#include "ui/consent/GDPRManagerPopupSwitchDelegate.h"

#include <string>

namespace eng {
class Label;
class ScrollView;
class Sprite;
}  // namespace eng
class GDPRManagerPopup;
class GDPRManagerPopupSwitch;
class TextMaskedButtonWithBackground;

// One page of the consent popup, laid out once for its type by `setFrame` (the popup's whole
// white panel): a primary (yes) and a secondary (no) button at the bottom and a vertical scroll
// area above them holding the page's texts from the "gdpr" table. The settings page also shows the
// two consent switches, whose every flip is stored at once, and a line per privacy-policy address.
//
// Lengths are design lengths through `ScreenManager::convertFloat(x, 1)`; frames have their origin
// at the top-left corner, y up. The buttons drop taps under the input block (while the popup
// slides); the switches and privacy lines do not.
class GDPRManagerPopupPage : public eng::Widget, public FrameCompatible, public GDPRManagerPopupSwitchDelegate {
  public:
    // Autoreleased; null when the widget cannot be initialised. Set `pageType` and `popup`, then
    // `setFrame`.
    static GDPRManagerPopupPage* create();
    bool init() override;

    // Builds every child of the page for its type; called once.
    void setFrame(const eng::Rect& frame) override;
    void GDPRManagerPopupSwitchDidUpdateSwitch(GDPRManagerPopupSwitch* sender) override;

    // The buttons' actions (see the table in the .cpp); nothing without a popup or for a type
    // outside the four.
    void mainAction();
    void secondaryAction();
    // A privacy line's tap: opens the address at the line's action tag through the application's
    // open-URL operation; a tag outside `privacyLinks` opens nothing (one log line).
    void OnLinkClicked(eng::Ref* sender);

    // A system-font label wrapped at `width` (its height grows with the text), centred or left,
    // anchored at its bottom-left corner, in `colour`. Autoreleased.
    static eng::Label* createLabel(const std::string& text, const std::string& font, float size, float width,
                                   const eng::Color4F& colour, bool centred);

    GDPRManagerPopupPageType pageType = GDPRManagerPopupPageTypeMain;
    // Not owned: the popup that holds the page.
    GDPRManagerPopup* popup = nullptr;
    // Settings page only; children of the content.
    GDPRManagerPopupSwitch* analyticsSwitch = nullptr;
    GDPRManagerPopupSwitch* advertisingSwitch = nullptr;

    // What the layout made (children of the page, or of the scroll area's content); null before.
    TextMaskedButtonWithBackground* primaryButton = nullptr;
    TextMaskedButtonWithBackground* secondaryButton = nullptr;
    eng::ScrollView* scrollView = nullptr;
    eng::Widget* content = nullptr;
    // Settings page: the grey box of the explanatory text and the privacy lines.
    eng::Widget* privacyBox = nullptr;

  private:
    // The content of each type, built from y = 0 upward; each answers the content's height.
    float layoutMain(float width);
    float layoutExplanation(float width);
    float layoutWarning(float width);
    float layoutSettings(float width);
    // Adds the label to the content at (x, y) and answers it.
    eng::Label* place(eng::Label* label, float x, float y, eng::Node* parent = nullptr);
    TextMaskedButtonWithBackground* makeButton(const std::string& key, bool primary, float width);
    void acceptAll();
};
