package com.game.common;

import android.os.Vibrator;
import com.devour.runtime.DevourPlayer;

/**
 * Stand-in of the game's activity: the static calls the game makes, answered as the real host
 * answers them (a rewarded video finishes on a thread of its own), and a record of each call.
 */
public final class VantaMainActivity {
    private static final StringBuilder calls = new StringBuilder();
    private static String lastToast = "";
    public final Vibrator vibrator = new Vibrator();

    private static synchronized void record(String call) {
        calls.append(call).append('\n');
    }

    /** Every call since the last time this was asked, one a line. */
    public static synchronized String takeCalls() {
        String all = calls.toString();
        calls.setLength(0);
        return all;
    }

    public static synchronized String lastToast() {
        return lastToast;
    }

    public int getGGtype() {
        record("getGGtype");
        return 0;
    }

    public int getLanguageType() {
        record("getLanguageType");
        return 1;
    }

    public Object getSystemService(String name) {
        record("getSystemService " + name);
        return "vibrator".equals(name) ? vibrator : null;
    }

    public static void initSDK(String appId, int channel) {
        record("initSDK " + appId + " " + channel);
    }

    public static void androidToast(String text) {
        synchronized (VantaMainActivity.class) {
            lastToast = text;
        }
        record("androidToast " + text);
    }

    public static void showVideo() {
        record("showVideo");
        Thread player = new Thread(() -> {
            try {
                Thread.sleep(20);
            } catch (InterruptedException e) {
                return;
            }
            DevourPlayer.sendMessage("ADManager", "onVideoShow", "");
            DevourPlayer.sendMessage("ADManager", "onVideoComplete", "");
            DevourPlayer.sendMessage("ADManager", "onVideoClose", "");
        }, "rewarded-video");
        player.start();
    }

    public static void showInsert() {
        record("showInsert");
    }

    public static void sendAdAction(String action) {
        record("sendAdAction " + action);
    }

    public static void more() {
        record("more");
    }

    public static void yszc() {
        record("yszc");
    }

    public static void haoping() {
        record("haoping");
    }

    public static void showNativeImage() {
        record("showNativeImage");
    }

    /** Sends the game a message from a thread of its own and waits until it is handed over. */
    public static void sendFromThread(String object, String method, String argument)
            throws InterruptedException {
        Thread sender = new Thread(() -> DevourPlayer.sendMessage(object, method, argument));
        sender.start();
        sender.join();
    }
}
