package android.provider;

/** Stand-in for compiling the Java host on a desktop JDK; never run. */
public final class Settings {
    public static final class Secure {
        public static final String ANDROID_ID = "android_id";

        public static String getString(android.content.ContentResolver resolver, String name) {
            throw new RuntimeException("Stub!");
        }
    }
}
