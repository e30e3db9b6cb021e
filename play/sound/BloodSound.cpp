/*
 * Gives the inherited play() the blood sound to let through or drop.
 */
#include "play/sound/BloodSound.h"

#include "core/sound/SoundManager.h"

void BloodSound::playSoundToExtend() {
    soundManager->playBlood();
}
