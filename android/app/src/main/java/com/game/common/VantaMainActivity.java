package com.game.common;

import android.os.Bundle;
import android.widget.Toast;
import com.devour.runtime.DevourPlayer;
import java.util.Locale;
import org.libsdl.app.SDLActivity;

/**
 * The game's activity: SDL's activity (window, input, sound, the native library's SDL_main)
 * plus the static host calls the game makes through the JNI host. Haptics need nothing here:
 * the game asks getSystemService("vibrator") and calls the Vibrator itself.
 */
public class VantaMainActivity extends SDLActivity {
    private static AdHost ads = new NoAds();
    private static VantaMainActivity current;

    /** Installs the ad network's adapter (before the game starts). */
    public static void setAdHost(AdHost host) {
        ads = host;
    }

    @Override
    protected String[] getLibraries() {
        // libc++_shared comes with the NDK; SDL2 and its helpers are built beside the game.
        return new String[] {"c++_shared", "SDL2", "SDL2_image", "SDL2_ttf", "SDL2_mixer", "main"};
    }

    @Override
    protected void onCreate(Bundle state) {
        current = this;
        DevourPlayer.setCurrentActivity(this);
        super.onCreate(state);
    }

    @Override
    protected void onDestroy() {
        if (current == this) {
            current = null;
            DevourPlayer.setCurrentActivity(null);
        }
        super.onDestroy();
    }

    public int getGGtype() {
        return ads.adType();
    }

    /** 1 for Chinese, 0 for any other language. */
    public int getLanguageType() {
        return Locale.getDefault().getLanguage().equals("zh") ? 1 : 0;
    }

    public static void initSDK(String appId, int channel) {
        if (current != null) ads.init(current, appId, channel);
    }

    public static void showVideo() {
        ads.showVideo();
    }

    public static void showInsert() {
        ads.showInsert();
    }

    public static void androidToast(final String text) {
        final VantaMainActivity activity = current;
        if (activity == null) return;
        activity.runOnUiThread(() -> Toast.makeText(activity, text, Toast.LENGTH_SHORT).show());
    }

    public static void sendAdAction(String action) {}

    public static void more() {}

    public static void yszc() {}

    public static void haoping() {}

    public static void showNativeImage() {
        DevourPlayer.sendMessage("ADManager", "onRetrurnBtnStr", "");
    }
}
