#pragma once

#include "play/sound/RepeatSoundPlayer.h"

// The throttled sound of a body striking another hard enough to be heard: the contact sound, or the grenade's
// when `playsGrenadeContact` is set.
class ContactSound : public RepeatSoundPlayer {
  public:
    void playSoundToExtend() override;

    bool playsGrenadeContact = false;
};
