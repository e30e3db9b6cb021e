#pragma once

#include "app/home/ModeView.h"

#include <functional>
#include <string>

namespace eng {
class Label;
}
class BackgroundColorView;
class OnlineMiniGameDescriptor;
class TextMaskedButtonWithBackground;
class WorldDescriptor;

// A game-mode card: a rounded picture with a title, a play button at the right (style 0) or the
// whole card as the button (style 1), a counter of its world's stars or its online game's wins
// above the play button, a players-online line under the title for an online game, the lock
// overlay while its lock is closed and a "NEW" badge from the moment the lock opens until the first
// tap. The host sets the fields, then the frame (origin = top-left corner, y up), which builds the
// card; it refreshes the card through `updateCount`, `updateContentLock` and `updateInfo`.
// `setVisible` does nothing.
class ModeButton : public ModeView {
  public:
    using ClickCallback = std::function<void(eng::Ref* sender)>;

    // Autoreleased; null when the widget cannot be initialised.
    static ModeButton* create();
    bool init() override;

    // Builds the card; once per card.
    void setFrame(const eng::Rect& frame) override;
    // Every tap: hides the badge and stores true under the badge key, then the click callback and
    // the tap's report.
    void OnButtonClicked(eng::Ref* sender);

    float getCount() override;
    // The play button right-aligned, with the counter (when shown) above it, centred as a pair.
    void layoutCount() override;
    void addPlayButton();
    // The players-online line from the last server date; nothing without an online game, and the
    // previous line without a server date.
    void updateInfo();
    void layoutInfoLabel();

    // The players online (in thousands) at a time `now` of the server's clock.
    static int playersOnline(int64_t now);

    // 1: the whole card is the button; 0: a play button; other values: neither.
    int buttonStyle = 0;
    // Not owned, or null.
    WorldDescriptor* world = nullptr;
    OnlineMiniGameDescriptor* onlineGame = nullptr;
    ClickCallback clickCallback;

    // Children, or null.
    TextMaskedButtonWithBackground* playButton = nullptr;
    eng::Label* titleLabel = nullptr;
    BackgroundColorView* infoBackground = nullptr;
    eng::Label* infoLabel = nullptr;
    std::string infoText;
};
