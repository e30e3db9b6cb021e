package com.zentaro.game;

import java.util.HashMap;
import standin.CallLog;
import standin.Script;

/** Stand-in for the porting publisher's bridge: logs each call and answers from the script. */
public final class AndroidBridge {
    private AndroidBridge() {}

    private static void call(String method, String... args) {
        CallLog.call(AndroidBridge.class, method, args);
        Script.maybeThrow(method);
    }

    private static String text(String s) {
        return CallLog.text(Script.track(s));
    }

    private static String number(int n) {
        return Integer.toString(n);
    }

    /** A scripted rewarded result for this placement is delivered later, from a Java thread. */
    public static void openAd(String name) {
        call("openAd", text(name));
        final String[] results = Script.takeVideoResults(name);
        if (results == null) return;
        Script.runOnJavaThread("video-result", () -> {
            for (String result : results) {
                try {
                    GameJniCallback.VideoCallBack(result);
                } catch (UnsatisfiedLinkError e) {
                    CallLog.add("VideoCallBack not bound: " + e);
                    return;
                }
            }
        });
    }

    public static boolean isAdReady(String name) {
        call("isAdReady", text(name));
        return Script.flag("isAdReady:" + name);
    }

    public static void closeAd(String name) {
        call("closeAd", text(name));
    }

    public static void openYsAd(String name, int width, int height, int left, int top) {
        call("openYsAd", text(name), number(width), number(height), number(left), number(top));
    }

    public static void openYsAd(String name, int width, int height, int left, int top, int kind) {
        call("openYsAd", text(name), number(width), number(height), number(left), number(top), number(kind));
    }

    public static boolean isAdBeOpenInLevel(String name, int level) {
        call("isAdBeOpenInLevel", text(name), number(level));
        return Script.flag("isAdBeOpenInLevel:" + name + ":" + level);
    }

    public static void startLevel(String level) {
        call("startLevel", text(level));
    }

    public static void finishLevel(String level, String result) {
        call("finishLevel", text(level), text(result));
    }

    public static void failLevel(String level, String reason) {
        call("failLevel", text(level), text(reason));
    }

    public static void TJCustomEvent(String name, String value) {
        call("TJCustomEvent", text(name), text(value));
    }

    public static void TJCustomEvent(String name, HashMap<?, ?> values) {
        call("TJCustomEvent", text(name), CallLog.describe(values));
    }

    public static void TJCustomEvent(String name, HashMap<?, ?> values, int number) {
        call("TJCustomEvent", text(name), CallLog.describe(values), number(number));
    }

    public static String getChannel() {
        call("getChannel");
        return Script.text("getChannel", "standin");
    }

    public static boolean isSupportExit() {
        call("isSupportExit");
        return Script.flag("isSupportExit");
    }

    public static void openExitGame() {
        call("openExitGame");
    }

    public static boolean isMoreGameBtn() {
        call("isMoreGameBtn");
        return Script.flag("isMoreGameBtn");
    }

    public static void openMoreGame() {
        call("openMoreGame");
    }

    public static void openPrivacyPolicy() {
        call("openPrivacyPolicy");
    }

    public static void openUserAgreement() {
        call("openUserAgreement");
    }

    public static void showToast(String message) {
        call("showToast", text(message));
    }
}
