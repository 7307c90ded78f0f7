package android.util;

/** Stand-in for compiling the Java host on a desktop JDK; never run. */
public final class Log {
    public static int e(String tag, String msg) { throw new RuntimeException("Stub!"); }
    public static int e(String tag, String msg, Throwable tr) { throw new RuntimeException("Stub!"); }
}
