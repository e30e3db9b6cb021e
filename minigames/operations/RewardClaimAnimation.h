#pragma once

#include "core/input/InputBlockHold.h"
#include "engine/ui/Widget.h"

#include <vector>

namespace eng {
class ColorLayer;
class Sprite;
}  // namespace eng
class AchievementDescriptor;

// The celebration of claimed operation rewards: over the running scene (z-order 10000) the screen
// dims, a ring of rays turns, and each reward's tile grows in and stays 1.0 s, one after the other;
// then the dim fades out and the animation removes itself. Touches are blocked from `show` until
// the fade-out has ended; the block is released once on every path out, also when the animation
// leaves the stage early. Main thread only.
class RewardClaimAnimation : public eng::Widget {
  public:
    static constexpr const char* kRayUpdateKey = "dailyRay";
    static constexpr float kDimSeconds = 0.15f;
    static constexpr float kGrowSeconds = 0.2f;
    static constexpr float kStaySeconds = 0.8f;

    // Autoreleased with no rewards, already on the running scene; null when it cannot be made.
    static RewardClaimAnimation* create();
    ~RewardClaimAnimation() override;
    bool init() override;
    void show();
    void animateRewards();
    void animateNextReward();
    void hide();
    void onExit() override;

    // Set by the creator before `show`; not owned.
    std::vector<AchievementDescriptor*> rewards;
    int index = 0;
    eng::ColorLayer* dimLayer = nullptr;
    eng::Sprite* raySprite = nullptr;
    float tileWidth = 0.0f;
    // The tile on show, or null.
    eng::Node* tile = nullptr;

  private:
    InputBlockHold inputBlock_;
};
