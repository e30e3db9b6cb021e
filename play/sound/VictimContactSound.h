#pragma once

#include "play/sound/RepeatSoundPlayer.h"

// The throttled sound of a body striking a character.
class VictimContactSound : public RepeatSoundPlayer {
  public:
    void playSoundToExtend() override;
};
