package com.devour.runtime;

/**
 * The game's door into Java: the native host (platform/jni/JniHost) asks it for the current
 * activity, and Java code anywhere sends the game messages through it, from any thread. The
 * native side stores its own address here while it is attached, so native code keeps no global.
 */
public final class DevourPlayer {
    private static long nativeHost;
    private static volatile Object activity;

    private DevourPlayer() {}

    /** The activity the game runs in (set by the activity when it is created). */
    public static Object currentActivity() {
        return activity;
    }

    public static void setCurrentActivity(Object current) {
        activity = current;
    }

    /** Called by the native host only: 0 when it lets go. */
    public static synchronized void setNativeHost(long host) {
        nativeHost = host;
    }

    /** Queues a message for the scene object `object`; it is delivered between frames. */
    public static synchronized void sendMessage(String object, String method, String argument) {
        if (nativeHost != 0) nativeSendMessage(nativeHost, object, method, argument);
    }

    private static native void nativeSendMessage(
            long host, String object, String method, String argument);
}
