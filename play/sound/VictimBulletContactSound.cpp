/*
 * Gives the inherited play() the projectile-hit sound to let through or drop.
 */
#include "play/sound/VictimBulletContactSound.h"

#include "core/sound/SoundManager.h"

void VictimBulletContactSound::playSoundToExtend() {
    soundManager->playVictimBulletContact();
}
