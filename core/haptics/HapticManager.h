#pragma once

// The native side of the application's Java haptics class "com.marrowkin.cpp.HapticManager".
// Without the Java class or method (or without a Java VM, as on the desktop) the bridge logs one
// line per call and the answers are false / nothing.
class HapticManager {
  public:
    HapticManager() = delete;

    // Whether the device can give haptic feedback (the settings show their haptics row only then).
    static bool hapticIsAvailable();
    // One short haptic tap.
    static void impactOccurred();
};
