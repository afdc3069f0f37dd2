package com.game.common;

/**
 * The ad network behind the game's ad calls. A real network's adapter implements this; the
 * game answers through DevourPlayer.sendMessage("ADManager", method, argument), from any thread.
 */
public interface AdHost {
    void init(VantaMainActivity activity, String appId, int channel);

    /** A rewarded video: answer onVideoShow, then onVideoComplete or onVideoFailed, then onVideoClose. */
    void showVideo();

    void showInsert();

    /** Whether ads are shown at all (the game's getGGtype: 0 none, 1 and up a kind of ads). */
    int adType();
}
