package com.zentaro.game;

import static standin.CallLog.describe;
import static standin.CallLog.number;
import static standin.CallLog.text;
import static standin.Script.called;

import java.util.HashMap;
import standin.Script;

/**
 * Stand-in for the porting publisher's bridge: logs each call and answers from the script. It has
 * the real class's methods only (the helpers live in the standin package), so that a lookup of
 * anything else fails as on a device.
 */
public final class AndroidBridge {
    private static final Class<?> SELF = AndroidBridge.class;

    private AndroidBridge() {}

    /** A scripted rewarded result for this placement is delivered later, from a Java thread. */
    public static void openAd(String name) {
        called(SELF, "openAd", text(name));
        Script.deliverVideoResults(name, GameJniCallback::VideoCallBack);
    }

    public static boolean isAdReady(String name) {
        called(SELF, "isAdReady", text(name));
        return Script.flag("isAdReady:" + name);
    }

    public static void closeAd(String name) {
        called(SELF, "closeAd", text(name));
    }

    public static void openYsAd(String name, int width, int height, int left, int top) {
        called(SELF, "openYsAd", text(name), number(width), number(height), number(left), number(top));
    }

    public static void openYsAd(String name, int width, int height, int left, int top, int kind) {
        called(SELF, "openYsAd", text(name), number(width), number(height), number(left), number(top),
                number(kind));
    }

    public static boolean isAdBeOpenInLevel(String name, int level) {
        called(SELF, "isAdBeOpenInLevel", text(name), number(level));
        return Script.flag("isAdBeOpenInLevel:" + name + ":" + level);
    }

    public static void startLevel(String level) {
        called(SELF, "startLevel", text(level));
    }

    public static void finishLevel(String level, String result) {
        called(SELF, "finishLevel", text(level), text(result));
    }

    public static void failLevel(String level, String reason) {
        called(SELF, "failLevel", text(level), text(reason));
    }

    public static void TJCustomEvent(String name, String value) {
        called(SELF, "TJCustomEvent", text(name), text(value));
    }

    public static void TJCustomEvent(String name, HashMap<?, ?> values) {
        called(SELF, "TJCustomEvent", text(name), describe(values));
    }

    public static void TJCustomEvent(String name, HashMap<?, ?> values, int number) {
        called(SELF, "TJCustomEvent", text(name), describe(values), number(number));
    }

    public static String getChannel() {
        called(SELF, "getChannel");
        return Script.text("getChannel", "standin");
    }

    public static boolean isSupportExit() {
        called(SELF, "isSupportExit");
        return Script.flag("isSupportExit");
    }

    public static void openExitGame() {
        called(SELF, "openExitGame");
    }

    public static boolean isMoreGameBtn() {
        called(SELF, "isMoreGameBtn");
        return Script.flag("isMoreGameBtn");
    }

    public static void openMoreGame() {
        called(SELF, "openMoreGame");
    }

    public static void openPrivacyPolicy() {
        called(SELF, "openPrivacyPolicy");
    }

    public static void openUserAgreement() {
        called(SELF, "openUserAgreement");
    }

    public static void showToast(String message) {
        called(SELF, "showToast", text(message));
    }
}
