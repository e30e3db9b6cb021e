package com.zentaro.game;

/** The stand-in as a device without this class's methods would have it. */
public final class GameJniCallback {
    private GameJniCallback() {}
}
