package com.game.common;

import com.devour.runtime.DevourPlayer;

/** The build without an ad network: no ads, and a rewarded video fails at once, as it says. */
public final class NoAds implements AdHost {
    @Override
    public void init(VantaMainActivity activity, String appId, int channel) {}

    @Override
    public void showVideo() {
        DevourPlayer.sendMessage("ADManager", "onVideoFailed", "");
    }

    @Override
    public void showInsert() {}

    @Override
    public int adType() {
        return 0;
    }
}
