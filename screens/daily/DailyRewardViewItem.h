#pragma once

#include "core/views/FrameCompatible.h"
#include "engine/base/Types.h"
#include "engine/core/Node.h"

#include <string>

namespace eng {
class Label;
}
class BackgroundColorView;
class DailyRewardDescriptor;
class MaskedView;
class Theme;

// One day of the reward calendar: a rounded cell with the day's name at the top, the reward's
// picture and its amount under it. The day due now stands on the theme's character colour with a
// black border; a day behind the player is veiled in white. The owner sets the reward, theme and
// flags, then the frame (origin = top-left corner, y up); `update` applies changed flags.
class DailyRewardViewItem : public eng::Node, public FrameCompatible {
  public:
    // Autoreleased; null when the node cannot be initialised.
    static DailyRewardViewItem* create();

    // Builds the cell; once per item.
    void setFrame(const eng::Rect& frame) override;
    // Label colours, background, veil and border for the current and collected flags.
    void update();
    using eng::Node::update;

    // The picture of a coin, ticket or mini-game day ("" for the others).
    static std::string pictureFor(const DailyRewardDescriptor& reward);
    // What the amount label shows.
    static std::string amountText(const DailyRewardDescriptor& reward);

    // Not owned.
    DailyRewardDescriptor* reward = nullptr;
    Theme* theme = nullptr;
    bool current = false;
    bool collected = false;

    // Made by `setFrame`, or null.
    MaskedView* mask = nullptr;
    BackgroundColorView* background = nullptr;
    BackgroundColorView* veil = nullptr;
    eng::Label* dayLabel = nullptr;
    eng::Label* amountLabel = nullptr;
    eng::Node* picture = nullptr;
};
