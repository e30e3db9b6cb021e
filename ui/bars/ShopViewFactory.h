#pragma once

class PopupView;

// Makes the shop popup for the title bar's coin action. The shop is a screen above ui/, which the
// bars cannot name: the shop's library sets an implementation at launch
// (`TitleBarView::shopViewFactory`). Main thread only.
class ShopViewFactory {
  public:
    virtual ~ShopViewFactory() = default;
    // A new autoreleased shop popup, or null when it cannot be built; the caller themes and shows it.
    virtual PopupView* createShopView() = 0;
};
