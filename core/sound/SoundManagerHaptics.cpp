/*
 * Gates both kinds of haptic feedback on one player setting, read afresh at each call so that a
 * change applies from the next one.
 */
#include "core/sound/SoundManager.h"

#include "core/haptics/HapticManager.h"
#include "core/settings/SettingsManager.h"
#include "engine/platform/Device.h"

namespace {

constexpr float kVibrationSeconds = 0.05f;

}  // namespace

void SoundManager::hapticImpact() {
    if (!SettingsManager::sharedInstance()->hapticDisabled) HapticManager::impactOccurred();
}

void SoundManager::impactOccurred() {
    if (!SettingsManager::sharedInstance()->hapticDisabled) eng::Device::vibrate(kVibrationSeconds);
}
