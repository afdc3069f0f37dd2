package android.os;

/** Stand-in of Android's VibrationEffect (SDK 26 on). */
public final class VibrationEffect {
    public final String description;

    private VibrationEffect(String description) {
        this.description = description;
    }

    public static VibrationEffect createOneShot(long milliseconds, int amplitude) {
        return new VibrationEffect("one shot " + milliseconds + " ms at " + amplitude);
    }

    public static VibrationEffect createWaveform(long[] timings, int[] amplitudes, int repeat) {
        return new VibrationEffect("waveform of " + timings.length + " repeat " + repeat);
    }
}
