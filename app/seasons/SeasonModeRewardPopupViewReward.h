#pragma once

#include "core/views/FrameCompatible.h"
#include "engine/core/Node.h"

#include <string>

namespace eng {
class Label;
class Sprite;
}  // namespace eng
class CharacterDescriptor;
class SeasonGiftDescriptor;

// One cell of a season's gift ladder, w wide and h high: a square picture w × w at its top (a
// character's portrait on light blue, or the coins' or tickets' picture) over a caption band of
// h − w ("SKIN", or "x<amount>"). Laid out by `setFrame` (origin = top-left corner, y up).
class SeasonModeRewardPopupViewReward : public eng::Node, public FrameCompatible {
  public:
    // Autoreleased; null when the node cannot be initialised.
    static SeasonModeRewardPopupViewReward* create();
    bool init() override;
    void setFrame(const eng::Rect& frame) override;

    // The picture of a gift that is not a character, by type and amount; empty for a type with no
    // picture.
    static std::string pictureFor(const SeasonGiftDescriptor& gift);
    // The character the gift's key names exactly, or null (an unknown key names none).
    static CharacterDescriptor* characterFor(const SeasonGiftDescriptor& gift);

    // Not owned.
    SeasonGiftDescriptor* gift = nullptr;
    // The picture file shown; empty for a character (drawn) and for a type without a picture.
    std::string pictureName;
    // Children made by `setFrame`, or null.
    eng::Sprite* picture = nullptr;
    eng::Label* caption = nullptr;
};
