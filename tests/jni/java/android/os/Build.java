package android.os;

/** Stand-in of Android's Build: the test sets the SDK level. */
public final class Build {
    public static final class VERSION {
        public static int SDK_INT = 26;
    }
}
