/*
 * Gives the inherited play() the bomb sound to let through or drop.
 */
#include "play/sound/ExplosionSound.h"

#include "core/sound/SoundManager.h"

void ExplosionSound::playSoundToExtend() {
    soundManager->playBomb();
}
