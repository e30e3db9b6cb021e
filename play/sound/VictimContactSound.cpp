/*
 * Gives the inherited play() the character-contact sound to let through or drop.
 */
#include "play/sound/VictimContactSound.h"

#include "core/sound/SoundManager.h"

void VictimContactSound::playSoundToExtend() {
    soundManager->playVictimContact();
}
