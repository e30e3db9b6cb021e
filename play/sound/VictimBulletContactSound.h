#pragma once

#include "play/sound/RepeatSoundPlayer.h"

// The throttled sound of a projectile striking a character.
class VictimBulletContactSound : public RepeatSoundPlayer {
  public:
    void playSoundToExtend() override;
};
