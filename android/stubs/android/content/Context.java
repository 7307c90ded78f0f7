package android.content;

/** Stand-in for compiling the Java host on a desktop JDK; never run. */
public abstract class Context {
    public abstract String getPackageName();
    public abstract ContentResolver getContentResolver();
    public abstract android.content.pm.PackageManager getPackageManager();
    public abstract android.content.pm.ApplicationInfo getApplicationInfo();
    public abstract java.io.File getExternalFilesDir(String type);
    public abstract void startActivity(Intent intent);
}
