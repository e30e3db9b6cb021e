#pragma once

#include "app/levels/LevelNotifications.h"
#include "core/views/FrameCompatible.h"
#include "engine/base/Types.h"
#include "engine/ui/Widget.h"

#include <vector>

namespace eng {
class Sprite;
}
namespace Utils {
class UCGContext;
}
class LevelDescriptor;
class Theme;

// A mission's card: the theme's background under a veil, the level's two-digit number in a
// circle with its stars, a padlock while locked and a tick once played to its end; the level
// played last is framed. A tap on an open card starts the level as a mission, even while touches
// are blocked. Redrawn only by `setFrame` and `update`; the level notifications mark it.
class LevelCardView : public eng::Widget, public FrameCompatible {
  public:
    // Autoreleased; null when the widget cannot be initialised.
    static LevelCardView* create();
    ~LevelCardView() override;
    bool init() override;

    // Places the card (top-left corner), makes its tick and padlock and draws it.
    void setFrame(const eng::Rect& frame) override;
    using eng::Node::update;
    void update();
    void setNeedsUpdate(LevelDescriptor* level);
    void tap(eng::Ref* sender);
    // The centres of a row of `stars` stars on a card W × H: W / 4 apart, centred, at H − 0.1875 W.
    static std::vector<eng::Vec2> starCentres(float W, float H, int stars);

    // Not owned.
    LevelDescriptor* level = nullptr;
    Theme* theme = nullptr;
    // Set by the owner (0.1 × the card's width).
    float cornerRadius = 0.0f;
    bool needsUpdate = false;
    // Children at z-order 100, or null.
    eng::Sprite* tickIcon = nullptr;
    eng::Sprite* padlockIcon = nullptr;
    eng::Sprite* backgroundSprite = nullptr;
    Utils::UCGContext* levelsContext = nullptr;
    // The level and last-level notifications, which mark the view.
    LevelNotifications notifications;
};
