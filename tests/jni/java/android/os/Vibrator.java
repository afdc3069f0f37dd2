package android.os;

/** Stand-in of Android's Vibrator service: counts the calls of each form. */
public final class Vibrator {
    public int plain;
    public int pattern;
    public int effect;
    public String lastEffect = "";

    public void vibrate(long milliseconds) {
        plain++;
    }

    public void vibrate(long[] pattern, int repeat) {
        this.pattern++;
    }

    public void vibrate(VibrationEffect effect) {
        this.effect++;
        lastEffect = effect.description;
    }
}
