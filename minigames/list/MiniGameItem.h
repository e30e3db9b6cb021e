#pragma once

#include "core/views/FrameCompatible.h"
#include "engine/ui/Widget.h"

namespace eng {
class Label;
}
class BackgroundColorView;
class MaskedView;
class MiniGameDescriptor;
class TextMaskedButtonWithBackground;

// One card of the mini-game list: the game's picture in a rounded mask, its title, a play button,
// the best score once there is one, and the lock overlay while the game is locked. Laid out by
// `setFrame` (origin = top-left corner). Main thread only.
class MiniGameItem : public eng::Widget, public FrameCompatible {
  public:
    // Autoreleased, or null.
    static MiniGameItem* create();

    bool init() override;
    // Builds the card for the frame; once.
    void setFrame(const eng::Rect& frame) override;
    void addPlayButton();
    // Shows the stored best score from the first one above 0 on.
    void updateScore();
    // The play button: pushes the mini game's scene, for the games that have a view.
    void OnButtonClicked(eng::Ref* sender);
    void openGameCenter() {}

    // Owned by the world manager; set before the frame.
    MiniGameDescriptor* miniGame = nullptr;
    // Children (the node tree owns them), or null.
    MaskedView* mask = nullptr;
    TextMaskedButtonWithBackground* playButton = nullptr;
    eng::Label* titleLabel = nullptr;
    BackgroundColorView* scoreBackground = nullptr;
    eng::Label* scoreLabel = nullptr;
};
