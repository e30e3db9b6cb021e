package com.zentaro.game;

/** Stand-in for the class whose native method receives rewarded-video results. */
public final class GameJniCallback {
    private GameJniCallback() {}

    /** "<placement>#<result>", bound from C++ with RegisterNatives. */
    public static native void VideoCallBack(String result);
}
