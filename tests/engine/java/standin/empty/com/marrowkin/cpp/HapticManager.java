package com.marrowkin.cpp;

/** The stand-in as a device without this class's methods would have it. */
public final class HapticManager {
    private HapticManager() {}
}
