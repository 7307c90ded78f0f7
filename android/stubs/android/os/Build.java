package android.os;

/** Stand-in for compiling the Java host on a desktop JDK; never run. */
public class Build {
    public static final String MODEL = null;
    public static final String MANUFACTURER = null;

    public static class VERSION {
        public static final String RELEASE = null;
    }
}
