package javax.microedition.khronos.opengles;

/** Stand-in for compiling the Java host on a desktop JDK; never run. */
public interface GL10 {}
