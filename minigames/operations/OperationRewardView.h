#pragma once

#include "core/views/FrameCompatible.h"
#include "engine/base/Types.h"
#include "engine/core/Node.h"

#include <string>

namespace eng {
class Label;
class Sprite;
}  // namespace eng
class AchievementDescriptor;
class MaskedView;
class OperationDescriptor;

// One tile of an operation's rewards: a square picture over its caption. A category tile shows the
// free or the bonus rewards' sign (the bonus one dimmed until the bonus is bought); a reward tile
// shows what the reward grants, dimmed while it is not obtained. The owner sets the fields, then
// the frame, which builds the tile (anchor top left).
class OperationRewardView : public eng::Node, public FrameCompatible {
  public:
    static constexpr uint8_t kDimmedOpacity = 75;

    // Autoreleased; null when the node cannot be initialised.
    static OperationRewardView* create();
    bool init() override;
    void setFrame(const eng::Rect& frame) override;

    // The picture of a reward (empty: none): by kind and amount, power-ups by the type in its name.
    static std::string pictureForReward(const AchievementDescriptor& reward);
    // Whether the player has the reward: always without an operation or an achievement.
    bool isObtained() const;

    AchievementDescriptor* achievement = nullptr;  // not owned
    OperationDescriptor* operation = nullptr;      // not owned
    eng::Color4B labelColor{0, 0, 0, 255};
    bool bonusCategory = false;
    bool freeCategory = false;

    // Made by `setFrame`; children of the tile (the picture inside the mask for a reward), or null.
    MaskedView* mask = nullptr;
    eng::Sprite* picture = nullptr;
    eng::Label* label = nullptr;
    std::string pictureName;
};
