#pragma once

#include "screens/skins/SkinSelectorViewDelegate.h"
#include "ui/bars/TitleBarViewDelegate.h"
#include "ui/popup/PopupView.h"

class HeaderBarView;
class SkinSelectorView;

// The full-screen popup in which the player chooses the hero's skin and sword: a header with the
// title and a close button, the character page (scaled vertically to 0.9) and the sword page
// under it. A sword chosen on the sword page redraws the character page's hero holding it.
class SkinView : public PopupView,
                 public TitleBarViewDelegate,
                 public PopupViewDelegate,
                 public SkinSelectorViewDelegate {
  public:
    // Autoreleased; null when the popup cannot be initialised.
    static SkinView* create();
    bool init() override;
    void setTheme(Theme* theme) override;
    void layoutFullScreen(const eng::Size& size) override;

    void titleBarViewRightButtonAction(TitleBarView* bar) override;
    void popupViewWillHide(PopupView* popup) override;
    void skinSelectorDidUpdate(SkinSelectorView* selector) override;

    // Children of the content container, or null.
    HeaderBarView* header = nullptr;
    SkinSelectorView* characterPage = nullptr;
    SkinSelectorView* swordPage = nullptr;
};
