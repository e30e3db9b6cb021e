package com.marrowkin.cpp;

import standin.CallLog;
import standin.Script;

/** Stand-in for the application's haptics class. */
public final class HapticManager {
    private HapticManager() {}

    public static boolean cpp_hapticIsAvailable() {
        CallLog.call(HapticManager.class, "cpp_hapticIsAvailable");
        Script.maybeThrow("cpp_hapticIsAvailable");
        return Script.flag("cpp_hapticIsAvailable");
    }

    public static void cpp_impactOccurred() {
        CallLog.call(HapticManager.class, "cpp_impactOccurred");
        Script.maybeThrow("cpp_impactOccurred");
    }
}
