#pragma once

#include "ui/popup/PopupView.h"

#include <vector>

namespace eng {
class Label;
class Node;
class ScrollView;
class Sprite;
}  // namespace eng
class BackgroundColorView;
class ElementCountView;
class SeasonDescriptor;
class SeasonModeRewardPopupViewReward;
class TitleBarView;

// The card of one season's gift ladder: bands of the gifts that need the same number of stars
// (consecutive in the season's list), the first band at the bottom, every other one striped, each
// with its star count at its left and a tick once claimed, in a window of at most the card's
// width that scrolls a taller ladder; above it the title and a bar with the coins and tickets. It
// shows the ladder as it stands when laid out. Shown on top.
//
// The opener creates it, sets `season` and the theme, and shows it.
class SeasonModeRewardPopupView : public PopupView {
  public:
    // Autoreleased; null when the popup base cannot initialise.
    static SeasonModeRewardPopupView* create();
    bool init() override;
    // Builds the ladder, the title and the bar for the card's width; answers the content height.
    float layoutContent(float width) override;

    // One band of the ladder as laid out.
    struct Group {
        int starsNeeded = 0;
        bool claimed = false;
        int columns = 0;
        int rows = 0;
        float rowWidth = 0.0f;
        // In the ladder node: the band's top edge and height.
        float top = 0.0f;
        float height = 0.0f;
        // Children of the ladder node; the stripe and the tick may be null.
        BackgroundColorView* stripe = nullptr;
        ElementCountView* counter = nullptr;
        eng::Sprite* tick = nullptr;
        std::vector<SeasonModeRewardPopupViewReward*> cells;
    };

    // Not owned.
    SeasonDescriptor* season = nullptr;
    // Made by the layout, or null.
    eng::ScrollView* scrollView = nullptr;
    eng::Node* ladder = nullptr;
    eng::Label* titleLabel = nullptr;
    TitleBarView* titleBar = nullptr;
    std::vector<Group> groups;
    float ladderHeight = 0.0f;
};
