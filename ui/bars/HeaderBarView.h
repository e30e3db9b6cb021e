#pragma once

#include "engine/base/Types.h"
#include "engine/ui/Widget.h"

#include <string>

namespace eng {
class Label;
}
class ElementCountView;
class TitleBarView;
class TitleBarViewDelegate;
namespace eng {
class Node;
}

// The heading of full-screen popups, laid out for a width by `layout`; from the bottom up: an info
// row (progression "done/total", stars, victories, spread with equal spaces; a small margin of
// 0.2 × the bar height when there is none), the title, and a title bar above it (or sharing the
// title's row with `titleInBar`). The header's content size is its whole height; it keeps the
// widget's anchor (the centre) unless its owner sets another. Owners reach `titleBar` directly for
// counters and buttons.
class HeaderBarView : public eng::Widget {
  public:
    // Autoreleased; null when the widget cannot be initialised.
    static HeaderBarView* create();
    // The heading of a list popup: added to the parent, its bar told to the delegate, with the shop
    // backing, the coin counter and a thin close cross on the right. Null when it cannot be made.
    static HeaderBarView* createForListPopup(TitleBarViewDelegate* delegate, eng::Node* parent);
    ~HeaderBarView() override;
    bool init() override;

    // The title bar's button colour and the colour of the labels and counters made from now on.
    void setTextColor(const eng::Color4F& colour);
    // Shown at once when the title label exists, else at the next `layout`.
    void updateTitle(const std::string& text);
    // "done/total"; the label is placed by the next `setStarCount`, `layoutInfos` or `layout`.
    void setProgression(int done, int total);
    // The count beside a star (a victory icon), then the info row is laid out again.
    void setStarCount(int count);
    void setVictoryCount(int count);
    // Builds the title (a new label each time) and places title, bar and info row.
    void layout(float width);
    // Spreads the existing info items across the header's width.
    void layoutInfos();

    std::string title;
    bool titleInBar = false;
    float infoRowHeight = 0.0f;
    float infoRowBottom = 0.0f;
    // Children of the header, or null.
    ElementCountView* starCounter = nullptr;
    ElementCountView* victoryCounter = nullptr;
    eng::Label* progressionLabel = nullptr;
    TitleBarView* titleBar = nullptr;
    eng::Color4F textColor{0, 0, 0, 1};
    eng::Label* titleLabel = nullptr;

  private:
    // Makes the counter on first use, shows the count and lays the info row out again.
    void setInfoCount(ElementCountView*& counter, int type, int count);
};
