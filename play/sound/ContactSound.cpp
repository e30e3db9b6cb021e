/*
 * Reads playsGrenadeContact at each play that passes the throttle, so it may change between hits.
 */
#include "play/sound/ContactSound.h"

#include "core/sound/SoundManager.h"

void ContactSound::playSoundToExtend() {
    if (playsGrenadeContact) {
        soundManager->playGrenadeContact();
    } else {
        soundManager->playContact();
    }
}
