/*
 * Chooses the sounds of a sword's strokes from `index`, which sorts swords into torch, blood and
 * plain ones. The torch sound normally replaces the plain one, while the blood sound is played in
 * addition to it.
 */
#include "themes/swords/SwordTheme.h"

#include "core/sound/SoundManager.h"

namespace {

SoundManager& sounds() {
    return *SoundManager::sharedInstance();
}

// Fire, blue fire, dark and purple fire.
bool isTorch(int32_t index) {
    return index == 1 || index == 2 || index == 3 || index == 9;
}

// Poison, water and blood.
bool isBlood(int32_t index) {
    return index == 7 || index == 8 || index == 10;
}

}  // namespace

SwordTheme::SwordTheme() = default;

void SwordTheme::playSlice() {
    if (isTorch(index)) {
        sounds().playTorch();
        return;
    }
    if (isBlood(index)) sounds().playBlood();
    sounds().playSlice();
}

void SwordTheme::playSwordSwing() {
    if (isTorch(index)) {
        sounds().playTorch();
        return;
    }
    if (isBlood(index)) sounds().playBlood();
    sounds().playSwordSwing();
}

// Unlike the other strokes, an impact has no early return for torch swords, so the plain impact
// sound follows the torch sound as well.
void SwordTheme::playSwordImpact() {
    if (isTorch(index)) {
        sounds().playTorch();
    } else if (isBlood(index)) {
        sounds().playBlood();
    }
    sounds().playSwordImpact();
}

void SwordTheme::playShurikenThrow() {
    if (isTorch(index)) {
        sounds().playTorch();
        return;
    }
    if (isBlood(index)) sounds().playBlood();
    sounds().playShurikenThrow();
}

bool SwordTheme::playSpecialSound() {
    if (isTorch(index)) {
        sounds().playTorch();
        return true;
    }
    if (isBlood(index)) sounds().playBlood();
    return false;
}
