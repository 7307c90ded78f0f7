package android.content.pm;

/** Stand-in for compiling the Java host on a desktop JDK; never run. */
public class ApplicationInfo {
    public String sourceDir;

    public CharSequence loadLabel(PackageManager pm) { throw new RuntimeException("Stub!"); }
}
