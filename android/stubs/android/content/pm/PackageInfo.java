package android.content.pm;

/** Stand-in for compiling the Java host on a desktop JDK; never run. */
public class PackageInfo {
    public String versionName;
}
