#pragma once

#include "ui/bars/TitleBarViewDelegate.h"
#include "ui/popup/PopupView.h"

#include <vector>

namespace eng {
class Node;
class ScrollView;
}  // namespace eng
class HeaderBarView;
class ShopViewItem;
class TextMaskedButtonWithBackground;

// The full-screen shop, shown on top: a header with the title, the coin and ticket counters and a
// close button; a scrolling row of the shop's skin bundles; a scrolling row of coin packs led by a
// free ticket for a rewarded video; and the restore button, which does nothing (there is no store).
class ShopView : public PopupView, public TitleBarViewDelegate {
  public:
    struct Pack {
        const char* identifier;
        const char* picture;
        int coins;
        int tickets;
    };
    // The packs after the video card, in row order.
    static const std::vector<Pack>& packs();
    // The card colour of the bundle at that position of the bundle list ("" outside the table).
    static const char* bundleColour(size_t position);

    // Autoreleased; null when the popup cannot be initialised.
    static ShopView* create();
    bool init() override;
    void setTheme(Theme* theme) override;
    // Builds both rows and the restore button for the content size.
    void layoutFullScreen(const eng::Size& size) override;
    void titleBarViewRightButtonAction(TitleBarView* bar) override;
    // Does nothing.
    void restorePurchases();

    // The row height for the content height left under the header.
    static float rowHeight(float available);

    // Children of the content container (or of the rows), or null.
    HeaderBarView* header = nullptr;
    eng::Node* rows = nullptr;
    eng::ScrollView* bundleRow = nullptr;
    eng::ScrollView* packRow = nullptr;
    TextMaskedButtonWithBackground* restoreButton = nullptr;
    // In row order; not owned.
    std::vector<ShopViewItem*> bundleCards;
    std::vector<ShopViewItem*> packCards;
};
