#pragma once

#include "app/home/ModeView.h"

namespace eng {
class Label;
}
class IconSpriteMaskedButtonWithBackground;
class SeasonDescriptor;
class SpriteMaskedButtonWithBackground;
class TextMaskedButtonWithBackground;
class WorldDescriptor;

// The tile of a level-based mode (a level world, or a season when there is no world): its title,
// star count, a play button that continues at the mode's last unlocked level and a grid button
// that opens the mode's level-list popup; a season tile whose season has gifts adds a reward button
// that opens the season's gift ladder. A closed lock's overlay (z-order 50) covers both buttons
// and swallows their touches; the buttons themselves do not look at the lock.
class GameModeView : public ModeView {
  public:
    // Autoreleased; null when the widget cannot be initialised.
    static GameModeView* create();
    bool init() override;

    // Title, a season's reward button, play button and (unless `listOnly`) grid button, in the
    // themed or plain colours.
    void createElements() override;
    // The mode's star total; 0 without world and season.
    float getCount() override;
    // Places the counter at the title's height by the tile's right edge (only a visible counter).
    void layoutCount() override;

    // `listOnly` opens the list; otherwise the mode's last unlocked level starts in a new level
    // scene (no level: the list). Hides the badge and stores its armed key.
    void playLastLevel();
    // The mode's level-list popup, owner and delegate handed over. Hides the badge and stores
    // its armed key.
    void openLevelList();
    // The season's gift ladder (`SeasonModeRewardPopupView`) in level theme 0 on the running
    // scene, without owner or delegate.
    void openRewardList();
    // Does nothing.
    void openGameCenter() {}

    // Not owned; the season is used when there is no world.
    WorldDescriptor* world = nullptr;
    SeasonDescriptor* season = nullptr;
    // The title's font size, set by `createElements`.
    float fontSize = 0.0f;
    // In the mask's masked node, or null.
    eng::Label* titleLabel = nullptr;
    // Any value but 0: the play button opens the list and there is no grid button.
    float listOnly = 0.0f;
    // Children of the tile (not clipped), or null.
    TextMaskedButtonWithBackground* playButton = nullptr;
    IconSpriteMaskedButtonWithBackground* gridButton = nullptr;
    // In the mask's masked node: only a season tile (no world) whose season has a gift; else null.
    SpriteMaskedButtonWithBackground* rewardButton = nullptr;
};
