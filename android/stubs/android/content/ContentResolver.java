package android.content;

/** Stand-in for compiling the Java host on a desktop JDK; never run. */
public abstract class ContentResolver {}
