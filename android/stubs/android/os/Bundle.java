package android.os;

/** Stand-in for compiling the Java host on a desktop JDK; never run. */
public final class Bundle {}
