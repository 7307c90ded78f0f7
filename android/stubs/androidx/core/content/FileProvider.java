package androidx.core.content;

/** Stand-in for compiling the Java host on a desktop JDK; never run. */
public class FileProvider {
    public static android.net.Uri getUriForFile(android.content.Context context, String authority, java.io.File file) {
        throw new RuntimeException("Stub!");
    }
}
