package android.net;

/** Stand-in for compiling the Java host on a desktop JDK; never run. */
public abstract class Uri implements android.os.Parcelable {
    public static Uri parse(String text) { throw new RuntimeException("Stub!"); }
}
