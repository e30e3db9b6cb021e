#pragma once

#include "play/sound/RepeatSoundPlayer.h"

// The throttled sound of a breakable or bomb body going off.
class ExplosionSound : public RepeatSoundPlayer {
  public:
    void playSoundToExtend() override;
};
