#pragma once

#include "ui/bars/TitleBarViewDelegate.h"
#include "ui/popup/PopupView.h"
#include "ui/popup/PopupViewDelegate.h"

#include <vector>

namespace eng {
class Label;
class Ref;
class Widget;
}  // namespace eng
class BackgroundColorView;
class HeaderBarView;
class OperationDescriptor;
class ScrollViewContainerWithBottomPadding;
class TextMaskedButtonWithBackground;

// The full-screen list of the operations the player took part in that have ended (newest first,
// the one the operation popup shows left out): a card each with its picture, title, description
// and final rank, and a claim button while its end rewards are due. A claim button works once.
class PastHitlistsView : public PopupView, public TitleBarViewDelegate, public PopupViewDelegate {
  public:
    // Autoreleased; null when `init` fails.
    static PastHitlistsView* create();
    bool init() override;
    void setTheme(Theme* theme) override;
    void layoutFullScreen(const eng::Size& size) override;
    void updateForBanners() override;
    void titleBarViewRightButtonAction(TitleBarView* bar) override;
    void buttonAction(eng::Ref* sender);

    // The ones listed, newest start first.
    static std::vector<OperationDescriptor*> listedOperations(OperationDescriptor* current);

    OperationDescriptor* currentOperation = nullptr;  // not owned
    ScrollViewContainerWithBottomPadding* container = nullptr;
    OperationDescriptor* claimedOperation = nullptr;  // not owned
    HeaderBarView* header = nullptr;
    TextMaskedButtonWithBackground* claimButton = nullptr;

    // Made by the layout (owned by the node tree): the cards from the top, the "none" text.
    std::vector<eng::Widget*> cards;
    std::vector<BackgroundColorView*> rankBadges;
    eng::Label* noneLabel = nullptr;
};
