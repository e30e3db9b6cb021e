/*
 * Forwards both haptic calls to static methods of one Java class through the bridge and keeps no
 * state of its own.
 */
#include "core/haptics/HapticManager.h"

#include "engine/java/JavaBridge.h"

namespace {

const char kJavaClass[] = "com.marrowkin.cpp.HapticManager";

}  // namespace

bool HapticManager::hapticIsAvailable() {
    return eng::JavaBridge::callStaticBoolean(kJavaClass, "cpp_hapticIsAvailable", "()Z");
}

void HapticManager::impactOccurred() {
    eng::JavaBridge::callStaticVoid(kJavaClass, "cpp_impactOccurred", "()V");
}
