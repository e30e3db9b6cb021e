#pragma once

#include "play/sound/RepeatSoundPlayer.h"

// The throttled sound of a character bleeding.
class BloodSound : public RepeatSoundPlayer {
  public:
    void playSoundToExtend() override;
};
