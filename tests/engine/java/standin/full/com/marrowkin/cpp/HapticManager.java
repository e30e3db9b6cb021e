package com.marrowkin.cpp;

import standin.Script;

/** Stand-in for the application's haptics class. */
public final class HapticManager {
    private HapticManager() {}

    public static boolean cpp_hapticIsAvailable() {
        Script.called(HapticManager.class, "cpp_hapticIsAvailable");
        return Script.flag("cpp_hapticIsAvailable");
    }

    public static void cpp_impactOccurred() {
        Script.called(HapticManager.class, "cpp_impactOccurred");
    }
}
